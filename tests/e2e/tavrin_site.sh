#!/usr/bin/env bash
# tavrin's Site tab end to end: the window runs in a namespace on two
# networks, simulated readers in namespaces of their own on both; one reader
# acknowledges set commands without storing them. The driver refreshes,
# applies, backs up, restores and assigns addresses; the simulator's saved
# blocks show what each step changed. With --screenshot FILE it only takes a
# picture of the tab.
. "$(dirname "$0")/lib.sh"

e2e_net lan 192.0.2.0/24
e2e_net far 198.51.100.0/24
e2e_net behind 203.0.113.0/24
e2e_host r1 lan 192.0.2.11/24
e2e_addr r1 lan 192.0.2.12/24
e2e_addr r1 lan 192.0.2.51/24
# Free addresses an assignment may hand out: the readers live on at them.
e2e_addr r1 lan 192.0.2.50/24
e2e_addr r1 lan 192.0.2.52/24
e2e_host r4 lan 192.0.2.14/24
e2e_host r8 lan 192.0.2.18/24
# Two readers on one address.
e2e_host r5 lan 192.0.2.25/24
e2e_host r6 lan 192.0.2.25/24
# Two readers with one name on one address; the name is a formula to a
# spreadsheet, which the tab's Export CSV must write as text.
e2e_host t1 lan 192.0.2.26/24
e2e_host t2 lan 192.0.2.26/24
e2e_host r3 far 198.51.100.21/24
e2e_host pc lan 192.0.2.2/24
e2e_host pc far 198.51.100.2/24
# R7 lives behind a router: only a search range reaches it.
e2e_host router lan 192.0.2.1/24
e2e_host router behind 203.0.113.1/24
e2e_host r7 behind 203.0.113.41/24
e2e_run router sysctl -qw net.ipv4.ip_forward=1
ip -n "$(e2e_ns r7)" route add default via 203.0.113.1
ip -n "$(e2e_ns pc)" route add 203.0.113.0/24 via 192.0.2.1
# The limited broadcast goes out on lan: the readers there answer twice.
e2e_default_route pc lan

state="$E2E_TMP/state"
mkdir -p "$state"
for r in R1@192.0.2.11 R2@192.0.2.12 R5@192.0.2.51 R4@192.0.2.14 R3@198.51.100.21 \
    R8@192.0.2.18 X-B15@192.0.2.25 X-C01@192.0.2.25; do
    "$READERSIM" --save-default "$state/${r%@*}.block" --reader "$r/24" >/dev/null
done

e2e_sim r1 --reader R1@192.0.2.11/24 --reader R2@192.0.2.12/24 --reader R5@192.0.2.51/24 \
    --state-dir "$state"
e2e_sim r4 --reader R4@192.0.2.14/24 --ack-without-applying --state-dir "$state"
e2e_sim r3 --reader R3@198.51.100.21/24 --version-text ver_far_2.0 --state-dir "$state"
# R8 changes a reserved byte whenever it takes set output type.
e2e_sim r8 --reader R8@192.0.2.18/24 --state-dir "$state" --also-write 100=07 --fault-on 6
e2e_sim r5 --reader X-B15@192.0.2.25/24 --state-dir "$state"
e2e_sim r6 --reader X-C01@192.0.2.25/24 --state-dir "$state"
e2e_sim r7 --reader R7@203.0.113.41/24
e2e_sim t1 --reader =1+2@192.0.2.26/24
e2e_sim t2 --reader =1+2@192.0.2.26/24

mkdir -p "$E2E_TMP/config"
E2E_READERS="R1@192.0.2.11@ver_client1_1.1,R2@192.0.2.12@ver_client1_1.1,R3@198.51.100.21@ver_far_2.0,R4@192.0.2.14@ver_client1_1.1,R5@192.0.2.51@ver_client1_1.1,R8@192.0.2.18@ver_client1_1.1" \
    E2E_STATE="$state" E2E_SILENT=R4 E2E_MORE=R8 E2E_SHARED=X-B15,X-C01 E2E_TWIN='=1+2' \
    E2E_RANGE_READER=R7@203.0.113.41 XDG_CONFIG_HOME="$E2E_TMP/config" \
    e2e_run pc "$TAVRIN_E2E_SITE" "$@"

for f in "$E2E_TMP"/*-t1-readersim.log "$E2E_TMP"/*-t2-readersim.log; do
    if grep -E 'set [a-zA-Z ]+ \([0-9]+\)' "$f"; then
        e2e_fail "a reader of the twin address was sent a set command: $(cat "$f")"
    fi
done

echo "e2e: tavrin site tab: ok"
