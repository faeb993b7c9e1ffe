# -*- coding: utf-8 -*-
# The options every module of this collection passes on to readerctl.
from __future__ import absolute_import, division, print_function
__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
options:
  readerctl:
    description:
      - The readerctl program on the site host, a name looked up in C(PATH) or a path.
    type: str
    default: readerctl
  scan:
    description:
      - Address ranges (CIDR) searched one address at a time besides the site host's own
        networks, for readers behind a router of the site.
    type: list
    elements: str
    default: []
  timeout:
    description:
      - Reply time-out of each request to a reader, in milliseconds (readerctl's default when
        not given).
    type: int
  retries:
    description:
      - Requests sent again after a time-out (readerctl's default when not given).
    type: int
  search_time:
    description:
      - How long a search collects replies, in milliseconds (readerctl's default when not
        given).
    type: int
requirements:
  - The reader-tools Debian package (readerctl) on each site host.
notes:
  - Discovery is by broadcast and does not cross routers, so each site host finds the readers
    of its own site only. Run the task on a host on the readers' network, one task per site.
'''
