#!/usr/bin/env bash
# What a screen reader says while the calculator is used: a manual probe, not
# part of ctest.
#
# Starts, all private to this run and all ended by their PIDs at the end: a
# D-Bus session bus (the AT-SPI bus is started on demand inside it), Xvfb on a
# free display, Orca with its debug log and no speech server to talk to
# (speech switched off would drop some utterances unlogged), and basecalc with
# Qt's AT-SPI bridge switched on. It then plays the steps given on the
# command line with xdotool and, once Orca has ended, prints under each step
# what Orca said after it ("SPEECH OUTPUT" in its debug log). Orca logs every
# utterance before it would hand it to a synthesizer, so neither a
# synthesizer nor a sound card is needed. Orca refuses to start beside
# another Orca of the same user, so run one probe at a time.
#
#   bench/a11y/orca_probe.sh [-b BINARY] STEP...
#
# A STEP is one of
#   click NAME   click the control with that object name (c0..c9, cA..cF, ct,
#                zn, ccc, Button1, sl, vch, umn, del, ok; red, isss, konss)
#   key KEYSYM   press a key in the window (Tab, space, 5, asterisk...)
#   wait SECONDS
# e.g. 0 * 5 = and = again (the same result twice), with the mouse, and then
# with the keyboard, the focus on "=" and Space pressed on it:
#   bench/a11y/orca_probe.sh click c0 click umn click c5 click ok click ok
#   bench/a11y/orca_probe.sh click c0 click umn click c5 click ok key space key space
#
# -b picks the program (default: build/bin/basecalc of this tree);
# ORCA_PROBE_SETTLE sets the seconds to wait after each step (default 2).
# Orca and the program run in ru_RU.UTF-8, the window's own language
# (ORCA_PROBE_LOCALE picks another).
# The base lists as a keyboard user meets them, opened and stepped through:
#   bench/a11y/orca_probe.sh click isss key Escape key Down key Up key Home \
#       key End key alt+Down key Up key Return
# Orca's whole debug log and the program's output stay in the run's
# directory under /tmp, named at the end. When run as root it installs what
# it lacks from Debian's packages first.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
binary=$root/build/bin/basecalc
while getopts b: opt; do
    case $opt in
    b) binary=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ -x $binary ]] || { echo "no program at $binary (build it, or give -b)" >&2; exit 2; }

# The window's place on the screen and its controls' client rectangles
# (x y width height), from the window's layout table: layout-rects is built
# beside the program.
rects=$(dirname "$binary")/layout-rects
[[ -x $rects ]] || { echo "no layout-rects beside $binary (build the bench targets)" >&2; exit 2; }
declare -A button=()
while read -r name x y w h; do
    if [[ $name == window ]]; then
        window_x=$x window_y=$y
    else
        button[$name]="$x $y $w $h"
    fi
done < <("$rects")
readonly window_x window_y

if [[ -z ${ORCA_PROBE_INNER:-} ]]; then
    if [[ $(id -u) == 0 ]]; then
        source "$root/scripts/lib.sh"
        ensure_packages orca at-spi2-core dbus-daemon xvfb xdotool
    fi
    # A bus of our own: the AT-SPI bus and registry it starts end with it.
    export ORCA_PROBE_INNER=1
    exec dbus-run-session -- "$0" -b "$binary" "$@"
fi

run=$(mktemp -d /tmp/orca_probe.XXXXXX)
pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || continue
        # Orca may not finish on SIGTERM alone.
        for ((t = 0; t < 30; t++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

# Settings of this run only: Orca's preferences, a runtime directory, the
# locale, and no desktop session to inherit from.
export LANG=${ORCA_PROBE_LOCALE:-ru_RU.UTF-8} LC_ALL=${ORCA_PROBE_LOCALE:-ru_RU.UTF-8}
unset LANGUAGE
export HOME=$run/home XDG_CONFIG_HOME=$run/home/.config XDG_DATA_HOME=$run/home/.local/share
export XDG_RUNTIME_DIR=$run/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset SESSION_MANAGER

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$run/display" >"$run/xvfb.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 50; i++)); do
    [[ -s $run/display ]] && break
    sleep 0.1
