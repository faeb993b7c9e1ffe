#!/usr/bin/env bash
# The two tools agree on the block: what one writes, the other reads into its
# form and writes back unchanged, for every group both of them show. The
# simulator's saved block must come out of each round trip byte for byte.
. "$(dirname "$0")/lib.sh"

e2e_net lan 192.0.2.0/24
e2e_host pc lan 192.0.2.2/24
# varnel searches 255.255.255.255: it leaves through the network's interface.
ip -n "$(e2e_ns pc)" route add default dev lan
e2e_host r1 lan 192.0.2.11/24

state="$E2E_TMP/state"
mkdir -p "$state"
"$READERSIM" --save-default "$state/R1.block" --reader R1@192.0.2.11/24 >/dev/null
e2e_sim r1 --reader R1@192.0.2.11/24 --state-dir "$state"

block() { od -An -tx1 -v "$state/R1.block"; }

# expect_bytes WHAT OFFSET HEX...: the saved block holds these bytes at OFFSET
# (little-endian numbers, NUL-ended texts, as the readers keep them).
expect_bytes()
{
    local what="$1" offset="$2" got
    shift 2
    got="$(od -An -tx1 -v -j "$offset" -N "$#" "$state/R1.block" | xargs)"
    [ "$got" = "$*" ] || e2e_fail "$what: the block holds \"$got\" at $offset, not \"$*\""
}

factory="$(block)"
e2e_run pc "$TOOLS_AGREE_VARNEL" write || e2e_fail "varnel could not write the groups"
written="$(block)"
[ "$written" != "$factory" ] || e2e_fail "varnel's values did not reach the reader"
# Its values, where the readers keep them (a field of each group).
expect_bytes "varnel: server address" 24 76 61 72 6e 65 6c 2e 65 78 61 6d 70 6c 65 00
expect_bytes "varnel: server port 8081" 72 91 1f 00 00
expect_bytes "varnel: Wiegand pulses 1600 and 300 us" 508 10 00 00 00 03 00 00 00
expect_bytes "varnel: 128000 baud, 7 data bits, 2 stop bits" 516 00 f4 01 00 07 00 00 00 02 00 00 00
expect_bytes "varnel: card prefix" 656 43 41 52 44 3a 00
expect_bytes "varnel: card suffix" 688 3b 00
e2e_run pc "$TOOLS_AGREE_TAVRIN" echo || e2e_fail "tavrin could not write the groups back"
[ "$(block)" = "$written" ] ||
    e2e_fail "tavrin changed what varnel wrote:
$(diff <(echo "$written" | tr ' ' '\n') <(block | tr ' ' '\n') | head -20)"

e2e_run pc "$TOOLS_AGREE_TAVRIN" write || e2e_fail "tavrin could not write the groups"
written2="$(block)"
[ "$written2" != "$written" ] || e2e_fail "tavrin's values did not reach the reader"
expect_bytes "tavrin: server address" 24 74 61 76 72 69 6e 2e 65 78 61 6d 70 6c 65 00
expect_bytes "tavrin: server port 8443" 72 fb 20 00 00
expect_bytes "tavrin: code prefix and suffix" 420 01 00 00 00 3c 3c 00
expect_bytes "tavrin: code suffix" 456 01 00 00 00 3e 3e 00
expect_bytes "tavrin: Wiegand pulses 1500 and 700 us" 508 0f 00 00 00 07 00 00 00
expect_bytes "tavrin: 19200 baud" 516 00 4b 00 00
e2e_run pc "$TOOLS_AGREE_VARNEL" echo || e2e_fail "varnel could not write the groups back"
[ "$(block)" = "$written2" ] ||
    e2e_fail "varnel changed what tavrin wrote:
$(diff <(echo "$written2" | tr ' ' '\n') <(block | tr ' ' '\n') | head -20)"

echo "e2e: tavrin and varnel agree: ok"
