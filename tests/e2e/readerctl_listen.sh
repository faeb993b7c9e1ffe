#!/usr/bin/env bash
# readerctl listen: readers at addresses of their own report card reads to the
# PC; readerctl answers each and says which readers of the plan reported.
. "$(dirname "$0")/lib.sh"

READERCTL="${READERCTL:?the readerctl program}"

e2e_net lan 192.0.2.0/24
e2e_host pc lan 192.0.2.2/24
e2e_host site lan 192.0.2.11/24
for a in 12 13 14; do e2e_addr site lan "192.0.2.$a/24"; done

plan="$E2E_TMP/plan.csv"
# Two readers by address, one by the name its reports carry as SN.
printf 'reader\n192.0.2.11\n192.0.2.12\nDOOR-3\n' >"$plan"

# listen (readerctl's arguments after the kind and port): starts it in pc,
# returns once it listens; E2E_PID is its process, E2E_LOG its log.
listen() { e2e_start pc "listening on" "$READERCTL" listen "$@"; }
# report ARGS...: readersim reports from the site namespace; fails unless
# every report got its reply.
report() { e2e_run site "$READERSIM" --quiet "$@" >/dev/null; }
# finished PID COPY: waits for the program and for the copy of its output;
# its exit status in $status.
finished() { status=0; wait "$1" || status=$?; wait "$2" || true; }

e2e_log "--until-all over TCP with HTTP framing: every reader reports, exit 0"
listen --http 8080 --expect "$plan" --until-all --duration 600
pid=$E2E_PID copy=$E2E_COPY log=$E2E_LOG
report --report 192.0.2.2:8080 --from 192.0.2.11 --senders 2 --count 3 --rate 100
report --report 192.0.2.2:8080 --from 192.0.2.14 --sn DOOR-3 --card 777
finished "$pid" "$copy"
[ "$status" = 0 ] || e2e_fail "listen --until-all ended with $status: $(cat "$log")"
out="$(cat "$log")"
e2e_expect "$out" "3 of 3 expected readers reported"
e2e_expect "$out" "192.0.2.14:"
e2e_expect "$out" "sn=DOOR-3  card=777  success in  reader=DOOR-3"
e2e_expect "$out" "7 report(s) from 3 sender(s)"
e2e_expect_not "$out" "not reported"

e2e_log "Ctrl-C over UDP with JSON lines: one reader silent, exit 1 and named"
listen --udp 9000 --expect "$plan" --until-all --duration 600 --json
pid=$E2E_PID copy=$E2E_COPY log=$E2E_LOG
report --report 192.0.2.2:9000 --udp --from 192.0.2.11 --senders 2 --count 2 --rate 100
# A sender that belongs to no reader of the plan.
report --report 192.0.2.2:9000 --udp --from 192.0.2.13 --sn OTHER
# Every report was answered: the run is ended as a user ends it.
kill -INT "$pid"
finished "$pid" "$copy"
[ "$status" = 1 ] || e2e_fail "listen with a silent reader ended with $status: $(cat "$log")"
out="$(cat "$log")"
# The JSON lines read as JSON: names and values, whatever the order and spacing.
python3 - "$log" <<'EOF' || e2e_fail "listen --json printed: $out"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
reports, summary = lines[:-1], lines[-1]["summary"]
assert len(reports) == 5, reports
for r in reports:
    assert isinstance(r["port"], int) and r["port"] > 0, r
    assert r["time"][:4].isdigit() and "T" in r["time"], r
by = {}
for r in reports:
    by.setdefault(r["address"], []).append(r)
assert [r["reader"] for r in by["192.0.2.12"]] == ["192.0.2.12"] * 2, by
other = by["192.0.2.13"]
assert len(other) == 1, other
assert {k: other[0][k] for k in ("sn", "card", "machine", "status", "reader")} == {
    "sn": "OTHER", "card": "12345678", "machine": "1", "status": "success in", "reader": None}, other
