#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2017-2026 Orvanta
# License: proprietary, the collection's own (see LICENSE at its root)
from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: reader_restore
short_description: Write a saved parameter block back onto a reader
description:
  - Writes a block saved by M(readertools.site.reader_backup) (or C(readerctl backup)) back onto
    one reader through C(readerctl restore) on the site host, then reads it back to verify it.
  - Only the groups whose part of the block differs are sent, so a reader that already holds the
    block is left alone. The network group is left as the reader has it unless I(with_network).
  - In check mode the reader is read and nothing is sent; diff mode shows every field that
    changes.
version_added: 1.6.4
author:
  - reader-tools developers (@readertools)
extends_documentation_fragment:
  - readertools.site.readerctl
options:
  reader:
    description:
      - The reader, an IPv4 address or its name (which must match exactly one reader).
    type: str
    required: true
  src:
    description:
      - The 720-byte block file on the site host.
    type: path
    required: true
  with_network:
    description:
      - Also restore the network group; the reader then moves to the file's address and is
        verified there.
    type: bool
    default: false
attributes:
  check_mode:
    description: Reads the reader and reports whether the restore would change it; sends nothing.
    support: full
  diff_mode:
    description: Returns every field whose value the restore changes, before and after.
    support: full
'''

EXAMPLES = r'''
- name: Put a replaced reader's settings back, keeping its new address
  readertools.site.reader_restore:
    reader: 192.0.2.14
    src: /var/backups/readers/GATE-4_192.0.2.14.block
'''

RETURN = r'''
changed:
  description: Whether the reader was changed (or, in check mode, would be).
  returned: always
  type: bool
readers:
  description: The reader's result, one entry, as M(readertools.site.reader_settings) returns
    them (C(reader), C(name), C(address), C(address_after), C(result), C(changed),
    C(changes), C(verified), C(error), C(warnings)).
  returned: always
  type: list
  elements: dict
summary:
  description: Counts of readers, C(total), C(verified), C(changed) and C(failed).
  returned: when readerctl reached the reader
  type: dict
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.readertools.site.plugins.module_utils.readerctl import (
    argument_spec, finish_write, reader_options, run)


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(
            reader=dict(type='str', required=True),
            src=dict(type='path', required=True),
            with_network=dict(type='bool', default=False),
        ),
        supports_check_mode=True,
    )
    p = module.params
    args = ['restore', p['reader'], p['src']] + reader_options(module)
    if p['with_network']:
        args.append('--with-network')
    if module.check_mode:
        args.append('--dry-run')
    rc, document, err = run(module, args)
    finish_write(module, rc, document, err)


if __name__ == '__main__':
    main()
