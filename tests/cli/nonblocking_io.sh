#!/usr/bin/env bash
# The programs with standard input or output left non-blocking, as a shell or
# another program sharing the pipe or terminal may leave it (O_NONBLOCK belongs
# to the open pipe, not to one process): a slow writer and a slow reader are
# waited for, and every line arrives. And calc-keys into a full disk, which
# stops at once as the converter does.
#   nonblocking_io.sh BASECALC CALC_KEYS
set -uo pipefail
basecalc=$1
calc_keys=$2

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# nonblocking FDS PROGRAM ARGS...: runs PROGRAM with the descriptors FDS (0,
# 1 or 0,1) set non-blocking. Perl is part of every Debian system.
nonblocking() {
    perl -MFcntl -e '
        my %handles = (0 => \*STDIN, 1 => \*STDOUT);
        for my $fd (split /,/, shift) {
            my $flags = fcntl($handles{$fd}, F_GETFL, 0) or die "F_GETFL $fd: $!";
            fcntl($handles{$fd}, F_SETFL, $flags | O_NONBLOCK) or die "F_SETFL $fd: $!";
        }
        exec { $ARGV[0] } @ARGV or die "exec $ARGV[0]: $!";' "$@"
}

# The pause of the slow writer and reader: long enough that the program finds
# the pipe empty or full; the checks pass whatever it is.
pause=0.3

# A writer that sends a line now and then: each is converted, none is lost.
{ echo FF; sleep $pause; echo 10; sleep $pause; echo x; sleep $pause; printf 'A'; } |
    nonblocking 0 "$basecalc" --from 16 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 1 ] && [ "$(cat "$work/out")" = $'255\n16\n\n10' ] &&
    [ "$(cat "$work/err")" = "basecalc: 'x' is not a number in base 16: 'x' at position 1" ] ||
    fail "slow writer: status $status, out $(head -c 200 "$work/out"), err $(head -c 300 "$work/err")"

# A reader that starts late: more results than a pipe holds, all of them.
seq 1 200000 >"$work/numbers"
"$basecalc" --to 16 <"$work/numbers" | cksum >"$work/expected"
nonblocking 1 "$basecalc" --to 16 <"$work/numbers" 2>"$work/err" | { sleep $pause; cksum; } >"$work/got"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] && cmp -s "$work/expected" "$work/got" ||
    fail "slow reader: status $status, $(cat "$work/got") for $(cat "$work/expected"), err $(head -c 300 "$work/err")"

# The same for the key-script player.
{ echo 'keys 2 +'; sleep $pause; echo 'keys 3 ='; } | nonblocking 0 "$calc_keys" >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] && [ "$(cat "$work/out")" = $'"2"\n"2"\n"3"\n"5"' ] ||
    fail "calc-keys, slow writer: status $status, out $(head -c 200 "$work/out"), err $(head -c 300 "$work/err")"
for ((i = 0; i < 20000; i++)); do echo 'keys 7 CA'; done >"$work/script"
"$calc_keys" <"$work/script" | cksum >"$work/expected"
nonblocking 1 "$calc_keys" <"$work/script" 2>"$work/err" | { sleep $pause; cksum; } >"$work/got"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] && cmp -s "$work/expected" "$work/got" ||
    fail "calc-keys, slow reader: status $status, $(cat "$work/got") for $(cat "$work/expected"), err $(head -c 300 "$work/err")"
status=$( (yes 'keys 1 CA' | timeout 20 "$calc_keys" >/dev/full 2>"$work/err"; echo "${PIPESTATUS[1]}") 2>/dev/null)
[ "$status" = 1 ] && grep -qx 'calc-keys: line [0-9]*: cannot write the transcript: No space left on device' "$work/err" ||
    fail "calc-keys into a full disk: status $status, err $(head -c 300 "$work/err")"

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "non-blocking input and output: all checks passed"
