# -*- coding: utf-8 -*-
# Running readerctl on the site host and reading its JSON documents. The
# modules only translate: every exchange with readers is readerctl's.
from __future__ import absolute_import, division, print_function
__metaclass__ = type

import json

READERCTL_ARGUMENT_SPEC = dict(
    readerctl=dict(type='str', default='readerctl'),
    scan=dict(type='list', elements='str', default=[]),
    timeout=dict(type='int'),
    retries=dict(type='int'),
    search_time=dict(type='int'),
)


def argument_spec(**options):
    spec = dict(READERCTL_ARGUMENT_SPEC)
    spec.update(options)
    return spec


def program(module):
    name = module.params['readerctl']
    if '/' in name:
        return name
    return module.get_bin_path(name, required=True)


def scan_options(module):
    args = []
    for cidr in module.params['scan']:
        args += ['--scan', cidr]
    return args


def reader_options(module):
    """Options of the commands that talk to one reader or many."""
    args = scan_options(module)
    for option, name in (('timeout', '--timeout'), ('retries', '--retries'),
                         ('search_time', '--search-time')):
        if module.params[option] is not None:
            args += [name, str(module.params[option])]
    return args


def discover_options(module):
    """discover takes its collection time as --timeout."""
    args = scan_options(module)
    if module.params['search_time'] is not None:
        args += ['--timeout', str(module.params['search_time'])]
    return args


def run(module, args):
    """Runs readerctl with --json; returns (status, document, standard error).
    Fails the task when it printed no document."""
    command = [program(module)] + args + ['--json']
    rc, out, err = module.run_command(command)
    try:
        document = json.loads(out)
    except ValueError:
        module.fail_json(msg='readerctl gave no JSON document: %s' % (err.strip() or out.strip()),
                         rc=rc, cmd=command, stdout=out, stderr=err)
    if not isinstance(document, dict):
        module.fail_json(msg='readerctl gave an unexpected document', rc=rc, cmd=command,
                         stdout=out, stderr=err)
    return rc, document, err


def discover(module, fields=False):
    """The readers a search finds; the task fails on a readerctl error (not on
    an empty site)."""
    rc, document, err = run(module, ['discover'] + discover_options(module) +
                            (['--fields'] if fields else []))
    if rc not in (0, 1) or document.get('error'):
        module.fail_json(msg='discovery failed: %s' % (document.get('error') or err.strip()),
                         rc=rc, stderr=err)
    return document.get('readers', [])


def drift(module):
    """The readers as readerctl drift finds them against the journal, and
    whether any drifted; the task fails on a readerctl error."""
    rc, document, err = run(module, ['drift'] + reader_options(module))
    if rc not in (0, 1) or document.get('error'):
        module.fail_json(msg='drift failed: %s' % (document.get('error') or err.strip()),
                         rc=rc, stderr=err)
    return document.get('readers', []), bool(document.get('drift'))


def reader_label(reader):
    name = reader.get('name')
    address = reader.get('address')
    given = reader.get('reader')
    shown = name or given or address or '?'
    if address and address != shown:
        shown = '%s (%s)' % (shown, address)
    return shown


def failure_message(document, err):
    if document.get('error'):
        return document['error']
    failed = [r for r in document.get('readers', []) if r.get('error')]
    if not failed:
        return err.strip() or 'readerctl failed'
    names = '; '.join('%s: %s' % (reader_label(r), r['error']) for r in failed)
    return '%d of %d reader(s) failed: %s' % (len(failed), len(document.get('readers', [])),
                                              names)


def diff_of(document):
    """One before/after pair per reader that changes, a line per field."""
    diffs = []
    for r in document.get('readers', []):
        if not r.get('changes'):
            continue
        header = reader_label(r)
        diffs.append(dict(
            before_header=header, after_header=header,
            before=''.join('%s: %s\n' % (c['field'], c['before']) for c in r['changes']),
            after=''.join('%s: %s\n' % (c['field'], c['after']) for c in r['changes'])))
    return diffs


def finish_write(module, rc, document, err):
    """Exits a write task (set, restore, apply): changed exactly when a reader
    was or would be changed; a failure names every reader that failed, with
    every reader's result still returned."""
    result = dict(changed=bool(document.get('changed')),
                  readers=document.get('readers', []),
                  summary=document.get('summary', {}))
    if module._diff:
        result['diff'] = diff_of(document)
    if rc != 0 or not document.get('ok'):
        module.fail_json(msg=failure_message(document, err), rc=rc, stderr=err, **result)
    module.exit_json(**result)


def plan_value(value):
    """A value as a site plan cell: YAML's booleans become flags, None an
    empty cell (left as it is)."""
    if value is None:
        return ''
    if isinstance(value, bool):
        return '1' if value else '0'
    return str(value)
