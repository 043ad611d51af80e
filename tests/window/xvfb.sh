# A private virtual X display for the window's scripts, sourced by them.
# shellcheck shell=bash
#
#   start_xvfb WIDTHxHEIGHT   starts Xvfb on a display number it picks itself
#                             and exports DISPLAY; stop_xvfb ends it by its PID.

xvfb_pid=

start_xvfb() {
    command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)" >&2; return 1; }
    local fifo_dir display_number
    fifo_dir=$(mktemp -d)
    mkfifo "$fifo_dir/display"
    # Xvfb picks a free display number and writes it to the given fd.
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$fifo_dir/display" 2>/dev/null &
    xvfb_pid=$!
    if ! read -r -t 20 display_number <"$fifo_dir/display"; then
        rm -rf "$fifo_dir"
        echo "Xvfb did not start" >&2
        return 1
    fi
    rm -rf "$fifo_dir"
    export DISPLAY=":$display_number"
}

stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
}
