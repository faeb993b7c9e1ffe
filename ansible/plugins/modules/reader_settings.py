#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2017-2026 Orvanta
# License: proprietary, the collection's own (see LICENSE at its root)
from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: reader_settings
short_description: Set fields on the readers of one site, verified by reading back
description:
  - Sets named fields of the parameter block of a site's readers through C(readerctl apply) on
    the site host, all readers of the site in one task, several at once.
  - Either one I(fields) dictionary for every reader found (or for the readers listed in
    I(readers)), or a site plan given as a list of rows (I(plan)) or as a CSV file on the site
    host (I(plan_file)).
  - Only the set commands whose part of a block changes are sent; each reader is then read back
    and must hold every value given. A reader that already holds them is left alone, so a
    second run changes nothing.
  - The whole plan is checked before anything is sent; a bad value or an unknown field refuses
    it, as does a listed reader that does not answer a search.
  - In check mode every reader is read and planned and nothing is sent. In diff mode the
    fields that change are shown per reader, before and after.
  - C(readerctl fields) on the site host lists every field with its values.
version_added: 1.6.4
author:
  - reader-tools developers (@readertools)
extends_documentation_fragment:
  - readertools.site.readerctl
options:
  fields:
    description:
      - Field names and the values to set, the same for every reader. Booleans are written as
        flags (C(0)/C(1)); choices by number or name (C(output_type=WG26)).
    type: dict
  readers:
    description:
      - With I(fields), the readers to set (names or IPv4 addresses); every reader a search
        finds when not given.
    type: list
    elements: str
  plan:
    description:
      - A site plan as rows; each row has a C(reader) key (a name or an IPv4 address) and the
        fields to set on that reader. A field missing from a row, or null, is left as it is.
    type: list
    elements: dict
  plan_file:
    description:
      - A site plan CSV file on the site host (header C(reader,FIELD,...), one row per reader).
    type: path
  jobs:
    description:
      - Readers worked on at once.
    type: int
    default: 16
attributes:
  check_mode:
    description: Reads and plans every reader and reports what would change; sends nothing.
    support: full
  diff_mode:
    description: Returns every field that differed, before and after, reader by reader.
    support: full
'''

EXAMPLES = r'''
- name: Point every reader of the site at its access-control server
  readertools.site.reader_settings:
    fields:
      server_addr: "{{ site_server }}"
      server_port: 8080
      output_type: WG26

- name: Two readers only
  readertools.site.reader_settings:
    readers: [GATE-1, 10.20.0.12]
    fields:
      buzzer: false

- name: A plan with other values per reader
  readertools.site.reader_settings:
    plan:
      - {reader: GATE-1, server_port: 8081}
      - {reader: GATE-2, server_port: 8082, output_type: WG34}
    jobs: 32
'''

RETURN = r'''
changed:
  description: Whether a reader was changed (or, in check mode, would be).
  returned: always
  type: bool
readers:
  description: One result per reader, as readerctl's JSON document gives it.
  returned: always
  type: list
  elements: dict
  contains:
    reader:
      description: The reader as the plan named it.
      type: str
    name:
      description: Its name as it answered the search.
      type: str
    address:
      description: Its IPv4 address.
      type: str
    address_after:
      description: Its address after the write (differs after a change of C(ip)).
      type: str
    result:
      description: C(verified), C(written), C(planned), C(bad value), C(no reply),
        C(not verified), C(not found) or C(not sent).
      type: str
    changed:
      description: Whether at least one field differed and was (or would be) written.
      type: bool
    changes:
      description: The fields that differed, each with C(field), C(before) and C(after).
      type: list
      elements: dict
    verified:
      description: Whether the read-back showed every value given.
      type: bool
    error:
      description: Null, or why this reader failed.
      type: str
    warnings:
      description: Bytes outside the parts sent that changed.
      type: list
      elements: str
  sample:
    - reader: 192.0.2.11
      name: GATE-1
      address: 192.0.2.11
      address_after: 192.0.2.11
      result: verified
      changed: true
      changes: [{field: server_port, before: 80, after: 8080}]
      verified: true
      error: null
      warnings: []
summary:
  description: Counts of readers, C(total), C(verified), C(changed) and C(failed).
  returned: when readerctl ran the plan
  type: dict
  sample: {total: 3, verified: 3, changed: 1, failed: 0}
'''

import csv
import io
import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.readertools.site.plugins.module_utils.readerctl import (
    argument_spec, discover, finish_write, plan_value, reader_options, run, shared_addresses)


def plan_csv(rows):
    columns = ['reader']
    for row in rows:
        for key in row:
            if key not in columns:
                columns.append(key)
    text = io.StringIO()
    writer = csv.writer(text, lineterminator='\n')
    writer.writerow(columns)
    for row in rows:
        writer.writerow([plan_value(row.get(c)) for c in columns])
    return text.getvalue()


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(
            fields=dict(type='dict'),
            readers=dict(type='list', elements='str'),
            plan=dict(type='list', elements='dict'),
            plan_file=dict(type='path'),
            jobs=dict(type='int', default=16),
        ),
        mutually_exclusive=[('fields', 'plan', 'plan_file'), ('readers', 'plan'),
                            ('readers', 'plan_file')],
        required_one_of=[('fields', 'plan', 'plan_file')],
        supports_check_mode=True,
    )
    p = module.params
    plan_path = p['plan_file']
    if plan_path is None:
        if p['fields'] is not None:
            if not p['fields']:
                module.fail_json(msg='fields is empty: give at least one field to set')
            readers = p['readers']
            if readers is None:
                found = discover(module)
                if not found:
                    module.fail_json(msg='no reader answered a search on this site host')
                shared = shared_addresses(found)
                if shared:
                    module.fail_json(msg='%s; nothing was sent' % '; '.join(shared),
                                     changed=False)
                readers = [r['address'] for r in found]
            rows = [dict(p['fields'], reader=r) for r in readers]
        else:
            rows = p['plan']
            for i, row in enumerate(rows, 1):
                if not row.get('reader'):
                    module.fail_json(msg='plan row %d has no reader' % i)
        plan_path = os.path.join(module.tmpdir, 'plan.csv')
        with open(plan_path, 'w') as f:
            f.write(plan_csv(rows))
    args = ['apply', plan_path, '--jobs', str(p['jobs'])] + reader_options(module)
    if module.check_mode:
        args.append('--dry-run')
    rc, document, err = run(module, args)
    finish_write(module, rc, document, err)


if __name__ == '__main__':
    main()
