# A private virtual X display for the window's scripts, sourced by them.
# shellcheck shell=bash
#
#   start_xvfb WIDTHxHEIGHT   starts Xvfb on a display number it picks itself
#                             and exports DISPLAY; stop_xvfb ends it by its PID.
#   xvfb_report               prints, for a failing test, whether that Xvfb
#                             still runs and the end of what it wrote.

xvfb_pid=
xvfb_log=

start_xvfb() {
    command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)" >&2; return 1; }
    local fifo_dir display_number
    fifo_dir=$(mktemp -d)
    xvfb_log=$(mktemp)
    mkfifo "$fifo_dir/display"
    # Xvfb picks a free display number and writes it to the given fd once it
    # accepts connections. -noreset: by default the server resets when its
    # last client leaves, and a client that connects meanwhile (the program,
    # while a probe such as xwininfo has just left) is refused: "could not
    # connect to display".
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$fifo_dir/display" 2>"$xvfb_log" &
    xvfb_pid=$!
    # A loaded machine may take many seconds to start it.
    if ! read -r -t 60 display_number <"$fifo_dir/display"; then
        rm -rf "$fifo_dir"
        echo "Xvfb did not start within 60 s" >&2
        xvfb_report
        return 1
    fi
    rm -rf "$fifo_dir"
    export DISPLAY=":$display_number"
}

xvfb_report() {
    [ -n "$xvfb_pid" ] || return 0
    if kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "Xvfb (PID $xvfb_pid, DISPLAY ${DISPLAY:-unset}) is running; its log:" >&2
    else
        echo "Xvfb (PID $xvfb_pid, DISPLAY ${DISPLAY:-unset}) has exited; its log:" >&2
    fi
    # Less its two lines for each display number it found taken.
    { grep -v '^_XSERVTrans' "$xvfb_log" || true; } 2>/dev/null | tail -n 20 | sed 's/^/    /' >&2
    if [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null; then
        local reached
        if reached=$(xdpyinfo 2>&1 >/dev/null); then
            echo "xdpyinfo reaches $DISPLAY" >&2
        else
            echo "xdpyinfo cannot reach $DISPLAY: $reached" >&2
        fi
    fi
}

stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
    if [ -n "$xvfb_log" ]; then
        rm -f "$xvfb_log"
        xvfb_log=
    fi
}
