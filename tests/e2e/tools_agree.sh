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

factory="$(block)"
e2e_run pc "$TOOLS_AGREE_VARNEL" write || e2e_fail "varnel could not write the groups"
written="$(block)"
[ "$written" != "$factory" ] || e2e_fail "varnel's values did not reach the reader"
e2e_run pc "$TOOLS_AGREE_TAVRIN" echo || e2e_fail "tavrin could not write the groups back"
[ "$(block)" = "$written" ] ||
    e2e_fail "tavrin changed what varnel wrote:
$(diff <(echo "$written" | tr ' ' '\n') <(block | tr ' ' '\n') | head -20)"

e2e_run pc "$TOOLS_AGREE_TAVRIN" write || e2e_fail "tavrin could not write the groups"
written2="$(block)"
[ "$written2" != "$written" ] || e2e_fail "tavrin's values did not reach the reader"
e2e_run pc "$TOOLS_AGREE_VARNEL" echo || e2e_fail "varnel could not write the groups back"
[ "$(block)" = "$written2" ] ||
    e2e_fail "varnel changed what tavrin wrote:
$(diff <(echo "$written2" | tr ' ' '\n') <(block | tr ' ' '\n') | head -20)"

echo "e2e: tavrin and varnel agree: ok"
