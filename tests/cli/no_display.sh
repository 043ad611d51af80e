#!/usr/bin/env bash
# The program's command line with no display to reach: DISPLAY, WAYLAND_DISPLAY
# and QT_QPA_PLATFORM unset. Help, version, misuse and conversions answer
# without a window and without the toolkit; the window alone says that it
# needs a display; the toolkit's own options still reach the window.
#   no_display.sh PROGRAM
# The decimal comma comes from the German locale (Debian package locales-all).
set -uo pipefail
program=$1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

source "$(dirname "${BASH_SOURCE[0]}")/../support/scratch.sh"

# check NAME STATUS STDOUT STDERR [LOCALE] -- ARG... : runs the program with
# the arguments, standard input from $work/in, and compares all three results.
check() {
    local name=$1 status=$2 out=$3 err=$4 locale=$5
    shift 6
    local actual=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL="$locale" "$program" "$@" \
        <"$work/in" >"$work/out" 2>"$work/err" || actual=$?
    [ "$actual" = "$status" ] || fail "$name: exit status $actual, expected $status"
    [ "$(cat "$work/out")" = "$out" ] || fail "$name: standard output $(od -c "$work/out" | head -3)"
    [ "$(cat "$work/err")" = "$err" ] || fail "$name: standard error: $(cat "$work/err")"
}

: >"$work/in"
version=$(dpkg-parsechangelog -l "$(dirname "$0")/../../debian/changelog" -S Version)
check version 0 "basecalc $version" "" C -- --version
check misuse 2 "" "basecalc: unknown option '--bogus'; see 'basecalc --help'" C -- --bogus
check bad_base 2 "" \
    "basecalc: invalid value '12' for --from (2, 8, 10, 16, bin, oct, dec or hex); see 'basecalc --help'" C -- \
    --from 12 1
check a_number_alone 0 "12" "" C -- 12

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help >"$work/help" 2>"$work/err"
status=$?
[ "$status" = 0 ] && head -n 1 "$work/help" | grep -q '^Usage: basecalc' && [ ! -s "$work/err" ] ||
    fail "--help: status $status, $(head -n 1 "$work/help")"

# Conversions under a locale with ".".
check tenth 0 "0.0(0011)" "" C.UTF-8 -- --from 10 --to 2 0.1
check hex 0 "255" "" C.UTF-8 -- --from 16 --to 10 FF
check binary_fraction 0 "5.8" "" C.UTF-8 -- --from 2 --to 16 101.1
check decimal_comma 1 "" "basecalc: '1,5' is not a number in base 10: ',' at position 2" C.UTF-8 -- \
    --from 10 --to 2 1,5

# A filter: one number per line, CR LF line ends, an error in the middle that
# leaves its line empty.
printf '7\r\n1x\r\n10\n' >"$work/in"
check filter 1 $'111\n\n1010' "basecalc: '1x' is not a number in base 10: 'x' at position 2" C.UTF-8 -- --to 2
: >"$work/in"

# The locale's separator: a decimal comma, read beside "." and written as
# "."; --as-window reads and writes it as the window does.
if [ "$(LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)" = , ]; then
    check comma 0 $'2.5\n0.1000000000000000055511151231257827021181583404541015625' "" de_DE.UTF-8 -- \
        --from 2 --to 10 10,1 0,0001100110011001100110011001100110011001100110011001101
    check comma_and_point 0 $'2.8\n2.8' "" de_DE.UTF-8 -- --to 16 2,5 2.5
    check comma_as_window 0 $'2,5\n0,1' "" de_DE.UTF-8 -- \
        --as-window --from 2 --to 10 10,1 0,0001100110011001100110011001100110011001100110011001101
    check comma_as_window_refuses_point 1 "" "basecalc: '2.5' is not a valid floating point value." de_DE.UTF-8 -- \
        --as-window --to 16 2.5
else
    fail "the locale de_DE.UTF-8 is not installed (Debian package locales-all)"
fi

# The window alone, with no display to reach: one line that says so, not the
# toolkit's abort.
check window_without_display 1 "" \
    "basecalc: the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set; 'basecalc --help' shows the command line" \
    C.UTF-8 --
check window_without_display_after_a_style 1 "" \
    "basecalc: the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set; 'basecalc --help' shows the command line" \
    C.UTF-8 -- -style fusion

# The command line loads no library of the toolkit.
LD_DEBUG=libs env -u DISPLAY "$program" --from 16 --to 10 FF 2>"$work/libs" >/dev/null
grep -q 'calling init' "$work/libs" || fail "LD_DEBUG=libs shows no library loaded: $(head -n 2 "$work/libs")"
grep -qi 'libQt' "$work/libs" && fail "the command line loads the toolkit: $(grep -i -m 1 'libQt' "$work/libs")"

# The toolkit's options reach the window: an unknown platform is the toolkit's
# own failure, and the offscreen one starts the window.
# (The toolkit aborts; the shell's note of that is not wanted.)
{ (env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -platform no-such-platform >/dev/null 2>"$work/err"); } 2>/dev/null
grep -q 'no-such-platform' "$work/err" || fail "-platform no-such-platform: $(head -n 2 "$work/err")"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -platform offscreen -style fusion \
    >/dev/null 2>"$work/err" &
started_pid=$!
# Running means waiting for events (in poll) with the offscreen platform
# loaded; a loaded machine gets a minute to come that far.
in_event_loop() {
    grep -q 'libqoffscreen\.so' "/proc/$started_pid/maps" 2>/dev/null &&
        grep -q -E '^(do_sys_poll|do_epoll_wait)$' <(cat "/proc/$started_pid/wchan" 2>/dev/null; echo)
}
for _ in $(seq 600); do
    in_event_loop && break
    kill -0 "$started_pid" 2>/dev/null || break
    sleep 0.1
done
if in_event_loop; then
    kill "$started_pid"
    wait "$started_pid" 2>/dev/null
elif kill -0 "$started_pid" 2>/dev/null; then
    fail "-platform offscreen: the window is not waiting for events after 60 s: $(tr -d '\0' <"/proc/$started_pid/wchan" 2>/dev/null); $(head -n 2 "$work/err")"
else
    status=0
    wait "$started_pid" 2>/dev/null || status=$?
    fail "-platform offscreen: the window exited with status $status: $(head -n 5 "$work/err")"
fi
started_pid=

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "command line without a display: all checks passed"
