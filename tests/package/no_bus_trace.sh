#!/usr/bin/env bash
# With no D-Bus session bus (an X session over ssh), the calculator maps its
# window at once, writes nothing under HOME and leaves no process behind,
# although dbus-x11 is installed and libdbus could autolaunch a bus. Checked
# with a writable and an unwritable HOME; the same starts with autolaunch
# asked for explicitly (the program's behaviour before it avoided it) are
# measured beside them, to show what the check would catch.
#   no_bus_trace.sh PROGRAM
# Run it in a PID namespace of its own (scripts/fresh-check does): every other
# process found there after a start is one the start left behind. Needs root
# to install xvfb, x11-utils and dbus-x11 (lib.sh beside it).
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
ensure_packages xvfb x11-utils dbus-x11 >/dev/null || exit 1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)

# Processes of this namespace other than its first one and this script.
others() {
    local p comm
    for p in /proc/[0-9]*; do
        [ "${p#/proc/}" = 1 ] || [ "${p#/proc/}" = $$ ] || [ ! -r "$p/comm" ] && continue
        read -r comm <"$p/comm" 2>/dev/null || continue
        echo "${p#/proc/}:$comm"
    done
}

# start LABEL HOME [VAR=VALUE...]: starts the program on a new Xvfb, waits for
# its window, closes it; prints the milliseconds to the window and what it left.
start() {
    local label=$1 home=$2
    shift 2
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    local xvfb=$!
    local display
    read -r -t 20 display <"$work/display"
    rm -f "$work/display"
    local begin end
    begin=$(date +%s%N)
    env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" "$program" \
        >/dev/null 2>"$work/err" &
    local calc=$!
    for _ in $(seq 1000); do
        xwininfo -display ":$display" -root -tree 2>/dev/null | grep -q '"Калькулятор"' && break
        kill -0 "$calc" 2>/dev/null || break
        sleep 0.01
    done
    end=$(date +%s%N)
    kill "$calc" 2>/dev/null
    wait "$calc" 2>/dev/null
    # What the program started, looked at while the X session goes on, as the
    # user's does after the program ends (an autolaunched bus ends with the X
    # server, not before).
    sleep 0.5
    local left written=""
    others >"$work/others"  # in this shell: a pipeline's subshell would list itself
    left=$(grep -v "^$xvfb:" "$work/others" | tr '\n' ' ')
    [ "$home" != /nonexistent ] && written=$(find "$home" -mindepth 1 | tr '\n' ' ')
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    echo "$label: window after $(((end - begin) / 1000000)) ms; left running: ${left:-none}; written: ${written:-nothing}"
    echo "$label|$(((end - begin) / 1000000))" >>"$work/times"
    # A reference start may leave a bus behind: it is ended here, by the PIDs found.
    local entry
    for entry in $left; do kill "${entry%%:*}" 2>/dev/null; done
    [ -z "$left" ] && [ -z "$written" ]
}

for round in 1 2 3; do
    home=$work/home-$round
    mkdir -p "$home"
    start "no bus, HOME writable" "$home" || fail "round $round: a trace with a writable HOME"
    start "no bus, HOME unwritable" /nonexistent || fail "round $round: a trace with an unwritable HOME"
    rm -rf "$home" && mkdir -p "$home"
    start "reference, autolaunch asked for, HOME writable" "$home" DBUS_SESSION_BUS_ADDRESS=autolaunch:
    start "reference, autolaunch asked for, HOME unwritable" /nonexistent DBUS_SESSION_BUS_ADDRESS=autolaunch:
done
# The median of each kind of start.
cut -d '|' -f 1 "$work/times" | sort -u | while read -r label; do
    grep -F "$label|" "$work/times" | cut -d '|' -f 2 | sort -n | awk -v label="$label" \
        '{ t[NR] = $1 } END { printf "median %s: %d ms\n", label, t[int((NR + 1) / 2)] }'
done
rm -rf "$work"
[ "$failures" = 0 ] || exit 1
echo "no session bus: no trace"
