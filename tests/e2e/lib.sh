# Shared harness of the end-to-end tests: builds small networks out of network
# namespaces, starts programs in them, and removes everything it made when the
# script ends, also on failure or interruption. Needs root and iproute2.
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_net lan 192.0.2.0/24              # a network: one bridge
#   e2e_host pc lan 192.0.2.2/24          # namespace "pc" with an interface "lan" on it
#   e2e_host r1 lan 192.0.2.11/24
#   e2e_addr r1 lan 192.0.2.12/24         # one more address on r1's interface
#   e2e_default_route pc lan              # 255.255.255.255 goes out on lan
#   e2e_sim r1 --reader R1@192.0.2.11/24 --reader R2@192.0.2.12/24
#   out=$(e2e_run pc "$READERSIM" --search "$(e2e_broadcast lan)")
#   e2e_expect "$out" "R1 192.0.2.11"
#
# Namespace names carry the script's process id ($$), so parallel runs never
# meet; E2E_PREFIX (default "e2e") starts them, to tell whose they are. Names of networks are at most 15 characters (they become interface
# names). READERSIM is the simulator program (the CMake helper sets it).
# Only addresses inside these namespaces are ever used: nothing leaves them.

set -euo pipefail

E2E_ID="${E2E_PREFIX:-e2e}$$"
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/${E2E_ID}.XXXXXX")"
E2E_SWITCH=""
E2E_NAMESPACES=()
E2E_PIDS=()
E2E_PEERS=0
declare -A E2E_NET_CIDR=()
READERSIM="${READERSIM:-readersim}"

e2e_log() { echo "e2e: $*" >&2; }

e2e_fail()
{
    echo "e2e: FAIL: $*" >&2
    exit 1
}

# Full name of a namespace of this run.
e2e_ns() { echo "${E2E_ID}-$1"; }

e2e_cleanup()
{
    local status=$?
    set +e
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    local ns
    for ns in "${E2E_NAMESPACES[@]}"; do
        ip netns delete "$ns" 2>/dev/null
    done
    if [ "$status" -ne 0 ] && compgen -G "$E2E_TMP/*.log" >/dev/null; then
        for f in "$E2E_TMP"/*.log; do
            echo "---- $(basename "$f")" >&2
            tail -n 40 "$f" >&2
        done
    fi
    rm -rf "$E2E_TMP"
    return "$status"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

# e2e_make_ns NAME: a namespace with loopback up (done once per name).
e2e_make_ns()
{
    local ns
    ns="$(e2e_ns "$1")"
    if [ -e "/run/netns/$ns" ]; then
        return 0
    fi
    ip netns add "$ns" || e2e_fail "cannot create namespace $ns (root needed)"
    E2E_NAMESPACES+=("$ns")
    ip -n "$ns" link set lo up
}

# e2e_net NET CIDR: a network, that is a bridge in the switch namespace.
e2e_net()
{
    local net="$1" cidr="$2"
    [ "${#net}" -le 15 ] || e2e_fail "network name $net is longer than 15 characters"
    if [ -z "$E2E_SWITCH" ]; then
        e2e_make_ns switch
        E2E_SWITCH="$(e2e_ns switch)"
    fi
    ip -n "$E2E_SWITCH" link add "br-${net:0:12}" type bridge
    ip -n "$E2E_SWITCH" link set "br-${net:0:12}" up
    E2E_NET_CIDR[$net]="$cidr"
}

# e2e_host NS NET ADDRESS/PREFIX: namespace NS (made if needed) with an
# interface named NET on network NET, holding ADDRESS with its broadcast address.
e2e_host()
{
    local name="$1" net="$2" addr="$3"
    [ -n "${E2E_NET_CIDR[$net]:-}" ] || e2e_fail "no network $net (call e2e_net first)"
    e2e_make_ns "$name"
    local ns peer
    ns="$(e2e_ns "$name")"
    E2E_PEERS=$((E2E_PEERS + 1))
    peer="p$E2E_PEERS"
    ip link add "$net" netns "$ns" type veth peer name "$peer" netns "$E2E_SWITCH"
    ip -n "$E2E_SWITCH" link set "$peer" master "br-${net:0:12}" up
    ip -n "$ns" addr add "$addr" brd + dev "$net"
    ip -n "$ns" link set "$net" up
}

# e2e_addr NS NET ADDRESS/PREFIX: one more address on NS's interface on NET
# (for example for a second emulated reader in the same namespace).
e2e_addr() { ip -n "$(e2e_ns "$1")" addr add "$3" brd + dev "$2"; }

# e2e_default_route NS NET: route everything else, 255.255.255.255 included,
# out of NS's interface on NET (a search to the limited broadcast address
# needs a route; it then reaches the hosts on that one network).
e2e_default_route() { ip -n "$(e2e_ns "$1")" route add default dev "$2"; }

# e2e_broadcast NET: the directed broadcast address of a network.
e2e_broadcast()
{
    local cidr="${E2E_NET_CIDR[$1]}" a b c d
    IFS=. read -r a b c d <<<"${cidr%/*}"
    local prefix="${cidr#*/}"
    local ip=$(((a << 24) | (b << 16) | (c << 8) | d))
    local host=$(((1 << (32 - prefix)) - 1))
    ip=$((ip | host))
    echo "$(((ip >> 24) & 255)).$(((ip >> 16) & 255)).$(((ip >> 8) & 255)).$((ip & 255))"
}