assert summary == {"reports": 5, "senders": 3, "expected": 3, "reported": 2,
                   "missing": ["DOOR-3"],
                   "unexpected": [{"address": "192.0.2.13", "reports": 1}],
                   "refused_connections": 0, "timed_out_connections": 0,
                   "stalled_connections": 0, "unanswered": 0, "descriptor_pauses": 0,
                   "dropped_senders": 0, "dropped_lines": 0}, summary
EOF

e2e_log "plain TCP, the readers a search finds expected: both report, exit 0"
e2e_sim site --reader R1@192.0.2.11/24 --reader R2@192.0.2.12/24 --quiet
sim=$E2E_PID
listen --tcp 8085 --expect-discovered --until-all --duration 600
pid=$E2E_PID copy=$E2E_COPY log=$E2E_LOG
report --report 192.0.2.2:8085 --from 192.0.2.11 --senders 2 --count 1
finished "$pid" "$copy"
[ "$status" = 0 ] || e2e_fail "listen --tcp --expect-discovered ended with $status: $(cat "$log")"
out="$(cat "$log")"
e2e_expect "$out" "2 of 2 expected readers reported"
e2e_expect "$out" "2 report(s) from 2 sender(s)"
e2e_expect "$out" "card=12345678  success in  reader=R1"
e2e_stop "$sim"

e2e_log "HTTP clients from Debian: every request completes, at 1 and at 200 at once"
for tool in curl ab; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps installs it)"
done
listen --http 8084 --json
pid=$E2E_PID copy=$E2E_COPY log=$E2E_LOG
url="http://192.0.2.2:8084/qa/mcardsea?k1=4711&k2=1&k3=CURL&k4=11&k5=0"
s=0; got="$(e2e_run site curl -sS --max-time 5 "$url")" || s=$?
[ "$s" = 0 ] || e2e_fail "curl ended with $s (28: it waited for the end of the reply): $got"
e2e_expect "$got" '"cardid":"4711"'
for concurrency in 1 200; do
    out="$(e2e_run site ab -q -s 10 -n 2000 -c "$concurrency" "$url" 2>&1)" ||
        e2e_fail "ab -c $concurrency failed: $out"
    e2e_expect "$out" "Complete requests:      2000" "ab -c $concurrency"
    e2e_expect "$out" "Failed requests:        0" "ab -c $concurrency"
done
kill -TERM "$pid"
finished "$pid" "$copy"
python3 - "$log" <<'EOF' || e2e_fail "listen after curl and ab: $(tail -n 3 "$log")"
import json, sys
summary = json.loads([l for l in open(sys.argv[1]) if l.startswith('{"summary"')][-1])["summary"]
assert summary["reports"] == 4001, summary
assert summary["timed_out_connections"] == 0 and summary["unanswered"] == 0, summary
EOF

e2e_log "under a low descriptor limit: 150 connections held, then closed; reports still answered"
# `ulimit -n` lowers the hard limit too: readerctl cannot raise its own past it.
e2e_start pc "listening on" bash -c 'ulimit -n 64 && exec "$@"' limited \
    "$READERCTL" listen --http 8087 --json
pid=$E2E_PID copy=$E2E_COPY log=$E2E_LOG
grep -Eq '^Max open files +64 +64 ' "/proc/$pid/limits" ||
    e2e_fail "listen does not run under the low limit: $(grep 'open files' "/proc/$pid/limits")"
# More connections than 64 descriptors can hold, opened one after the other
# and held without a byte sent until the release file exists; a reader reports
# while they are held and another once they have closed.
release="$E2E_TMP/release"
e2e_start site "held" python3 -c '
import os, socket, sys, time
held = [socket.create_connection(("192.0.2.2", 8087)) for _ in range(150)]
print("held", flush=True)
while not os.path.exists(sys.argv[1]):
    time.sleep(0.05)