done
display=:$(head -n1 "$run/display")
[[ $display != : ]] || { echo "Xvfb did not start" >&2; cat "$run/xvfb.log" >&2; exit 1; }
export DISPLAY=$display
for ((i = 0; i < 50; i++)); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done

# Switch accessibility on for everyone on this bus, as a desktop does when a
# screen reader is enabled: Qt then loads its AT-SPI bridge.
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Not --replace: that kills every Orca of this user, not only ours.
orca_args=(--user-prefs "$run/orca-prefs" --debug-file "$run/orca.debug")
mkdir -p "$run/orca-prefs"
SPEECHD_ADDRESS=unix_socket:$run/no-speechd orca "${orca_args[@]}" >"$run/orca.log" 2>&1 &
pids+=($!)
orca=$!
# The log is buffered, so its start-up line may come late: wait at most 8 s.
for ((i = 0; i < 80; i++)); do
    grep -q "Startup complete" "$run/orca.debug" 2>/dev/null && break
    sleep 0.1
done
sleep 1

# Qt's xcb platform; the window is placed where it asks to be (no window
# manager), so its client origin is window_x, window_y.
QT_QPA_PLATFORM=xcb "$binary" >"$run/basecalc.log" 2>&1 &
pids+=($!)
app=$!
wid=
for ((i = 0; i < 100; i++)); do
    wid=$(xdotool search --sync --onlyvisible --pid "$app" --name . 2>/dev/null | head -n1) && [[ -n $wid ]] && break
    sleep 0.1
done
[[ -n $wid ]] || { echo "the window did not appear" >&2; cat "$run/basecalc.log" >&2; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 2

# Orca writes its debug log through a buffer, so what it said is read once
# it has ended, and each utterance is put under the step it followed by its
# time stamp.
steps=("start-up")
times=("00:00:00.000000")
step() {
    steps+=("$1")
    times+=("$(date +%H:%M:%S.%6N)")
}

while (($#)); do
    case $1 in
    click)
        read -r x y w h <<<"${button[$2]:?no button $2}"
        step "click $2"
        # No --sync: xdotool waits forever when the pointer is already there.
        xdotool mousemove $((window_x + x + w / 2)) $((window_y + y + h / 2))
        sleep 0.2
        xdotool click 1
        shift 2 ;;
    key)
        step "key $2"
        xdotool key --window "$wid" --clearmodifiers "$2" 2>/dev/null || xdotool key "$2"
        shift 2 ;;
    wait) sleep "$2"; shift 2 ;;
    *) echo "unknown step $1" >&2; exit 2 ;;
    esac
    sleep "${ORCA_PROBE_SETTLE:-2}"
done
sleep 1
step "end"

# Orca handles SIGTERM when it next runs Python code: a key press through
# the AT-SPI registry wakes it, and it then shuts down and flushes its log.
kill -TERM "$orca" 2>/dev/null || true
xdotool key shift 2>/dev/null || true
for ((i = 0; i < 50; i++)); do
    kill -0 "$orca" 2>/dev/null || break
    sleep 0.1
done

times+=("99:99:99.999999")
grep -a "SPEECH OUTPUT" "$run/orca.debug" |
    sed -e "s/ - SPEECH OUTPUT: / /" -e "s/ voice=[^{]*//" -e "s/{.*}$//" >"$run/spoken"
for ((i = 0; i < ${#steps[@]}; i++)); do
    printf '== %s\n' "${steps[i]}"
    awk -v from="${times[i]}" -v to="${times[i + 1]}" \
        '$1 >= from && $1 < to { $1 = ""; print "  " $0 }' "$run/spoken"
done
echo "Orca's debug log: $run/orca.debug; the program's output: $run/basecalc.log"
