#!/usr/bin/env bash
# readerctl against simulated readers: two local networks and one behind a
# router, readers that misbehave on purpose, and at the end a tavrin window in
# the same namespace holding the search port while readerctl works beside it.
# The simulator's saved blocks show what each command changed, byte for byte.
. "$(dirname "$0")/lib.sh"

READERCTL="${READERCTL:?the readerctl program}"

e2e_net lan 192.0.2.0/24
e2e_net far 198.51.100.0/24
e2e_net behind 203.0.113.0/24
e2e_host r1 lan 192.0.2.11/24
e2e_addr r1 lan 192.0.2.12/24
e2e_addr r1 lan 192.0.2.52/24 # where R2 moves to
e2e_host r3 far 198.51.100.21/24
e2e_host r4 behind 203.0.113.41/24
e2e_host r7 lan 192.0.2.17/24
e2e_host r8 lan 192.0.2.18/24
# Two readers on one address, as on a fresh site: factory defaults, or a
# replaced reader.
e2e_host r5 lan 192.0.2.25/24
e2e_host r6 lan 192.0.2.25/24
e2e_host router lan 192.0.2.1/24
e2e_host router behind 203.0.113.1/24
e2e_host pc lan 192.0.2.2/24
e2e_host pc far 198.51.100.2/24
e2e_run router sysctl -qw net.ipv4.ip_forward=1
ip -n "$(e2e_ns r4)" route add default via 203.0.113.1
ip -n "$(e2e_ns pc)" route add 203.0.113.0/24 via 192.0.2.1
e2e_default_route pc lan

state="$E2E_TMP/state"
mkdir -p "$state"
for r in R1@192.0.2.11 R2@192.0.2.12 R3@198.51.100.21 R7@192.0.2.17 R8@192.0.2.18 \
    X-B15@192.0.2.25 X-C01@192.0.2.25; do
    "$READERSIM" --save-default "$state/${r%@*}.block" --reader "$r/24" >/dev/null
done
e2e_sim r1 --reader R1@192.0.2.11/24 --reader R2@192.0.2.12/24 --state-dir "$state"
# R3 acknowledges set commands without storing them; R4 never answers a read.
e2e_sim r3 --reader R3@198.51.100.21/24 --state-dir "$state" --ack-without-applying
# R4's name holds a terminal escape, which readerctl must not pass to a terminal.
e2e_sim r4 --reader $'R4\e[31m@203.0.113.41/24' --state-dir "$state" --drop --fault-on 30
# R7 also changes its gateway and first DNS server when it takes set network;
# R8 changes a reserved byte when it takes set output type.
e2e_sim r7 --reader R7@192.0.2.17/24 --state-dir "$state" --also-write 12=09,16=08 --fault-on 32
e2e_sim r8 --reader R8@192.0.2.18/24 --state-dir "$state" --also-write 100=07 --fault-on 6
e2e_sim r5 --reader X-B15@192.0.2.25/24 --state-dir "$state"
e2e_sim r6 --reader X-C01@192.0.2.25/24 --state-dir "$state"
LOG_R1="$(ls "$E2E_TMP"/*-r1-readersim.log)"
LOG_R5="$(ls "$E2E_TMP"/*-r5-readersim.log)"
LOG_R6="$(ls "$E2E_TMP"/*-r6-readersim.log)"

rc() { e2e_run pc "$READERCTL" "$@"; }

# json DOCUMENT EXPRESSION: the Python expression over the parsed document d.
json() { python3 -c "import json, sys; d = json.loads(sys.argv[1]); print($2)" "$1"; }

# rc_failing STATUS ARGS...: runs readerctl, which must exit with STATUS, and
# prints what it wrote on both streams.
rc_failing()
{
    local want="$1" out status
    shift
    set +e
    out="$(rc "$@" 2>&1)"
    status=$?
    set -e
    [ "$status" -eq "$want" ] || e2e_fail "readerctl $* exited $status, not $want: $out"
    printf '%s' "$out"
}

