#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own.
#
# Window tests depend on keyboard focus. When several test processes share one display (ctest
# runs them in parallel), one process's new window takes the focus from another's, and a test
# that waits for focus, types or checks focus loss fails at random. Each process therefore gets
# its own Xvfb; Xvfb picks a free display number itself (-displayfd), so parallel starts never
# race for one.
set -u

display_file="$(mktemp)"
# Xvfb gets five seconds to end on SIGTERM, then it is killed: a server that stalls on its way
# out must not hold the test past its result.
cleanup()
{
    if [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null; then
        for _ in $(seq 1 100); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "own-display.sh: Xvfb did not end on SIGTERM, killing it" >&2
            kill -9 "$xvfb_pid" 2>/dev/null
        fi
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -f "$display_file"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!

for _ in $(seq 1 200); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "own-display.sh: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done

display_number="$(tr -d '[:space:]' <"$display_file")"
[ -n "$display_number" ] || { echo "own-display.sh: Xvfb gave no display number" >&2; exit 1; }

DISPLAY=":$display_number" "$@"
