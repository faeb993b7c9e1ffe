#!/usr/bin/env bash
# The simulator benchmark through real interfaces: a thousand readers in one
# namespace, the benchmark client in another, both on one bridge. Needs root.
#   bench/readersim/namespace.sh BUILD_DIR [READERS] [ROUNDS]
set -euo pipefail
build="$(cd "${1:?usage: namespace.sh BUILD_DIR [READERS] [ROUNDS]}" && pwd)"
readers="${2:-1000}"
rounds="${3:-20}"
READERSIM="$build/readersim/readersim"
. "$(dirname "$0")/../../tests/e2e/lib.sh"

# 198.18.0.0/15 is set aside for benchmarks; it exists only inside these namespaces.
e2e_net bench 198.18.0.0/16
e2e_host pc bench 198.18.0.2/16
e2e_host readers bench 198.18.0.10/16
# Readers at consecutive addresses from 198.18.1.1 (x.y.z.0 and x.y.z.255 are
# ordinary host addresses in a /16).
batch="$E2E_TMP/addresses"
for i in $(seq 0 $((readers - 1))); do
    n=$((256 + 1 + i))
    echo "addr add 198.18.$((n / 256)).$((n % 256))/16 brd + dev bench"
done >"$batch"
ip -n "$(e2e_ns readers)" -batch "$batch"
e2e_sim readers --quiet --readers "$readers" --first 198.18.1.1/16
e2e_run pc "$build/bench/readersim/bench_readersim" "$readers" "$rounds" 198.18.255.255 198.18.1.1
