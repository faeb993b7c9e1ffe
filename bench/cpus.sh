# Sourced by the discovery benchmarks: where the tool and the simulated
# readers run. Real readers answer from hardware of their own; simulated on
# the same machine, they would share the tool's processors. On a machine with
# few processors the scheduler then tends to wake the readers on the
# processor of the tool that sent the search (and the tool on theirs), and
# one waits for the other while another processor is idle: on two processors
# the tool sat up to 3 ms behind the readers' burst, with the second one
# idle. So the readers get the last processor and the tool (with the bare
# client in the same program) the first. With one processor nothing is pinned.
#   BENCH_TOOL_CPU, BENCH_READERS_CPU: commands to put before each (arrays).
BENCH_TOOL_CPU=()
BENCH_READERS_CPU=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then
    BENCH_TOOL_CPU=(taskset -c 0)
    BENCH_READERS_CPU=(taskset -c "$(($(nproc) - 1))")
fi
