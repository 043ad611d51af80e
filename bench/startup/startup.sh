#!/usr/bin/env bash
# Start-up benchmark: how long basecalc takes from process start to its window
# being mapped, and its peak resident memory, against startup_floor, a bare
# Qt 6 Widgets window with the same controls (the floor for this toolkit).
#
#   bench/startup/startup.sh [-n RUNS] [-w WARMUPS] [-s SETTLE_MS] [-b BUILD_DIR] [PROGRAM [FLOOR]]
#
# Defaults: 20 runs after 2 warm-ups, 300 ms settle time, build dir "build",
# PROGRAM build/bin/basecalc, FLOOR build/bin/startup_floor. Build first
# (scripts/test or cmake --build build).
#
# Method: the script starts its own Xvfb (on a display number the server picks
# itself, -displayfd; no window manager) and kills only that server at the end.
# Every start goes through startup_probe, a small X client built beside the
# floor: it subscribes to the root window's SubstructureNotify events, reads
# the monotonic clock, forks and execs the program, and stops the clock at the
# X server's MapNotify of the program's first top-level window. No polling, so
# the figure is what the server saw, to a fraction of a millisecond. After the
# settle time (so that the first paint counts towards memory) the probe closes
# the window with WM_DELETE_WINDOW, as a window manager would (SIGTERM by PID
# if the program does not exit), and reads the peak resident set size from
# wait4(), the number GNU time -v reports as "Maximum resident set size".
#
# The runs are interleaved, program and floor alternating which goes first,
# so that a change of machine load hits both alike. Printed: median, min and
# max of both figures for each program, the ratio of the medians (start-up)
# and the difference of the medians (memory).
set -euo pipefail

runs=20 warmups=2 settle=300 build=build
while getopts 'n:w:s:b:h' option; do
    case $option in
    n) runs=$OPTARG ;;
    w) warmups=$OPTARG ;;
    s) settle=$OPTARG ;;
    b) build=$OPTARG ;;
    *) sed -n '2,10p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
program=$(realpath "${1:-$build/bin/basecalc}")
floor=$(realpath "${2:-$build/bin/startup_floor}")
probe=$(realpath "$build/bin/startup_probe")
for file in "$program" "$floor" "$probe"; do
    [ -x "$file" ] || { echo "not built: $file" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }

# The same environment for both programs: the X display, a private runtime
# directory, no platform or style overrides from the caller.
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI

# start NAME PATH: one measured start, appended to $work/NAME.
start() {
    local line
    if ! line=$("$probe" --settle "$settle" "$2" 2>>"$work/stderr"); then
        echo "failed: $2 ($line)" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    echo "$line" >>"$work/$1"
}

echo "display $DISPLAY, $warmups warm-ups, $runs runs each, settle ${settle} ms"
for _ in $(seq "$warmups"); do
    start warmup "$floor"
    start warmup "$program"
done
for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then
        start floor "$floor"
        start program "$program"
    else
        start program "$program"
        start floor "$floor"
    fi
done

# stats NAME FIELD: "median min max" of one field over NAME's runs.
stats() {
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$work/$1" | sort -g |
        awk '{ v[NR] = $1 } END {
                 m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                 print m, v[1], v[NR] }'
}
read -r pm pmin pmax < <(stats program map_ms)
read -r fm fmin fmax < <(stats floor map_ms)
read -r pr prmin prmax < <(stats program maxrss_kib)
read -r fr frmin frmax < <(stats floor maxrss_kib)

awk -v pm="$pm" -v pmin="$pmin" -v pmax="$pmax" -v fm="$fm" -v fmin="$fmin" -v fmax="$fmax" \
    -v pr="$pr" -v prmin="$prmin" -v prmax="$prmax" -v fr="$fr" -v frmin="$frmin" -v frmax="$frmax" \
    -v pname="$(basename "$program")" -v fname="$(basename "$floor")" 'BEGIN {
    printf "%-14s %28s   %30s\n", "", "start-up to map, ms", "peak RSS, MiB"
    printf "%-14s %8s %8s %8s   %9s %9s %9s\n", "", "median", "min", "max", "median", "min", "max"
    printf "%-14s %8.1f %8.1f %8.1f   %9.2f %9.2f %9.2f\n", pname, pm, pmin, pmax, pr/1024, prmin/1024, prmax/1024
    printf "%-14s %8.1f %8.1f %8.1f   %9.2f %9.2f %9.2f\n", fname, fm, fmin, fmax, fr/1024, frmin/1024, frmax/1024
    printf "start-up ratio %s/%s: %.3f (goal <= 1.10)\n", pname, fname, pm / fm
    printf "memory: %s is %+.2f MiB against %s (ratio %.3f; goal <= +2 MiB)\n", pname, (pr - fr) / 1024, fname, pr / fr
}'
