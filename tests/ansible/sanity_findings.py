"""Prints validate-modules' errors (its JSON output, argv[1]) that the
collection's ignore file (argv[2]) does not answer; fails when there is one."""
import json
import sys

found = json.load(open(sys.argv[1]))
ignored = set()
for line in open(sys.argv[2]):
    entry = line.split('#', 1)[0].split()
    if len(entry) == 2 and entry[1].startswith('validate-modules:'):
        ignored.add((entry[0], entry[1].split(':', 1)[1]))
bad = [(path, e) for path, result in found.items() for e in result.get('errors', [])
       if (path, e['code']) not in ignored]
for path, e in bad:
    print('%s: %s %s' % (path, e['code'], e['msg']), file=sys.stderr)
sys.exit(1 if bad else 0)
