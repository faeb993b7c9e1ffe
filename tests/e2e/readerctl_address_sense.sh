#!/usr/bin/env bash
# Values of the network group that no check may let through: every case is
# refused, and the reader's own log shows that nothing but searches and reads
# reached it. One case that makes sense goes through, to show that the log
# would have shown a write.
. "$(dirname "$0")/lib.sh"

READERCTL="${READERCTL:?the readerctl program}"

e2e_net lan 192.0.2.0/24
e2e_host pc lan 192.0.2.2/24
e2e_host rd lan 192.0.2.11/24
e2e_default_route pc lan
e2e_sim rd --reader R1@192.0.2.11/24
LOG="$(ls "$E2E_TMP"/*-rd-readersim.log)"

rc() { e2e_run pc "$READERCTL" "$@"; }
# settled: a search from a port of its own, and the wait until the reader's
# log shows it: whatever readerctl sent before is in the log by then.
settled()
{
    e2e_run pc python3 -c '
import socket, struct
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("192.0.2.2", 40999))
s.sendto(struct.pack("<IIIIB", 0x58585858, 0, 2, 0, 0xFF), ("192.0.2.11", 24582))'
    for i in $(seq 200); do
        grep -qF "192.0.2.2:40999 ->" <(tail -n +"$1" "$LOG") && return 0
        sleep 0.1
    done
    e2e_fail "the reader did not log the search from port 40999"
}
# Set commands (not searches or reads) in the reader's log from line FROM on.
sets_since() { tail -n +"$1" "$LOG" | grep -o '([0-9]*) data' | tr -d '()' | awk '$1 != 2 && $1 != 30' | wc -l; }

# block NAME DHCP IP NETMASK GATEWAY: R1's block with that network group.
rc backup 192.0.2.11 "$E2E_TMP/r1.block" >/dev/null
block()
{
    python3 - "$E2E_TMP/r1.block" "$E2E_TMP/$1.block" "${@:2}" <<'PY'
import ipaddress, struct, sys
b = bytearray(open(sys.argv[1], 'rb').read())
struct.pack_into('<I', b, 0, int(sys.argv[3]))
for offset, text in zip((4, 8, 12), sys.argv[4:7]):
    struct.pack_into('<I', b, offset, int(ipaddress.IPv4Address(text)))
open(sys.argv[2], 'wb').write(b)
PY
}
block dhcp-broadcast 1 255.255.255.255 0.0.0.0 0.0.0.0
block mode7 7 192.0.2.11 255.255.255.0 192.0.2.1
block dhcp-netmask0 1 192.0.2.11 0.0.0.0 192.0.2.1

# name | exit status | readerctl arguments | what the message says
cases="DHCP on: the broadcast address as its address|2|set 192.0.2.11 dhcp=1 ip=192.0.2.255|broadcast address
DHCP on: a gateway outside its network|2|set 192.0.2.11 dhcp=1 gateway=10.0.0.1|not a host of the reader's network
DHCP on: its address that of this computer|2|set 192.0.2.11 dhcp=1 ip=192.0.2.2|an address of this computer
restore: DHCP block with 255.255.255.255 and zero netmask|2|restore 192.0.2.11 $E2E_TMP/dhcp-broadcast.block --with-network|255.255.255.255
restore: DHCP block with netmask 0.0.0.0|2|restore 192.0.2.11 $E2E_TMP/dhcp-netmask0.block --with-network|netmask
restore: address mode 7|2|restore 192.0.2.11 $E2E_TMP/mode7.block --with-network|7 is no address mode
a /30 that leaves this computer out|1|set 192.0.2.11 ip=192.0.2.201 netmask=255.255.255.252 gateway=192.0.2.202|leaves out every address of this computer
the netmask narrowed past this computer|1|set 192.0.2.11 netmask=255.255.255.248 gateway=192.0.2.9|leaves out every address of this computer"

while IFS='|' read -r name want args needle; do
    e2e_log "$name"
    from=$(($(wc -l <"$LOG") + 1))
    status=0
    # shellcheck disable=SC2086 # the arguments are words of the table
    out="$(rc $args 2>&1)" || status=$?
    [ "$status" = "$want" ] || e2e_fail "$name: exit $status, not $want: $out"
    e2e_expect "$out" "$needle" "$name"
    settled "$from"
    [ "$(sets_since "$from")" = 0 ] || e2e_fail "$name: the reader was sent: $(tail -n +"$from" "$LOG")"
done <<<"$cases"

e2e_log "a change that makes sense is written, and the log shows it"
from=$(($(wc -l <"$LOG") + 1))
out="$(rc set 192.0.2.11 netmask=255.255.255.128)"
e2e_expect "$out" "verified"
settled "$from"
[ "$(sets_since "$from")" -gt 0 ] || e2e_fail "the write is not in the reader's log: $(tail -n +"$from" "$LOG")"
e2e_log "ok"
