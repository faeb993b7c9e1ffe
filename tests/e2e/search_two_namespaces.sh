#!/usr/bin/env bash
# Readers in two namespaces on one network, and one more on another network;
# a third namespace on both networks searches each network by its broadcast
# address and reads one reader's parameters by unicast.
. "$(dirname "$0")/lib.sh"

e2e_net lan 192.0.2.0/24
e2e_net far 198.51.100.0/24
e2e_host r1 lan 192.0.2.11/24
e2e_host r2 lan 192.0.2.12/24
e2e_addr r2 lan 192.0.2.13/24
e2e_host r3 far 198.51.100.21/24
e2e_host pc lan 192.0.2.2/24
e2e_host pc far 198.51.100.2/24

e2e_sim r1 --reader R1@192.0.2.11/24
e2e_sim r2 --reader R2@192.0.2.12/24 --reader R3@192.0.2.13/24
e2e_sim r3 --reader R4@198.51.100.21/24

# Waiting a while after the third reply shows that no fourth one comes (and
# gives a loaded machine time for the first).
out="$(e2e_run pc "$READERSIM" --search "$(e2e_broadcast lan)" --expect 4 --wait 4000)"
e2e_expect "$out" "R1 192.0.2.11 (reply from 192.0.2.11:24582)" "search on lan"
e2e_expect "$out" "R2 192.0.2.12 (reply from 192.0.2.12:24582)" "search on lan"
e2e_expect "$out" "R3 192.0.2.13 (reply from 192.0.2.13:24582)" "search on lan"
e2e_expect "$out" "3 reader(s) answered" "search on lan"
e2e_expect_not "$out" "R4" "search on lan"

out="$(e2e_run pc "$READERSIM" --search "$(e2e_broadcast far)" --expect 2 --wait 4000)"
e2e_expect "$out" "R4 198.51.100.21 (reply from 198.51.100.21:24582)" "search on far"
e2e_expect "$out" "1 reader(s) answered" "search on far"

# The limited broadcast address follows the default route: lan only.
e2e_default_route pc lan
out="$(e2e_run pc "$READERSIM" --search 255.255.255.255 --expect 4 --wait 4000)"
e2e_expect "$out" "3 reader(s) answered" "search to 255.255.255.255"
e2e_expect_not "$out" "R4" "search to 255.255.255.255"

out="$(e2e_run pc "$READERSIM" --get 192.0.2.13 --wait 3000)"
e2e_expect "$out" "version: ver_client1_1.1" "get"
e2e_expect "$out" "address 192.0.2.13 netmask 255.255.255.0 gateway 192.0.2.1" "get"

echo "e2e: search over two namespaces: ok"