# Byte offsets where two block files differ, space-separated.
changed_offsets() { cmp -l "$1" "$2" | awk '{printf "%s ", $1 - 1}'; }

# Ids of the whole requests that reached ADDRESS since line FROM of the
# simulator's log, searches left out. The command that sent them has ended, but
# the copy of the log may lag behind: a stray datagram to R1's simulator, from a
# port of its own, is logged after them, and once its line is in the copy every
# request before it is too, so that a request too many cannot go unseen. A grep
# that finds nothing must not end the script (set -e).
expect_requests()
{
    local from="$1" address="$2" expected="$3" got port i
    port="$(e2e_run pc python3 -c 'import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("192.0.2.2", 0))
s.sendto(b"x", ("192.0.2.11", 24680))
print(s.getsockname()[1])')"
    for ((i = 0; i < 600; i++)); do
        grep -qF -- "192.0.2.2:$port -> " "$LOG_R1" && break
        sleep 0.1
    done
    [ "$i" -lt 600 ] || e2e_fail "R1's simulator did not log the marker from port $port"
    got="$(tail -n +"$from" "$LOG_R1" | { grep -F -- "-> $address:" || true; } |
        { grep -o '([0-9]*) data' || true; } | tr -d '()' |
        awk '$1 != 2 {printf "%s ", $1}')"
    [ "$got" = "$expected" ] || e2e_fail "requests to $address: \"$got\", expected \"$expected\""
}

# Set commands (not searches or reads) in a simulator's log.
set_commands() { grep -o '([0-9]*) data' "$1" | tr -d '()' | awk '$1 != 2 && $1 != 30' || true; }

# -- discover: both local networks, each reader once, sorted by address
out="$(rc discover --csv)"
# A shared pair is marked in its conflict column, so a spreadsheet shows it.
shared='"192.0.2.25 is held by 2 readers: X-B15, X-C01; unplug one, give the other a new address, then plug the first back in"'
e2e_expect "$out" "name,address,mode,netmask,gateway,server_addr,server_port,conflict
R1,192.0.2.11,static,255.255.255.0,192.0.2.1,192.168.1.10,80,
R2,192.0.2.12,static,255.255.255.0,192.0.2.1,192.168.1.10,80,
R7,192.0.2.17,static,255.255.255.0,192.0.2.1,192.168.1.10,80,
R8,192.0.2.18,static,255.255.255.0,192.0.2.1,192.168.1.10,80,
X-B15,192.0.2.25,static,255.255.255.0,192.0.2.1,192.168.1.10,80,$shared
X-C01,192.0.2.25,static,255.255.255.0,192.0.2.1,192.168.1.10,80,$shared
R3,198.51.100.21,static,255.255.255.0,198.51.100.1,192.168.1.10,80," "discover"
[ "$(echo "$out" | wc -l)" -eq 8 ] || e2e_fail "discover lists more than seven readers: $out"
out="$(rc discover 2>&1)"
e2e_expect "$out" "X-B15 !" "discover marks a shared address"
e2e_expect "$out" "192.0.2.25 is held by 2 readers: X-B15, X-C01" "discover says why"

# -- two readers on one address: writes and backups by name are refused, and
# neither reader is sent a set command
cp "$state/X-B15.block" "$E2E_TMP/b15" && cp "$state/X-C01.block" "$E2E_TMP/c01"
out="$(rc_failing 1 set X-B15 server_port=81)"
e2e_expect "$out" "192.0.2.25 is held by 2 readers: X-B15, X-C01" "set on a shared address"
out="$(rc_failing 1 backup X-C01 "$E2E_TMP/c01.backup")"
e2e_expect "$out" "192.0.2.25 is held by 2 readers: X-B15, X-C01" "backup of a shared address"
[ ! -e "$E2E_TMP/c01.backup" ] || e2e_fail "a backup of a shared address was saved"
printf 'reader,server_port\nR1,8080\nX-B15,81\n' >"$E2E_TMP/shared.csv"
out="$(rc_failing 1 apply "$E2E_TMP/shared.csv")"
e2e_expect "$out" "line 3, column 1: 192.0.2.25 is held by 2 readers" "apply to a shared address"
[ -z "$(set_commands "$LOG_R5")$(set_commands "$LOG_R6")" ] ||
    e2e_fail "a reader on a shared address was sent a set command"
