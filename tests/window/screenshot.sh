#!/usr/bin/env bash
# Starts the calculator on a virtual X display, saves a picture of the whole
# screen, so anyone can look at the window without a desktop, then closes the
# window and checks that the program ends with status 0.
#   screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail
program=$1
output=$2

for tool in Xvfb xwininfo import python3; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is not installed" >&2; exit 1; }
done

xvfb_pid=
calc_pid=
cleanup() {
    [ -n "$calc_pid" ] && kill "$calc_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the given fd.
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo_dir/display" &
xvfb_pid=$!
read -r -t 20 display_number <"$fifo_dir/display"
rm -rf "$fifo_dir"
export DISPLAY=":$display_number"

env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb "$program" &
calc_pid=$!

# Wait until the window is mapped, then a little for its first paint.
for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Калькулятор"'; then break; fi
    kill -0 "$calc_pid" 2>/dev/null || { echo "screenshot: $program exited early" >&2; exit 1; }
    sleep 0.1
done
xwininfo -root -tree | grep -q '"Калькулятор"' || { echo "screenshot: no window appeared" >&2; exit 1; }
sleep 1
import -window root "$output"

# The window itself, for the log: position and size on the screen.
info=$(xwininfo -name "Калькулятор")
grep -E 'Absolute|Width|Height' <<<"$info"
window_id=$(sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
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