' "$release"
holder=$E2E_PID
report --report 192.0.2.2:8087 --from 192.0.2.11 --count 3 --rate 100 --reply-timeout 10000
touch "$release"
wait "$holder"
report --report 192.0.2.2:8087 --from 192.0.2.12 --count 3 --rate 100 --reply-timeout 10000
kill -TERM "$pid"
finished "$pid" "$copy"
python3 - "$log" <<'PY' || e2e_fail "listen under a low limit: $(tail -n 3 "$log")"
import json, sys
summary = json.loads([l for l in open(sys.argv[1]) if l.startswith('{"summary"')][-1])["summary"]
assert summary["reports"] == 6 and summary["unanswered"] == 0, summary
assert summary["refused_connections"] + summary["descriptor_pauses"] >= 150 - 64, summary
PY

e2e_log "output that nobody reads: answering goes on, SIGTERM ends it with the summary"
fifo="$E2E_TMP/stalled.fifo"
mkfifo "$fifo"
# This script holds the fifo open for reading and never reads it.
exec {hold}<>"$fifo"
e2e_start pc "listening on" bash -c 'exec "$@" >"$0"' "$fifo" "$READERCTL" listen --http 8088 --json
pid=$E2E_PID copy=$E2E_COPY log=$E2E_LOG
# Far more lines than the pipe holds (64 KiB, some 200 bytes a line); every
# report must still get its reply.
report --report 192.0.2.2:8088 --from 192.0.2.11 --senders 2 --count 600 --rate 2000
kill -TERM "$pid"
s=0; timeout 10 tail --pid="$pid" -f /dev/null || s=$?
[ "$s" = 0 ] || e2e_fail "listen did not end within 10 s of SIGTERM"
finished "$pid" "$copy"
exec {hold}<&-
e2e_expect "$(cat "$log")" "readerctl: standard output was not read:" "listen with its output stopped"

e2e_log "--expect reads a plan, never a pipe or a device"
mkfifo "$E2E_TMP/plan.fifo"
for bad in "$E2E_TMP/plan.fifo" /dev/zero; do
    s=0; msg="$(e2e_run pc timeout 10 "$READERCTL" listen --tcp 8086 --expect "$bad" 2>&1)" || s=$?
    [ "$s" = 2 ] || e2e_fail "--expect $bad ended with $s: $msg"
    e2e_expect "$msg" "not a regular file" "--expect $bad"
done

e2e_log "a plan row naming a reader: found by a search, its reports count by address"
e2e_host gate lan 192.0.2.15/24
e2e_sim gate --reader GATE-9@192.0.2.15/24
printf 'reader\nGATE-9\n' >"$E2E_TMP/named.csv"
listen --tcp 8089 --expect "$E2E_TMP/named.csv" --until-all --duration 60
pid=$E2E_PID copy=$E2E_COPY log=$E2E_LOG
# Its reports carry a serial number, not its name.
e2e_run gate "$READERSIM" --quiet --report 192.0.2.2:8089 --from 192.0.2.15 --sn 0001733 >/dev/null
finished "$pid" "$copy"
[ "$status" = 0 ] || e2e_fail "listen for a named reader ended with $status: $(cat "$log")"
e2e_expect "$(cat "$log")" "1 of 1 expected readers reported"

e2e_log "bad usage and a port in use: exit 2"
s=0; e2e_run pc "$READERCTL" listen --until-all --tcp 8081 2>/dev/null || s=$?
[ "$s" = 2 ] || e2e_fail "--until-all without expected readers ended with $s"
s=0; e2e_run pc "$READERCTL" listen --tcp 8081 --udp 8082 2>/dev/null || s=$?
[ "$s" = 2 ] || e2e_fail "two kinds ended with $s"
listen --tcp 8083 --duration 600
holder=$E2E_PID
s=0; msg="$(e2e_run pc "$READERCTL" listen --tcp 8083 --duration 1 2>&1)" || s=$?
[ "$s" = 2 ] || e2e_fail "a port in use ended with $s"
e2e_expect "$msg" "port 8083 could not be opened"
e2e_stop "$holder"
# --duration ends a run by itself; no report arrived: exit 1.
s=0; msg="$(e2e_run pc "$READERCTL" listen --tcp 8084 --duration 1 2>&1)" || s=$?
[ "$s" = 1 ] || e2e_fail "listen --duration without reports ended with $s: $msg"
e2e_log "ok"