cmp -s "$E2E_TMP/b15" "$state/X-B15.block" && cmp -s "$E2E_TMP/c01" "$state/X-C01.block" ||
    e2e_fail "a reader on a shared address was changed"
# ... and the reader behind the router with --scan.
out="$(rc discover --scan 203.0.113.32/27 --json)"
e2e_expect "$out" '"name": "R4\u001b[31m"' "discover --scan"
e2e_expect "$(json "$out" '[(r["name"], r["address"], r["server_port"]) for r in d["readers"]]')" \
    "[('R1', '192.0.2.11', 80), ('R2', '192.0.2.12', 80), ('R7', '192.0.2.17', 80), \
('R8', '192.0.2.18', 80), ('X-B15', '192.0.2.25', 80), ('X-C01', '192.0.2.25', 80), \
('R3', '198.51.100.21', 80), ('R4\x1b[31m', '203.0.113.41', 80)]" "discover --scan --json"
e2e_expect "$(json "$out" '[r["name"] for r in d["readers"] if r["conflict"]]')" \
    "['X-B15', 'X-C01']" "discover --json marks a shared address"
out="$(rc discover --scan 203.0.113.41/32)"
e2e_expect "$out" 'R4\x1b[31m  203.0.113.41' "discover --scan"
e2e_expect_not "$out" $'\e' "discover --scan"

# -- get, by name and by address as JSON
out="$(rc get R1)"
e2e_expect "$out" "ip = 192.0.2.11" "get R1"
e2e_expect "$out" "output_type = 1 (USB virtual keyboard)" "get R1"
out="$(rc get 192.0.2.12 --json --raw "$E2E_TMP/r2.raw")"
e2e_expect "$(json "$out" '(d["reader"], d["name"], d["address"], d["fields"]["ip"],
    d["fields"]["server_port"], d["fields"]["output_type"])')" \
    "('192.0.2.12', None, '192.0.2.12', '192.0.2.12', 80, 1)" "get --json"
cmp -s "$E2E_TMP/r2.raw" "$state/R2.block" || e2e_fail "get --raw saved another block"

# -- set in one group: only the changed commands, only those fields
cp "$state/R1.block" "$E2E_TMP/before"
from=$(($(wc -l <"$LOG_R1") + 1))
out="$(rc set R1 output_type=WG26 card_input_format=8H10D buzzer=on)"
e2e_expect "$out" "output_type: 1 (USB virtual keyboard) → 6 (WG26)" "set R1"
e2e_expect "$out" "verified" "set R1"
# The block is read for the plan, again right before each command, and back.
expect_requests "$from" 192.0.2.11 "30 30 6 30 8 30 "
[ "$(changed_offsets "$E2E_TMP/before" "$state/R1.block")" = "408 412 " ] ||
    e2e_fail "set R1 changed bytes $(changed_offsets "$E2E_TMP/before" "$state/R1.block")"

# -- set across groups
cp "$state/R2.block" "$E2E_TMP/before"
from=$(($(wc -l <"$LOG_R1") + 1))
rc set 192.0.2.12 server_port=9000 buzzer=off uart_parity=odd >/dev/null
expect_requests "$from" 192.0.2.12 "30 30 38 30 22 30 32 30 "
[ "$(changed_offsets "$E2E_TMP/before" "$state/R2.block")" = "72 73 504 528 " ] ||
    e2e_fail "set R2 changed bytes $(changed_offsets "$E2E_TMP/before" "$state/R2.block")"

