#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2017-2026 Orvanta
# License: proprietary, the collection's own (see LICENSE at its root)
from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: reader_facts
short_description: Find the readers of one site
description:
  - Searches for readers from the site host through C(readerctl discover), by a broadcast on every
    network of the site host, and the I(scan) ranges address by address.
  - Returns each reader's name, address and network settings as the fact
    C(reader_tools_readers), optionally with every field of its parameter block.
  - With I(drift), also runs C(readerctl drift) on the site host and returns, as the fact
    C(reader_tools_drift), every reader whose fields changed since the last state these tools
    verified or read there (its journal), readers never recorded, and recorded readers that no
    longer answer.
  - Sends nothing but searches and reads; a site without readers is no failure (the list is
    empty and a warning says so).
version_added: 1.6.4
author:
  - reader-tools developers (@readertools)
extends_documentation_fragment:
  - readertools.site.readerctl
options:
  fields:
    description:
      - Also read each reader's parameter block and return every field of it.
    type: bool
    default: false
  drift:
    description:
      - Also compare every reader with its last known state in the site host's journal
        (C(readerctl drift)); what it reads becomes the state the next run compares with.
    type: bool
    default: false
attributes:
  check_mode:
    description: Runs as usual, since the module only searches and reads.
    support: full
  diff_mode:
    description: Returns no diff.
    support: none
  facts:
    description: Sets the fact C(reader_tools_readers).
    support: full
'''

EXAMPLES = r'''
- name: Find the readers of the site
  readertools.site.reader_facts:

- name: With every field, and a routed range of the site
  readertools.site.reader_facts:
    fields: true
    scan: [10.20.5.0/24]

- name: Readers changed behind our back
  readertools.site.reader_facts:
    drift: true
  register: site

- name: Show them
  ansible.builtin.debug:
    msg: "{{ reader_tools_readers | map(attribute='name') | list }}"
'''

RETURN = r'''
ansible_facts:
  description: The readers found.
  returned: always
  type: dict
  contains:
    reader_tools_readers:
      description: One entry per reader, sorted by address.
      type: list
      elements: dict
      contains:
        name:
          description: The reader's name.
          type: str
        address:
          description: Its IPv4 address.
          type: str
        mode:
          description: Address mode (C(static) or C(DHCP)).
          type: str
        netmask:
          description: Its netmask.
          type: str
        gateway:
          description: Its gateway.
          type: str
        server_addr:
          description: The server it reports to.
          type: str
        server_port:
          description: The server's port.
          type: int
        fields:
          description: With I(fields), every field of its block (null when the read failed).
          type: dict
        error:
          description: With I(fields), null or why the block could not be read.
          type: str
      sample:
        - name: GATE-1
          address: 192.0.2.11
          mode: static
          netmask: 255.255.255.0
          gateway: 192.0.2.1
          server_addr: 192.0.2.1
          server_port: 8080
    reader_tools_drift:
      description: With I(drift), C(readerctl drift)'s readers (name, address, status
        C(unchanged), C(changed), C(new), C(missing) or C(unread), fields with their known and
        current values, and the last known state).
      type: list
      elements: dict
      sample:
        - name: GATE-1
          address: 192.0.2.11
          status: changed
          fields: [{field: server_port, known: "8080", now: "9000"}]
drifted:
  description: With I(drift), whether any reader changed, is new, missing or could not be read.
  returned: when drift is true
  type: bool
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.readertools.site.plugins.module_utils.readerctl import (
    argument_spec, discover, drift)


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(fields=dict(type='bool', default=False),
                                    drift=dict(type='bool', default=False)),
        supports_check_mode=True,
    )
    readers = discover(module, fields=module.params['fields'])
    if not readers:
        module.warn('no reader answered a search on this site host')
    unread = [r for r in readers if r.get('error')]
    if unread:
        module.warn('the blocks of %d reader(s) could not be read: %s' % (
            len(unread), '; '.join('%s (%s): %s' % (r['name'], r['address'], r['error'])
                                   for r in unread)))
    facts = dict(reader_tools_readers=readers)
    result = dict(changed=False)
    if module.params['drift']:
        found, drifted = drift(module)
        facts['reader_tools_drift'] = found
        result['drifted'] = drifted
    module.exit_json(ansible_facts=facts, **result)


if __name__ == '__main__':
    main()
