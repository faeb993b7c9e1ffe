#!/usr/bin/env bash
# Two readers at one address on one bridged segment, each a readersim process
# in a namespace of its own, so that the PC's neighbour table decides which of
# them a unicast reaches (as on a real network): LOBBY-EAST and LOBBY-WEST at
# 198.51.100.50, and two readers both named DOOR-A at 198.51.100.60. Every
# command that reads, backs up or writes one of them must refuse, naming both,
# also with the neighbour entry switched between the two before and during
# the command; the readers' own logs prove that no set command reached either.
# A reader alone at its address (SOLO) is written as before, and a write that
# stops half way (LATE, changed by a second writer while it answers slowly)
# says exactly which fields reached it.
. "$(dirname "$0")/lib.sh"

READERCTL="${READERCTL:?the readerctl program}"

e2e_net lan 198.51.100.0/24
e2e_host pc lan 198.51.100.2/24
e2e_host east lan 198.51.100.50/24
e2e_host west lan 198.51.100.50/24
e2e_host doora1 lan 198.51.100.60/24
e2e_host doora2 lan 198.51.100.60/24
e2e_host solo lan 198.51.100.70/24
e2e_host late lan 198.51.100.80/24
e2e_default_route pc lan

e2e_sim east --reader LOBBY-EAST@198.51.100.50/24
e2e_sim west --reader LOBBY-WEST@198.51.100.50/24
e2e_sim doora1 --reader DOOR-A@198.51.100.60/24
e2e_sim doora2 --reader DOOR-A@198.51.100.60/24
e2e_sim solo --reader SOLO@198.51.100.70/24
# LATE answers its block 3 s late, which gives a second writer its time.
e2e_sim late --reader LATE@198.51.100.80/24 --delay 3000 --fault-on 30
log_of() { ls "$E2E_TMP"/*-"$1"-readersim.log; }
SHARED_LOGS=("$(log_of east)" "$(log_of west)" "$(log_of doora1)" "$(log_of doora2)")

rc() { e2e_run pc "$READERCTL" "$@"; }
json() { python3 -c "import json, sys; d = json.loads(sys.argv[1]); print($2)" "$1"; }
mac_of() { ip -n "$(e2e_ns "$1")" -br link show lan | awk '{print $3}'; }
# point ADDRESS at HOST in the PC's neighbour table
neigh() { ip -n "$(e2e_ns pc)" neigh replace "$1" lladdr "$(mac_of "$2")" dev lan nud permanent; }
# Header or data of any set command in a reader's log.
set_lines() { grep -h -E '(header of )?set [a-zA-Z ]+ \([0-9]+\)' "$@" || true; }

# A reader's block to restore, and a plan row for each address.
rc backup SOLO "$E2E_TMP/solo.block" >/dev/null
printf 'reader,buzzer\n198.51.100.50,off\n' >"$E2E_TMP/east.csv"
printf 'reader,buzzer\n198.51.100.60,off\n' >"$E2E_TMP/doora.csv"

# One row per command: the reader it names (address or name), then its arguments
# with @ for the reader and F for a file that must not appear.
cases=(
    "set @ buzzer=off"
    "set @ buzzer=off server_port=9000 --json"
    "backup @ F"
    "restore @ $E2E_TMP/solo.block --with-network --json"
    "get @"
    "get @ --raw F"
    "diff @ $E2E_TMP/solo.block"
)
# Each pair: the reader as named in the commands, the names both must show,
# the hosts behind the address, and its plan.
pairs=(
    "198.51.100.50|LOBBY-EAST, LOBBY-WEST|east west|$E2E_TMP/east.csv"
    "LOBBY-EAST|LOBBY-EAST, LOBBY-WEST|east west|"
    "198.51.100.60|DOOR-A, DOOR-A|doora1 doora2|$E2E_TMP/doora.csv"
    "DOOR-A|DOOR-A, DOOR-A|doora1 doora2|"
)
refused()
{
    local what="$1" names="$2" out status
    set +e
    out="$(rc $what 2>&1)"
    status=$?
    set -e
    [ "$status" -ne 0 ] || e2e_fail "$what exited 0: $out"
    e2e_expect "$out" "held by 2 readers: $names" "$what"
    e2e_expect "$out" "unplug one" "$what (the remedy)"
    [ ! -e "$E2E_TMP/F" ] || e2e_fail "$what saved a file"
}
for pair in "${pairs[@]}"; do
    IFS='|' read -r reader names hosts plan <<<"$pair"
    address="$reader"
    [[ "$reader" == 198.* ]] || address="$(rc discover --csv | awk -F, -v n="$reader" '$1 == n {print $2; exit}')"
    for neighbour in $hosts; do
        neigh "$address" "$neighbour"
        for c in "${cases[@]}"; do
            c="${c//@/$reader}"
            refused "${c// F/ $E2E_TMP/F}" "$names"
        done
        if [ -n "$plan" ]; then
            refused "apply $plan" "$names"
            refused "apply $plan --dry-run" "$names"
        fi
    done
    # discover --fields lists the address as shared and reads no fields there.
    out="$(rc discover --json --fields)"
    e2e_expect "$(json "$out" "sorted(set((r['conflict'] or '')[:60] for r in d['readers'] if r['address'] == '$address' and r['fields'] is None))")" \
        "['$address is held by 2 readers: $names"  "discover --fields"
    e2e_expect_not "$(json "$out" "[r['name'] for r in d['readers'] if r['address'] == '$address' and r['fields']]")" \
        "'" "discover --fields (fields read at a shared address)"
    # The neighbour entry flapping between the two during the writes.
    ( for i in $(seq 40); do for h in $hosts; do neigh "$address" "$h"; sleep 0.05; done; done ) &
    flapper=$!
    for i in 1 2 3 4; do refused "set $reader buzzer=off server_port=9000" "$names"; done
    kill "$flapper" 2>/dev/null || true
    wait "$flapper" 2>/dev/null || true
done
lines="$(set_lines "${SHARED_LOGS[@]}")"
[ -z "$lines" ] || e2e_fail "a reader at a shared address was sent a set command: $lines"

# The reader alone at its address is written, and its log shows it.
out="$(rc set 198.51.100.70 buzzer=off)"
e2e_expect "$out" "verified" "set SOLO"
e2e_expect "$(set_lines "$(log_of solo)")" "set buzzer (22)" "SOLO's log"

# LATE: the write reads LATE's block for its plan, again right before buzzer,
# and again before set network; a second writer changes server_port while
# LATE answers the second read, so the write sends buzzer, sees the change
# before set network and stops. Its result says what reached the reader.
late_log="$(log_of late)"
base="$(grep -c 'get parameters (30)' "$late_log" || true)"
# The second writer, started first: once the write has asked for LATE's block
# twice (for its plan, then right before buzzer), it sends a bare set network
# (command 32) with another server_port while LATE holds back that answer.
e2e_run pc python3 - "$late_log" "$base" <<'PY' &
import socket, struct, sys, time
log, base = sys.argv[1], int(sys.argv[2])
deadline = time.time() + 60
while open(log).read().count("get parameters (30)") < base + 2 and time.time() < deadline:
    time.sleep(0.01)
def packet(cmd, data=b""):
    return struct.pack("<IIII", 0x58585858, 0, cmd, len(data)) + bytes([(255 - sum(data)) & 255])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(5)
s.sendto(packet(2), ("198.51.100.80", 24582))
record = s.recvfrom(2048)[0][17:]
group = bytearray(record[16:96])
group[72:76] = struct.pack("<I", 7000)
data = record[:16] + bytes(group)
s.sendto(packet(32, data), ("198.51.100.80", 24582))
s.sendto(data, ("198.51.100.80", 24582))
s.recvfrom(2048)
PY
second=$!
rc set 198.51.100.80 buzzer=off server_port=9000 --json --timeout 8000 --retries 0 \
    >"$E2E_TMP/late.json" 2>"$E2E_TMP/late.err" &
writer=$!
wait "$second" || e2e_fail "the second writer failed"
set +e
wait "$writer"
status=$?
set -e
out="$(cat "$E2E_TMP/late.json")"
[ "$status" -eq 1 ] || e2e_fail "the stopped write exited $status: $out $(cat "$E2E_TMP/late.err")"
e2e_expect "$(json "$out" '[d["readers"][0]["result"], d["readers"][0]["changed"]]')" "['partial', True]" \
    "the stopped write"
e2e_expect "$(json "$out" '[(c["field"], c["sent"], c["acknowledged"]) for c in d["readers"][0]["changes"]]')" \
    "[('server_port', False, False), ('buzzer', True, True)]" "the stopped write's changes"
e2e_expect "$(json "$out" 'd["readers"][0]["error"]')" "written: buzzer; not sent: server_port" \
    "the stopped write's error"
# The reader's log: buzzer reached it from the tool, and set network only from the second writer.
e2e_expect "$(set_lines "$late_log" | grep -c 'set buzzer (22) data')" "1" "LATE's log"
e2e_expect "$(set_lines "$late_log" | grep -c 'set network (32) data')" "1" "LATE's log"
# A second reader plugged in at an address during a write that the check
# before it let through: the write reads SWITCH-A's block (8 s late), the
# other reader starts and the neighbour entry is pointed at it before the
# commands go out, so they reach the other one. With another name the read-back
# sees it; with the same name only the check after the write can. Either way
# the result is not "verified", and the journal says what the result says.
e2e_host swa lan 198.51.100.90/24
e2e_host swb lan 198.51.100.90/24
e2e_host twa lan 198.51.100.91/24
e2e_host twb lan 198.51.100.91/24
e2e_sim swa --reader SWITCH-A@198.51.100.90/24 --delay 8000 --fault-on 30
e2e_sim twa --reader TWIN@198.51.100.91/24 --delay 8000 --fault-on 30
# address|the late reader's host|the other's host and name|what the result says
while IFS='|' read -r -u 3 address late other name why; do
    neigh "$address" "$late"
    first_log="$(log_of "$late")"
    base="$(grep -c 'get parameters (30)' "$first_log" || true)"
    rc set "$address" buzzer=off server_port=9000 --json --timeout 20000 --retries 0 \
        >"$E2E_TMP/switch.json" 2>"$E2E_TMP/switch.err" &
    writer=$!
    for ((i = 0; i < 600; i++)); do
        [ "$(grep -c 'get parameters (30)' "$first_log" || true)" -gt "$base" ] && break
        sleep 0.1
    done
    [ "$i" -lt 600 ] || e2e_fail "the write did not read $late's block"
    e2e_sim "$other" --reader "$name@$address/24"
    neigh "$address" "$other"
    set +e
    wait "$writer"
    status=$?
    set -e
    out="$(cat "$E2E_TMP/switch.json")"
    [ "$status" -eq 1 ] || e2e_fail "the switched write to $address exited $status: $out"
    e2e_expect "$(json "$out" 'd["readers"][0]["result"]')" "not verified" "the switched write"
    e2e_expect "$(json "$out" 'd["readers"][0]["error"]')" "$why" "the switched write"
    # The commands reached the other reader (the neighbour entry named it),
    # none the one that was read.
    e2e_expect "$(set_lines "$(log_of "$other")")" "set buzzer (22) data" "$other's log"
    e2e_expect "$(set_lines "$(log_of "$other")")" "set network (32) data" "$other's log"
    [ -z "$(set_lines "$first_log")" ] || e2e_fail "$late was sent a set command"
    e2e_expect "$(json "$(rc journal "$address" --json)" \
        '[(e["kind"], e["result"]) for e in d["entries"] if e["write"]]')" \
        "[('set', 'not verified')]" "the journal of the switched write"
done 3<<ROWS
198.51.100.90|swa|swb|SWITCH-B|written, but 198.51.100.90 is answered by SWITCH-B, not SWITCH-A
198.51.100.91|twa|twb|TWIN|after the write, 198.51.100.91 is held by 2 readers: TWIN, TWIN
ROWS
echo "shared address: ok"