# -- dry run: the reader named, its changes counted and listed, nothing sent
from=$(($(wc -l <"$LOG_R1") + 1))
out="$(rc set 192.0.2.12 buzzer=on server_port=9001 --dry-run)"
e2e_expect "$out" "R2 (192.0.2.12): 2 change(s)
  server_port: 9000 → 9001
  buzzer: 0 (off) → 1 (on)" "set --dry-run"
expect_requests "$from" 192.0.2.12 "30 "

# -- values that cannot work are refused before anything is sent
from=$(($(wc -l <"$LOG_R1") + 1))
# Each value with the reason it is refused for: the value alone, then the
# value against the reader's network (192.0.2.0/24, gateway 192.0.2.1) and
# this computer (192.0.2.2).
while IFS='|' read -r bad why; do
    out="$(rc_failing 2 set 192.0.2.12 "$bad")"
    e2e_expect "$out" "$why" "set $bad"
done <<'REFUSED'
ip=0.0.0.0|0.0.0.0 is no reader address
ip=255.255.255.255|255.255.255.255 is the broadcast address, no reader address
ip=224.0.0.1|224.0.0.1 is a multicast address, no reader address
netmask=255.0.255.0|255.0.255.0 is no netmask: its ones are not contiguous
netmask=0.0.0.0|0.0.0.0 (/0) leaves no room for a reader and its gateway
gateway=0.0.0.0|0.0.0.0 is no gateway
server_addr=192.0.2.300|"192.0.2.300" is neither an IPv4 address nor a host name
ip=192.0.2.255|192.0.2.255 is the broadcast address of 192.0.2.0/24
gateway=10.0.0.1|10.0.0.1 is not a host of the reader's network 192.0.2.0/24
ip=192.0.2.1|192.0.2.1 is the gateway's address
ip=192.0.2.2|192.0.2.2 is an address of this computer
REFUSED
out="$(rc_failing 1 set 192.0.2.12 ip=10.9.0.5 netmask=255.255.0.0 gateway=10.9.0.1)"
e2e_expect "$out" "10.9.0.5 is on no network of this computer" "a move off this host's networks"
e2e_expect "$out" "give --force" "a move off this host's networks"
# ... and an address another reader holds.
out="$(rc_failing 1 set 192.0.2.12 ip=192.0.2.11)"
e2e_expect "$out" "192.0.2.11 is held by R1 already; nothing was sent" "address collision"
expect_requests "$from" 192.0.2.12 "30 30 30 30 30 30 "
# (the stray datagrams of expect_requests, "data without header", left out)
[ -z "$(tail -n +"$from" "$LOG_R1" | grep -F -- "-> 192.0.2.11:" | grep -v '(2) data' | grep -v 'data without header')" ] ||
    e2e_fail "the reader holding the address was sent more than a search"

# -- a reader that changes more than it was sent
cp "$state/R7.block" "$E2E_TMP/before"
out="$(rc_failing 1 set R7 server_port=81)"
e2e_expect "$out" "not verified: gateway: wrote 192.0.2.1, reads 192.0.2.9" "set R7"
printf 'reader,output_type\nR8,WG26\n' >"$E2E_TMP/r8.csv"
rc apply "$E2E_TMP/r8.csv" --report "$E2E_TMP/r8-report.csv" >/dev/null 2>&1
e2e_expect "$(cat "$E2E_TMP/r8-report.csv")" "reader,name,address,result,reason,warnings,changed
R8,R8,192.0.2.18,verified,,bytes 100 to 100 changed although not written,true" "apply report warnings"

# -- set ip: verified at the new address
out="$(rc set 192.0.2.12 ip=192.0.2.52)"
e2e_expect "$out" "verified at 192.0.2.52" "set ip"
e2e_expect "$(rc get 192.0.2.52)" "ip = 192.0.2.52" "get at the new address"