# e2e_run NS COMMAND...: runs a command inside namespace NS.
e2e_run()
{
    local ns
    ns="$(e2e_ns "$1")"
    shift
    ip netns exec "$ns" "$@"
}

# e2e_start NS READY COMMAND...: starts a program in NS in the background and
# returns once it printed a line starting with READY (its output goes on into
# $E2E_TMP/<n>.log). Sets E2E_PID, E2E_LOG (that log) and E2E_COPY (the copy
# into it, which ends once the program and its output have: wait for it
# before reading the whole log). Fails after 30 s without that line.
e2e_start()
{
    local name="$1" ready="$2"
    shift 2
    local n=${#E2E_PIDS[@]}
    local fifo="$E2E_TMP/$n.fifo" log="$E2E_TMP/$n-$name-$(basename "$1").log"
    mkfifo "$fifo"
    ip netns exec "$(e2e_ns "$name")" "$@" >"$fifo" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
    local fd line seen=0
    exec {fd}<"$fifo"
    while IFS= read -r -t 30 -u "$fd" line; do
        printf '%s\n' "$line" >>"$log"
        if [[ "$line" == "$ready"* ]]; then
            seen=1
            break
        fi
    done
    if [ "$seen" -ne 1 ]; then
        exec {fd}<&-
        e2e_fail "$* in $name did not get ready; it said: $(cat "$log")"
    fi
    # Keep draining its output so that it never blocks on a full pipe.
    cat <&"$fd" >>"$log" &
    E2E_COPY=$!
    E2E_LOG="$log"
    E2E_PIDS+=("$E2E_COPY")
    exec {fd}<&-
}

# e2e_sim NS ARGS...: starts readersim in NS and waits for its ready line.
e2e_sim() { e2e_start "$1" "readersim ready" "$READERSIM" "${@:2}"; }

# e2e_stop PID: stops one program this run started.
e2e_stop()
{
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# e2e_expect TEXT NEEDLE [WHAT]: fails unless TEXT contains NEEDLE.
e2e_expect()
{
    case "$1" in
    *"$2"*) ;;
    *) e2e_fail "${3:-output} lacks \"$2\"; it is:
$1" ;;
    esac
}

# e2e_expect_not TEXT NEEDLE [WHAT]: fails when TEXT contains NEEDLE.
e2e_expect_not()
{
    case "$1" in
    *"$2"*) e2e_fail "${3:-output} has \"$2\" where it should not; it is:
$1" ;;
    *) ;;
    esac
}
