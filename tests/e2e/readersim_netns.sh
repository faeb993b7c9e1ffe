#!/usr/bin/env bash
# scripts/readersim-netns run inside a namespace that stands for the user's
# machine, which already uses 192.0.2.0/24: the script takes the next free
# network, says which addresses it took, its readers answer a search from the
# machine, a network in use is refused, and stopping it removes what it made.
. "$(dirname "$0")/lib.sh"
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/readersim-netns"

e2e_net lan 192.0.2.0/24
e2e_host pc lan 192.0.2.1/24

# Asked for the network in use: a clear refusal, nothing made.
if out="$(e2e_run pc "$script" --net 192.0.2.0/24 2 2>&1)"; then
    e2e_fail "a network in use was taken: $out"
fi
e2e_expect "$out" "192.0.2.0/24 is in use on this machine" "refusal"
e2e_expect "$out" "192.0.2.1/24: address on lan" "refusal"
e2e_run pc ip link show rsim0 >/dev/null 2>&1 && e2e_fail "rsim0 was made for a refused network"

export READERSIM
e2e_start pc "readersim ready" "$script" 2
pid="$E2E_PID"
said="$(cat "$E2E_TMP"/*-pc-readersim-netns.log)"
e2e_expect "$said" "network 198.51.100.0/24: readers R01..R02 at 198.51.100.11 to 198.51.100.12;" \
    "start line"
e2e_expect "$said" "this host is 198.51.100.1 on rsim0" "start line"
e2e_expect "$(e2e_run pc ip -4 -o addr show rsim0)" "198.51.100.1/24" "rsim0"

out="$(e2e_run pc "$READERSIM" --search 198.51.100.255 --expect 2 --wait 1500)"
e2e_expect "$out" "R01 198.51.100.11" "search"
e2e_expect "$out" "R02 198.51.100.12" "search"

# Stopped as Ctrl-C stops it (the script and the simulator it waits for).
readersim_pid="$(ps -o pid= --ppid "$pid" | tr -d ' ')"
kill -TERM "$pid" $readersim_pid
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && e2e_fail "readersim-netns did not end"
e2e_run pc ip link show rsim0 >/dev/null 2>&1 && e2e_fail "rsim0 is left behind"
[ -e "/run/netns/readersim-$pid" ] && e2e_fail "namespace readersim-$pid is left behind"
e2e_log "ok"
