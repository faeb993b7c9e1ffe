#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2017-2026 Orvanta
# License: proprietary, the collection's own (see LICENSE at its root)
from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: reader_backup
short_description: Save the parameter blocks of a site's readers on the site host
description:
  - Saves each reader's whole 720-byte parameter block into a folder on the site host, one file
    C(NAME_ADDRESS.block) per reader, through C(readerctl backup), so that
    M(ansible.builtin.fetch) can bring them home and M(readertools.site.reader_restore) can put
    one back.
  - Every reader a search finds is saved, or those listed in I(readers).
  - A file that already holds the same block is left as it is (the task then reports no
    change); a different one is replaced whole, never left half written.
  - Characters of a reader's name other than letters, digits, C(.), C(_) and C(-) become C(_) in
    the file name, so a name can never point outside I(dest). A name that had to be changed so
    gets the first 8 hexadecimal digits of its SHA-256 after it (C(A_B-fea4c5ce_ADDRESS.block)
    for C(A B)), so that readers whose names differ only in such characters never share a file.
  - The files are readable by their owner only (C(0600)) unless I(mode) says otherwise, since a
    block holds the readers' cloud texts.
  - In check mode the blocks are read and compared and no file is written; the readers whose
    file would be written or replaced are listed in C(would_save), C(saved) is empty and the
    task reports no change.
  - Readers that cannot be told apart from another (two readers at one address, or one name
    used twice) are not saved, and the task fails naming them, for no block may be saved under
    a name that is not its reader's.
version_added: 1.6.4
author:
  - reader-tools developers (@readertools)
extends_documentation_fragment:
  - readertools.site.readerctl
options:
  dest:
    description:
      - The folder on the site host; made when missing.
    type: path
    required: true
  readers:
    description:
      - Names or IPv4 addresses of the readers to save; every reader found when not given.
    type: list
    elements: str
  mode:
    description:
      - The permissions of the backup files, as M(ansible.builtin.file) takes them; a file
        that has other permissions is changed to these (the task then reports a change).
    type: raw
    default: '0600'
attributes:
  check_mode:
    description: Reads every reader and reports which backup files would change; writes no file.
    support: full
  diff_mode:
    description: Returns no diff.
    support: none
'''

EXAMPLES = r'''
- name: Save every reader's block on the site host
  readertools.site.reader_backup:
    dest: /var/backups/readers
  register: backup

- name: And bring them to the control machine
  ansible.builtin.fetch:
    src: "{{ item.file }}"
    dest: "backups/{{ inventory_hostname }}/"
    flat: true
  loop: "{{ backup.saved }}"
'''

RETURN = r'''
saved:
  description: The readers saved, each with C(name), C(address), C(file) and C(changed).
  returned: always
  type: list
  elements: dict
  sample:
    - name: GATE-1
      address: 192.0.2.11
      file: /var/backups/readers/GATE-1_192.0.2.11.block
      changed: true
would_save:
  description: In check mode, the readers whose file would be written, as in I(saved).
  returned: always
  type: list
  elements: dict
failed_readers:
  description: The readers that could not be saved, each with C(reader) and C(error).
  returned: always
  type: list
  elements: dict
'''

import hashlib
import os
import re
import shutil
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.readertools.site.plugins.module_utils.readerctl import (
    argument_spec, discover, reader_options, run, shared_addresses)


def file_name(reader):
    original = reader['name']
    name = re.sub(r'[^A-Za-z0-9._-]', '_', original) or 'reader'
    if name.startswith('.'):
        name = '_' + name[1:]
    if name != original:
        # "A B" and "A_B" would otherwise share a file.
        name += '-' + hashlib.sha256(original.encode('utf-8', 'surrogateescape')).hexdigest()[:8]
    return '%s_%s.block' % (name, reader['address'])


def same_content(a, b):
    if not os.path.isfile(b):
        return False
    with open(a, 'rb') as fa, open(b, 'rb') as fb:
        return fa.read() == fb.read()


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(
            dest=dict(type='path', required=True),
            readers=dict(type='list', elements='str'),
            mode=dict(type='raw', default='0600'),
        ),
        supports_check_mode=True,
    )
    p = module.params
    found = discover(module)
    failed = []
    if p['readers'] is None:
        chosen = found
    else:
        chosen = []
        for wanted in p['readers']:
            hits = [r for r in found if wanted in (r['name'], r['address'])]
            if len(hits) == 1:
                chosen.append(hits[0])
            else:
                why = ('not found: no reader answered with that name or address' if not hits
                       else 'several readers answer to that name')
                failed.append(dict(reader=wanted, error=why))
    if not os.path.isdir(p['dest']) and not module.check_mode:
        os.makedirs(p['dest'])
    work = tempfile.mkdtemp(dir=module.tmpdir)
    saved = []
    would_save = []
    changed = False
    targets = {}
    for reader in chosen:
        if reader.get('conflict'):
            failed.append(dict(reader='%s (%s)' % (reader['name'], reader['address']),
                               error='%s; not saved' % reader['conflict']))
            continue
        target = os.path.join(p['dest'], file_name(reader))
        if target in targets:
            # Two readers found under one name and address: neither file
            # would say whose block it holds.
            failed.append(dict(reader='%s (%s)' % (reader['name'], reader['address']),
                               error='its file %s is that of %s too' % (target, targets[target])))
            continue
        targets[target] = '%s (%s)' % (reader['name'], reader['address'])
        # Read into a fresh file first: the one in dest changes only when the
        # reader's block did, and then in one step.
        fresh = os.path.join(work, file_name(reader))
        rc, document, err = run(module, ['backup', reader['address'], fresh] +
                                reader_options(module))
        if rc != 0:
            failed.append(dict(reader='%s (%s)' % (reader['name'], reader['address']),
                               error=document.get('error') or err.strip()))
            continue
        differs = not same_content(fresh, target)
        if module.check_mode:
            if differs:
                would_save.append(dict(name=reader['name'], address=reader['address'],
                                       file=target, changed=True))
            continue
        if differs:
            module.atomic_move(fresh, target)
        if os.path.exists(target):
            # New files get the umask's permissions from atomic_move.
            differs = module.set_mode_if_different(target, p['mode'], differs)
        changed = changed or differs
        saved.append(dict(name=reader['name'], address=reader['address'], file=target,
                          changed=differs))
    shutil.rmtree(work, ignore_errors=True)
    result = dict(changed=changed, saved=saved, would_save=would_save, failed_readers=failed)
    if failed:
        module.fail_json(msg='%d reader(s) not saved: %s' % (
            len(failed), '; '.join('%s: %s' % (f['reader'], f['error']) for f in failed)),
            **result)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
