#!/usr/bin/env bash
# tavrin's setting tab end to end: the window runs in a namespace on two
# networks, simulated readers in namespaces of their own on both. The driver
# searches, reads each reader and presses every "Set" button; the simulator's
# saved blocks show what each button changed.
. "$(dirname "$0")/lib.sh"

e2e_net lan 192.0.2.0/24
e2e_net far 198.51.100.0/24
e2e_host r1 lan 192.0.2.11/24
e2e_addr r1 lan 192.0.2.12/24
e2e_host r3 far 198.51.100.21/24
e2e_host pc lan 192.0.2.2/24
e2e_host pc far 198.51.100.2/24

state="$E2E_TMP/state"
mkdir -p "$state"
"$READERSIM" --save-default "$state/R1.block" --reader R1@192.0.2.11/24 >/dev/null
"$READERSIM" --save-default "$state/R2.block" --reader R2@192.0.2.12/24 >/dev/null
"$READERSIM" --save-default "$state/R3.block" --reader R3@198.51.100.21/24 >/dev/null
# R3 is a Wiegand reader: output type 6, pulses 20 and 4, 128000 bit/s.
printf '\x06' | dd of="$state/R3.block" bs=1 seek=408 conv=notrunc status=none
printf '\x14\x00\x00\x00\x04\x00\x00\x00\x00\xf4\x01\x00' |
    dd of="$state/R3.block" bs=1 seek=508 conv=notrunc status=none

e2e_sim r1 --reader R1@192.0.2.11/24 --reader R2@192.0.2.12/24 --state-dir "$state"
e2e_sim r3 --reader R3@198.51.100.21/24 --state-dir "$state"

E2E_READERS="R1@192.0.2.11,R2@192.0.2.12,R3@198.51.100.21" E2E_STATE="$state" \
    e2e_run pc "$TAVRIN_E2E_SETTING"

# Two readers at one address, each in a namespace of its own on the bridge:
# the window reads and writes neither, and says so; their logs show no read
# of the block and no set command.
e2e_host east lan 192.0.2.50/24
e2e_host west lan 192.0.2.50/24
e2e_sim east --reader LOBBY-EAST@192.0.2.50/24
e2e_sim west --reader LOBBY-WEST@192.0.2.50/24
# The same for two readers with one name at one address: one row, which the
# window knows is two readers by the two replies to one search.
e2e_host twin1 lan 192.0.2.60/24
e2e_host twin2 lan 192.0.2.60/24
e2e_sim twin1 --reader DOOR-A@192.0.2.60/24
e2e_sim twin2 --reader DOOR-A@192.0.2.60/24
for pair in LOBBY-EAST,LOBBY-WEST DOOR-A,DOOR-A; do
    out="$(E2E_SHARED="$pair" e2e_run pc "$TAVRIN_E2E_SETTING" --shared)" ||
        e2e_fail "the setting tab read or wrote a reader at a shared address ($pair): $out"
done
for host in east west twin1 twin2; do
    f="$(ls "$E2E_TMP"/*-"$host"-readersim.log)"
    if grep -E 'get parameters|set [a-zA-Z ]+ \([0-9]+\)' "$f"; then
        e2e_fail "a reader at a shared address was read or written: $(cat "$f")"
    fi
done

echo "e2e: tavrin setting tab: ok"