# -- a reader that acknowledges without storing
out="$(rc_failing 1 set R3 buzzer=off)"
e2e_expect "$out" "not verified: buzzer: wrote 0 (off), reads 1 (on)" "set R3"

# -- a reader that never answers a read
out="$(rc_failing 1 get 203.0.113.41 --timeout 100 --retries 1)"
e2e_expect "$out" "no reply from 203.0.113.41 to get parameters (2 attempts)" "time-out"

# -- backup, then restore onto another reader: all but the network group equal
out="$(rc backup R1 "$E2E_TMP/r1.block")"
e2e_expect "$out" "720 bytes saved" "backup"
cmp -s "$E2E_TMP/r1.block" "$state/R1.block" || e2e_fail "the backup is not R1's block"
out="$(rc restore 192.0.2.52 "$E2E_TMP/r1.block")"
e2e_expect "$out" "verified" "restore"
for o in $(changed_offsets "$state/R1.block" "$state/R2.block"); do
    [ "$o" -lt 80 ] || e2e_fail "after restore R2 differs from R1 at byte $o"
done
e2e_expect "$(rc_failing 1 diff "$E2E_TMP/r1.block" 192.0.2.52)" "ip: 192.0.2.11 | 192.0.2.52" "diff"

# -- apply: a plan with a bad row is refused whole
cp "$state/R1.block" "$E2E_TMP/before"
printf 'reader,server_port,output_type\n192.0.2.11,8081,WG34\nR3,8082,nope\n' >"$E2E_TMP/bad.csv"
out="$(rc_failing 2 apply "$E2E_TMP/bad.csv")"
e2e_expect "$out" "line 3, column 3: output_type:" "apply of a bad plan"
cmp -s "$E2E_TMP/before" "$state/R1.block" || e2e_fail "a refused plan changed R1"

# -- apply: one address for two readers, and a swap, are refused whole
printf 'reader,ip\n192.0.2.11,192.0.2.60\nR2,192.0.2.60\n' >"$E2E_TMP/twice.csv"
out="$(rc_failing 2 apply "$E2E_TMP/twice.csv")"
e2e_expect "$out" "line 3: 192.0.2.60 is given to two readers" "apply: one address twice"
printf 'reader,ip\n192.0.2.11,192.0.2.52\nR2,192.0.2.11\n' >"$E2E_TMP/swap.csv"
out="$(rc_failing 2 apply "$E2E_TMP/swap.csv")"
e2e_expect "$out" "line 2: 192.0.2.52 is held by another reader" "apply: a swap"
cmp -s "$E2E_TMP/before" "$state/R1.block" || e2e_fail "a refused plan changed R1"

# -- apply --dry-run names each reader and lists its changes
printf 'reader,server_port\n192.0.2.11,8081\nR2,8082\n' >"$E2E_TMP/dry.csv"
out="$(rc apply "$E2E_TMP/dry.csv" --dry-run 2>/dev/null)"
e2e_expect "$out" "R1 (192.0.2.11): 1 change(s)
  server_port: 80 → 8081" "apply --dry-run"
e2e_expect "$out" "R2 (192.0.2.52): 1 change(s)
  server_port: 9000 → 8082" "apply --dry-run"
cmp -s "$E2E_TMP/before" "$state/R1.block" || e2e_fail "a dry run changed R1"

# -- apply of a good plan
printf 'reader,server_port,output_type,buzzer\n192.0.2.11,8081,WG34,\nR2,8082,,off\n' \
    >"$E2E_TMP/good.csv"
out="$(rc apply "$E2E_TMP/good.csv" --jobs 2 --report "$E2E_TMP/report.csv" 2>&1)"
e2e_expect "$out" "2 reader(s): 2 verified, 0 failed" "apply"
e2e_expect "$(cat "$E2E_TMP/report.csv")" "reader,name,address,result,reason,warnings,changed
192.0.2.11,R1,192.0.2.11,verified,,,true
R2,R2,192.0.2.52,verified,,,true" "apply report"
[ "$(od -An -tx1 -j72 -N2 "$state/R1.block" | tr -d ' ')" = "911f" ] ||
    e2e_fail "R1's server port is not 8081"

