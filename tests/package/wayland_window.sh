#!/usr/bin/env bash
# The calculator under a headless Weston with QT_QPA_PLATFORM=wayland: it
# starts as a Wayland client (no X, no fallback) and maps its window, that is
# it acknowledges the compositor's first configure of its toplevel
# "Калькулятор" and then commits a buffer to that surface.
#   wayland_window.sh PROGRAM
# Run it in a PID namespace of its own (scripts/check-package does), so that
# Weston's helper clients go with it.
set -uo pipefail
program=$1
work=$(mktemp -d)
weston_pid=
calc_pid=
cleanup() {
    [ -n "$calc_pid" ] && kill "$calc_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
weston --backend=headless-backend.so --socket=basecalc-check --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/basecalc-check" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/basecalc-check" ] || { echo "weston did not start:"; tail -n 5 "$work/weston.log"; exit 1; }

# WAYLAND_DEBUG makes the client print every request it sends ("->") and
# every event it gets.
env -u DISPLAY WAYLAND_DISPLAY=basecalc-check QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" \
    >"$work/client.log" 2>&1 &
calc_pid=$!
mapped=0
for _ in $(seq 200); do
    if awk '
        /-> xdg_toplevel@[0-9]+\.set_title\("Калькулятор"\)/ { titled = 1 }
        titled && /-> xdg_surface@[0-9]+\.ack_configure\(/ { acked = 1 }
        acked && /-> wl_surface@[0-9]+\.attach\(wl_buffer@/ { attached = 1 }
        attached && /-> wl_surface@[0-9]+\.commit\(\)/ { found = 1; exit }
        END { exit !found }' "$work/client.log"; then
        mapped=1
        break
    fi
    kill -0 "$calc_pid" 2>/dev/null || break
    sleep 0.05
done
if [ "$mapped" != 1 ]; then
    echo "no mapped window under Weston:"
    grep -v '^\[' "$work/client.log" | head -n 5
    grep -E 'set_title|configure|attach' "$work/client.log" | head -n 5
    exit 1
fi
echo "wayland: the window is mapped under a headless Weston"
