#!/usr/bin/env bash
# The collection's own checks that need no network: ansible-doc shows every
# module with its examples and return values, the archive builds, and the
# sanity tests of ansible-test that run without installing anything.
set -euo pipefail
checks="$(cd "$(dirname "$0")" && pwd)"
source_dir="$checks/../../ansible"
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

# ansible-test's sanity tests. Seven of them would build a virtual environment
# with pip, which needs the network; they are run below without it, straight
# from the code ansible-test ships, with Debian's packages and the settings
# ansible-test gives them.
offline=(ansible-doc import pep8 pylint runtime-metadata validate-modules yamllint)
skip=()
for t in "${offline[@]}"; do skip+=(--skip-test "$t"); done
(cd "$tree" && ansible-test sanity --local --python "$(python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')" \
    --color no "${skip[@]}") >"$tmp/sanity.log" 2>&1 || { cat "$tmp/sanity.log" >&2; fail "ansible-test sanity"; }

# Debian's Python, which holds Debian's packages (ansible-core, voluptuous,
# pycodestyle, pylint, yamllint), whatever python3 comes first on the PATH.
py=/usr/bin/python3
sanity="$("$py" -c 'import ansible_test, os; print(os.path.dirname(ansible_test.__file__))')/_util/controller/sanity"
version="$(sed -n 's/^version: *//p' "$tree/galaxy.yml")"
# A sanity test that cannot run here says so as a skip (tests/isolate makes a
# skip a failure in CI).
skipped() { echo "SKIP   : ansible-test sanity $1: $2"; }
has() { "$py" -c "import $1" 2>/dev/null; }
cd "$tree"

# ansible-doc: every module was read by ansible-doc above. import: every module
# and module utility imports with nothing but the collection and ansible-core.
for f in plugins/modules/*.py plugins/module_utils/*.py; do
    name="ansible_collections.readertools.site.$(echo "${f%.py}" | tr / .)"
    PYTHONPATH="$tmp" "$py" -c "import $name" 2>"$tmp/import.log" ||
        { cat "$tmp/import.log" >&2; fail "sanity import: $f"; }
done
if has pycodestyle; then
    "$py" -m pycodestyle --max-line-length 160 --config /dev/null \
        --ignore "$(grep -v '^#' "$sanity/pep8/current-ignore.txt" | grep . | sort | paste -sd,)" plugins ||
        fail "sanity pep8"
else skipped pep8 "no pycodestyle (python3-pycodestyle)"; fi
if has pylint; then
    ANSIBLE_TEST_MODULES_PATH="$tree/plugins/modules/" ANSIBLE_TEST_MODULE_UTILS_PATH="$tree/plugins/module_utils/" \
        PYTHONPATH="$sanity/pylint/plugins:$tmp" PYLINTHOME="$tmp/pylint" "$py" -m pylint --jobs 1 --reports n \
        --max-line-length 160 --max-complexity 20 --rcfile "$sanity/pylint/config/collection.cfg" \
        --load-plugins deprecated,string_format,unwanted,pylint.extensions.mccabe \
        --collection-name readertools.site --collection-version "$version" plugins >"$tmp/pylint.log" 2>&1 ||
        { cat "$tmp/pylint.log" >&2; fail "sanity pylint"; }
else skipped pylint "no pylint"; fi
if has voluptuous; then
    echo meta/runtime.yml | "$py" "$sanity/code-smell/runtime-metadata.py" >"$tmp/runtime.log" 2>&1 &&
        [ ! -s "$tmp/runtime.log" ] || { cat "$tmp/runtime.log" >&2; fail "sanity runtime-metadata"; }
    # validate-modules holds each module's documentation against its argument
    # spec; what the collection's ignore file answers is left out.
    PYTHONPATH="$sanity/validate-modules" "$py" "$sanity/validate-modules/validate.py" --format json \
        --output "$tmp/validate.json" --collection ansible_collections/readertools/site \
        --collection-version "$version" --arg-spec plugins/modules/*.py >"$tmp/validate.log" 2>&1 ||
        [ -s "$tmp/validate.json" ] || { cat "$tmp/validate.log" >&2; fail "sanity validate-modules did not run"; }
    "$py" "$checks/sanity_findings.py" "$tmp/validate.json" tests/sanity/ignore-2.14.txt ||
        fail "sanity validate-modules"
else
    skipped runtime-metadata "no voluptuous (python3-voluptuous)"
    skipped validate-modules "no voluptuous (python3-voluptuous)"
fi
if has yamllint; then
    (ls galaxy.yml meta/*.yml plugins/modules/*.py plugins/doc_fragments/*.py) |
        "$py" "$sanity/yamllint/yamllinter.py" >"$tmp/yamllint.json" &&
        grep -q '"messages": \[\]' "$tmp/yamllint.json" || { cat "$tmp/yamllint.json" >&2; fail "sanity yamllint"; }
else skipped yamllint "no yamllint"; fi
"$py" -m py_compile plugins/modules/*.py plugins/module_utils/*.py
echo "collection_checks: ok"
