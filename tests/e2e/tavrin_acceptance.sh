#!/usr/bin/env bash
# tavrin's Site tab in acceptance mode end to end: readers in namespaces of
# their own are listed by a refresh, then report card reads to the window's
# port from their own addresses; one reader stays silent, one sender is no
# reader. The driver checks the table, the count line and the filter. With
# --screenshot FILE it also takes the README's picture.
. "$(dirname "$0")/lib.sh"

e2e_net lan 192.0.2.0/24
e2e_host pc lan 192.0.2.2/24
e2e_default_route pc lan
e2e_host gates lan 192.0.2.11/24
names=(Gate-North Gate-South Car-Park-In Car-Park-Out Loading-Bay Staff-Door Canteen Server-Room)
gates=()
for i in "${!names[@]}"; do
    address="192.0.2.$((11 + i))"
    [ "$i" -gt 0 ] && e2e_addr gates lan "$address/24"
    gates+=(--reader "${names[$i]}@$address/24")
done
e2e_sim gates "${gates[@]}"
# A device that reports but is no reader of the list.
e2e_host visitor lan 192.0.2.77/24

# E2E_XVFB=1: the window on a virtual X display (for the screenshot).
wrap=()
[ -n "${E2E_XVFB:-}" ] && wrap=(xvfb-run -a -s "-screen 0 1280x800x24")
mkdir -p "$E2E_TMP/config"
XDG_CONFIG_HOME="$E2E_TMP/config" e2e_start pc "acceptance listening" \
    "${wrap[@]}" "$TAVRIN_E2E_ACCEPTANCE" --port 8080 --readers 8 --reported 6 --unknown 1 "$@"
driver=$E2E_PID

# Six of the eight gates report (two of them twice); the last two stay silent.
e2e_run gates "$READERSIM" --quiet --report 192.0.2.2:8080 --from 192.0.2.11 --senders 4 \
    --count 2 --rate 20 --card 04410001 >/dev/null
e2e_run gates "$READERSIM" --quiet --report 192.0.2.2:8080 --from 192.0.2.15 --senders 2 \
    --card 04410100 >/dev/null
e2e_run visitor "$READERSIM" --quiet --report 192.0.2.2:8080 --sn VISITOR-7 \
    --card 09990001 >/dev/null

status=0
wait "$driver" || status=$?
[ "$status" = 0 ] || e2e_fail "the driver ended with $status"
echo "e2e: tavrin acceptance: ok"