# -- apply --json: every reader's changes and result; --dry-run sends no set command
printf 'reader,server_port,buzzer\n192.0.2.11,8090,\nR3,8090,off\n' >"$E2E_TMP/json.csv"
from=$(($(wc -l <"$LOG_R1") + 1))
out="$(rc apply "$E2E_TMP/json.csv" --json --dry-run)"
e2e_expect "$(json "$out" '(d["dry_run"], d["ok"], d["changed"], [(r["reader"], r["name"],
    r["result"], r["changed"], r["changes"], r["error"]) for r in d["readers"]])')" \
    "(True, True, True, [('192.0.2.11', 'R1', 'planned', True, [{'acknowledged': False, \
'after': 8090, 'before': 8081, 'field': 'server_port', 'sent': False, 'verified': False}], None), \
('R3', 'R3', 'planned', True, [{'acknowledged': False, 'after': 8090, 'before': 80, \
'field': 'server_port', 'sent': False, 'verified': False}, {'acknowledged': False, 'after': 0, \
'before': 1, 'field': 'buzzer', 'sent': False, 'verified': False}], None)])" \
    "apply --json --dry-run"
expect_requests "$from" 192.0.2.11 "30 "
set +e
out="$(rc apply "$E2E_TMP/json.csv" --json 2>/dev/null)"
status=$?
set -e
[ "$status" -eq 1 ] || e2e_fail "apply --json with a faulty reader exited $status"
e2e_expect "$(json "$out" '(d["ok"], d["summary"], [(r["result"], r["verified"],
    (r["error"] or "")[:40]) for r in d["readers"]])')" "(False, {'changed': 2, 'failed': 1, \
'total': 2, 'verified': 1}, [('verified', True, ''), ('not verified', False, \
'not verified: server_port: wrote 8090, r')])" "apply --json"
out="$(rc set 192.0.2.11 server_port=8090 --json)"
e2e_expect "$(json "$out" '(d["command"], d["changed"], d["readers"][0]["changes"],
    d["readers"][0]["verified"])')" "('set', False, [], True)" "set --json, nothing to change"
set +e
out="$(rc set 192.0.2.11 server_port=70000 --json 2>/dev/null)"
status=$?
set -e
[ "$status" -eq 2 ] || e2e_fail "set --json of a bad value exited $status"
e2e_expect "$(json "$out" '(d["ok"], d["readers"], d["error"])')" \
    "(False, [], 'server_port: 70000 is outside 0 to 65535 (nothing was sent)')" "set --json, bad value"

# -- --timeout is used: a reader that answers reads 1.5 s late is read with a
# longer time-out, and not within the default one (300 ms, two retries)
e2e_host r9 behind 203.0.113.46/24
ip -n "$(e2e_ns r9)" route add default via 203.0.113.1
e2e_sim r9 --reader R9@203.0.113.46/24 --delay 1500 --fault-on 30
out="$(rc get 203.0.113.46 --timeout 8000 --retries 0 2>&1)" ||
    e2e_fail "get with a long --timeout: $out"
e2e_expect "$out" "ip = 203.0.113.46" "get with a long --timeout"
out="$(rc_failing 1 get 203.0.113.46)"
e2e_expect "$out" "no reply from 203.0.113.46 to get parameters (3 attempts)" \
    "get within the default time-out"

# -- beside a tavrin window that holds the search port
E2E_READERS="R1@192.0.2.11,R2@192.0.2.52,R3@198.51.100.21,R7@192.0.2.17,R8@192.0.2.18,X-B15@192.0.2.25,X-C01@192.0.2.25" READERCTL="$READERCTL" \
    e2e_run pc "$READERCTL_BESIDE_TAVRIN"

echo "e2e: readerctl on a site: ok"
