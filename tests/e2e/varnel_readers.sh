#!/usr/bin/env bash
# varnel's dialog in one namespace, three simulated readers in namespaces of
# their own on the same network: search, list order, reading and writing every
# group. VARNEL_E2E_READERS is the driver program.
. "$(dirname "$0")/lib.sh"

e2e_net lan 192.0.2.0/24
e2e_host pc lan 192.0.2.2/24
# The search goes to 255.255.255.255: it leaves through the network's interface.
ip -n "$(e2e_ns pc)" route add default dev lan
e2e_host r1 lan 192.0.2.11/24
e2e_host r2 lan 192.0.2.12/24
e2e_host r3 lan 192.0.2.13/24

state="$E2E_TMP/state"
mkdir -p "$state"
# Search replies 0, 1.5 and 3 s late, so that the order of the list is known
# however slowly a loaded machine runs the three simulators.
e2e_sim r1 --reader R1@192.0.2.11/24 --state-dir "$state"
e2e_sim r2 --reader R2@192.0.2.12/24 --state-dir "$state" --delay 1500 --fault-on 2
e2e_sim r3 --reader R3@192.0.2.13/24 --state-dir "$state" --delay 3000 --fault-on 2 --old-version

e2e_run pc env READERS_STATE="$state" "$VARNEL_E2E_READERS" ||
    e2e_fail "the dialog against the simulated readers"
echo "e2e: varnel against readers: ok"
