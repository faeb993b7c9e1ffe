#!/usr/bin/env bash
# The collection's own checks that need no network: ansible-doc shows every
# module with its examples and return values, the archive builds, and the
# sanity tests of ansible-test that run without installing anything.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../../ansible" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" ANSIBLE_LOCAL_TEMP="$tmp/local" ANSIBLE_NOCOLOR=1
mkdir -p "$HOME"
tree="$tmp/ansible_collections/readertools/site"
mkdir -p "$tree"
cp -r "$source_dir/." "$tree/"
export ANSIBLE_COLLECTIONS_PATH="$tmp"

fail() { echo "collection_checks: FAIL: $*" >&2; exit 1; }

modules=(reader_facts reader_settings reader_backup reader_restore)
listed="$(ansible-doc -l readertools.site 2>&1)"
for m in "${modules[@]}"; do
    case "$listed" in *"readertools.site.$m "*) ;; *) fail "ansible-doc -l lacks $m: $listed" ;; esac
    doc="$(ansible-doc --json "readertools.site.$m")" || fail "ansible-doc cannot read $m"
    python3 - "$m" "$doc" <<'PY' || fail "the documentation of $m is incomplete"
import json, sys
m, doc = sys.argv[1], json.loads(sys.argv[2])['readertools.site.' + sys.argv[1]]
assert doc['doc']['short_description'], 'short_description'
assert doc['doc']['options'], 'options'
assert 'readerctl' in doc['doc']['options'], 'the shared options'
assert doc['examples'].strip(), 'examples'
assert doc['return'], 'return values'
PY
done

(cd "$tmp" && ansible-galaxy collection build "$tree" --output-path "$tmp" >/dev/null) ||
    fail "ansible-galaxy cannot build the collection"
[ -f "$tmp"/readertools-site-*.tar.gz ] || fail "no archive built"

# ansible-test's sanity tests; those that would install their requirements
# from the network are left out (the machine has none).
needs_network=(ansible-doc import pep8 pylint runtime-metadata validate-modules yamllint)
skip=()
for t in "${needs_network[@]}"; do skip+=(--skip-test "$t"); done
(cd "$tree" && ansible-test sanity --local --python "$(python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')" \
    --color no "${skip[@]}") >"$tmp/sanity.log" 2>&1 || { cat "$tmp/sanity.log" >&2; fail "ansible-test sanity"; }
python3 -m py_compile "$tree"/plugins/modules/*.py "$tree"/plugins/module_utils/*.py
echo "collection_checks: ok"
