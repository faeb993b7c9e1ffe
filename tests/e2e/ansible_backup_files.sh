#!/usr/bin/env bash
# reader_backup's files on the site host: readable by their owner only unless
# the task asks for another mode, and one file per reader even when two names
# differ only in characters the file name cannot hold. The module runs through
# Debian's ansible against readerctl and simulated readers on one LAN.
. "$(dirname "$0")/lib.sh"

READERCTL="${READERCTL:?the readerctl program}"
COLLECTION_SOURCE="$(cd "$(dirname "$0")/../../ansible" && pwd)"
command -v ansible >/dev/null || e2e_fail "ansible is missing (scripts/install-deps installs it)"

e2e_net lan 192.0.2.0/24
e2e_host pc lan 192.0.2.2/24
e2e_host rd lan 192.0.2.11/24
e2e_addr rd lan 192.0.2.12/24
e2e_addr rd lan 192.0.2.13/24
e2e_sim rd --reader "A B@192.0.2.11/24" --reader A_B@192.0.2.12/24 --reader "A/B@192.0.2.13/24"

tree="$E2E_TMP/collections/ansible_collections/readertools/site"
mkdir -p "$tree" "$E2E_TMP/home"
cp -r "$COLLECTION_SOURCE/." "$tree/"
dest="$E2E_TMP/backups"

# backup EXTRA_JSON: runs the module on the site host (pc); its JSON result in $result.
backup()
{
    result="$(e2e_run pc env HOME="$E2E_TMP/home" ANSIBLE_COLLECTIONS_PATH="$E2E_TMP/collections" \
        ANSIBLE_LOCAL_TEMP="$E2E_TMP/ansible-tmp" \
        ansible localhost -c local -o \
        -m readertools.site.reader_backup \
        -a "{\"dest\": \"$dest\", \"readerctl\": \"$READERCTL\", \"search_time\": 1000 $1}")" ||
        e2e_fail "the backup task failed: $result"
}
# files: "NAME MODE" of each file in dest, sorted.
files() { (cd "$dest" && stat -c '%n %a' -- *.block | LC_ALL=C sort); }

e2e_log "three readers whose names map to one file name: three files, each 0600"
backup ""
listing="$(files)"
[ "$(echo "$listing" | wc -l)" = 3 ] || e2e_fail "not three files: $listing"
# The name that is a file name as it stands keeps it; the others carry the
# first 8 hex digits of their SHA-256 (of "A B" and "A/B").
[ "$listing" = "A_B-998d3ed8_192.0.2.13.block 600
A_B-fea4c5ce_192.0.2.11.block 600
A_B_192.0.2.12.block 600" ] || e2e_fail "the files: $listing"
python3 - "$result" <<'PY' || e2e_fail "the result: $result"
import json, sys
r = json.loads(sys.argv[1][sys.argv[1].index('{'):])
saved = {s['name']: s for s in r['saved']}
assert set(saved) == {'A B', 'A_B', 'A/B'}, saved
assert all(s['changed'] for s in saved.values()), saved
assert len({s['file'] for s in saved.values()}) == 3, saved
assert r['changed'] is True
PY

e2e_log "run again: nothing changes; with mode 0640 the files change mode"
backup ""
e2e_expect "$result" '"changed": false'
backup ', "mode": "0640"'
e2e_expect "$result" '"changed": true'
e2e_expect "$(files)" "A_B_192.0.2.12.block 640"
e2e_log "ok"
