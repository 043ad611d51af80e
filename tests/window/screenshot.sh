#!/usr/bin/env bash
# Starts the calculator on a virtual X display, saves a picture of the whole
# screen, so anyone can look at the window without a desktop, checks that the
# window lies wholly on the screen, then closes the window and checks that the
# program ends with status 0.
#   screenshot.sh [-s WIDTHxHEIGHT] [-w] [-e NAME=VALUE]... [-r REQUIRED_FILE]... PROGRAM OUTPUT.png
# -s sets the screen (default 1024x768), -w runs a window manager (openbox),
# whose frame must then lie on the screen too, -e sets the program's
# environment (a scale factor, a theme); a missing required file (a theme
# plugin) skips the test with status 77.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

size=1024x768
settings=()
manager=
while getopts s:we:r: option; do
    case $option in
    s) size=$OPTARG ;;
    w) manager=openbox ;;
    e) settings+=("$OPTARG") ;;
    r) [ -e "$OPTARG" ] || { echo "screenshot: not installed: $OPTARG" >&2; exit 77; } ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
program=$1
output=$2

for tool in xwininfo import python3 $manager; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is not installed" >&2; exit 1; }
done

calc_pid=
manager_pid=
manager_home=
cleanup() {
    [ -n "$calc_pid" ] && kill "$calc_pid" 2>/dev/null || true
    [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null || true
    [ -n "$manager_home" ] && rm -rf "$manager_home"
    stop_xvfb
}
trap cleanup EXIT
start_xvfb "$size"
if [ -n "$manager" ]; then
    # Its settings and state in a folder of this run.
    manager_home=$(mktemp -d)
    HOME=$manager_home XDG_CONFIG_HOME=$manager_home "$manager" >/dev/null 2>&1 &
    manager_pid=$!
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi

env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 \
    "${settings[@]}" "$program" &
calc_pid=$!

# Wait until the window is mapped, then a little for its first paint. (The
# tree is read whole first: grep -q would end the pipe early.)
mapped() {
    local tree
    tree=$(xwininfo -root -tree 2>/dev/null) || return 1
    grep -q '"Калькулятор"' <<<"$tree"
}
for _ in $(seq 100); do
    if mapped; then break; fi
    if ! kill -0 "$calc_pid" 2>/dev/null; then
        status=0
        wait "$calc_pid" || status=$?
        calc_pid=
        echo "screenshot: $program exited early with status $status (its errors are above)" >&2
        xvfb_report
        exit 1
    fi
    sleep 0.1
done
if ! mapped; then
    echo "screenshot: no window appeared in 10 s; the windows on $DISPLAY:" >&2
    xwininfo -root -tree 2>&1 | head -n 20 >&2
    xvfb_report
    exit 1
fi
sleep 1
import -window root "$output"

# The window itself, for the log: position and size on the screen, which
# must hold all of it, the window manager's frame included: the outermost
# window below the root that holds it.
info=$(xwininfo -name "Калькулятор")
grep -E 'Absolute|Width|Height' <<<"$info"
window_id=$(sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
root_id=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
outer=$window_id
while parent=$(xwininfo -tree -id "$outer" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
    [ -n "$parent" ] && [ "$parent" != "$root_id" ]; do
    outer=$parent
done
outer_info=$(xwininfo -id "$outer")
field() { sed -n "s/.*$1: *\([-0-9]*\).*/\1/p" <<<"$outer_info" | head -n1; }
x=$(field 'Absolute upper-left X') y=$(field 'Absolute upper-left Y')
width=$(field Width) height=$(field Height)
border=$(field 'Border width')
echo "screenshot: outer frame $x,$y ${width}x$height, border $border"
if ((x - border < 0 || y - border < 0 || x + width + border > ${size%x*} || y + height + border > ${size#*x})); then
    echo "screenshot: the window ($x,$y ${width}x$height) is not wholly on the $size screen" >&2
    exit 1
fi
echo "screenshot: $output"

# Closing the window, as its close button does, ends the program with status 0.
python3 "$(dirname "$0")/close_window.py" "$window_id"
status=0
wait "$calc_pid" || status=$?
calc_pid=
if [ "$status" -ne 0 ]; then
    echo "screenshot: the program exited with status $status after its window was closed" >&2
    exit 1
fi
echo "screenshot: closed, exit status 0"
