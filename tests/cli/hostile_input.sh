#!/usr/bin/env bash
# The converter against what a shell can hand it: a full disk, a pipe closed
# with SIGPIPE ignored, a long line under address-space limits, control
# characters meant for the terminal, and results due while the input stays
# open.
#   hostile_input.sh PROGRAM [limits|no-limits]
# no-limits leaves out the address-space limits (a sanitizer's build).
set -uo pipefail
program=$1
limits=${2:-limits}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# An endless input into a full disk stops at once: one line, status 1.
status=$( (yes FF | timeout 20 "$program" --from 16 >/dev/full 2>"$work/err"; echo "${PIPESTATUS[1]}") 2>/dev/null)
[ "$status" = 1 ] || fail "full disk: status $status"
[ "$(cat "$work/err")" = "basecalc: error writing standard output: No space left on device" ] ||
    fail "full disk: $(head -c 300 "$work/err")"
for option in --help --version; do
    "$program" "$option" >/dev/full 2>"$work/err"
    status=$?
    [ "$status" = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] || fail "$option into a full disk: $status $(cat "$work/err")"
done

# A reader that goes away, with SIGPIPE ignored as some shells and services
# leave it: the converter stops with one line instead of running on.
status=$( (
    trap '' PIPE
    yes FF | timeout 20 "$program" --from 16 2>"$work/err" | head -n 1 >/dev/null
    echo "${PIPESTATUS[1]}"
) 2>/dev/null)
[ "$status" = 1 ] || fail "closed pipe: status $status"
[ "$(cat "$work/err")" = "basecalc: error writing standard output: Broken pipe" ] ||
    fail "closed pipe: $(head -c 300 "$work/err")"

# A 64 MiB line, refused (not a number; --as-window quotes the decimal text
# whole in the message) or too large (hexadecimal), under address-space
# limits that run out at each step of the way: the answer of an unlimited
# run, or exactly the one line "basecalc: out of memory"; status 1 either
# way, never an abort, and nothing on standard output but the line left empty.
kinds=("letters --to 16" "digits --from 16" "letters --as-window --to 16" "digits --as-window --from 16")
{ head -c $((64 << 20)) /dev/zero | tr '\0' x; echo; } >"$work/letters"
{ head -c $((64 << 20)) /dev/zero | tr '\0' F; echo; } >"$work/digits"
[ "$limits" = limits ] || kinds=()
for kind in "${kinds[@]}"; do
    read -r file options <<<"$kind"
    # shellcheck disable=SC2086 # the options are several words
    "$program" $options <"$work/$file" 2>"$work/expected" >/dev/null
    expected=$(cksum <"$work/expected")
    for limit_mib in 8 24 72 136 200 1024; do
        # shellcheck disable=SC2086
        (ulimit -v $((limit_mib * 1024)) && exec "$program" $options) <"$work/$file" >"$work/out" 2>"$work/err"
        status=$?
        [ "$status" = 1 ] || fail "$file under $limit_mib MiB: status $status: $(head -c 200 "$work/err")"
        [ -z "$(head -c 100 "$work/out")" ] || fail "$file under $limit_mib MiB: output $(head -c 100 "$work/out")"
        if [ "$(cat "$work/err")" != "basecalc: out of memory" ] && [ "$(cksum <"$work/err")" != "$expected" ]; then
            fail "$file under $limit_mib MiB: $(head -c 200 "$work/err")"
        fi
    done
done
rm -f "$work/letters" "$work/digits"

# Control characters of the input go out escaped, not to the terminal.
printf '1\033]0;title\a\r\n2\033[2J\n' | "$program" --to 2 >/dev/null 2>"$work/err"
[ "$(cat "$work/err")" = "basecalc: '1\\x1B]0;title\\x07' is not a number in base 10: '\\x1B' at position 2
basecalc: '2\\x1B[2J' is not a number in base 10: '\\x1B' at position 2" ] || fail "control characters: $(od -c "$work/err" | head -n 4)"
"$program" --to 2 $'\e[31m' 2>"$work/err"
[ "$(cat "$work/err")" = "basecalc: '\\x1B[31m' is not a number in base 10: '\\x1B' at position 1" ] ||
    fail "control characters in an argument: $(od -c "$work/err" | head -n 3)"

# A pipe that stays open: each answer, a result or the empty line of an
# error, comes as soon as its line is read, not when the input ends.
# Bash unsets calc and calc_PID once it has reaped the coprocess, which may
# happen at any moment after its input is closed: the PID and the descriptors
# are kept in variables of our own first.
coproc calc { exec "$program" --from 16 2>"$work/answer-errors"; }
calc_pid=$calc_PID
to_calc=${calc[1]}
from_calc=${calc[0]}
answers=()
for line in FF x 10; do
    echo "$line" >&"$to_calc"
    answer=
    read -r -t 10 answer <&"$from_calc" || true
    answers+=("$answer")
done
exec {to_calc}>&-
wait "$calc_pid" 2>/dev/null
[ "${answers[*]}" = "255  16" ] || fail "answers while the input is open: ${answers[*]}"
[ "$(cat "$work/answer-errors")" = "basecalc: 'x' is not a number in base 16: 'x' at position 1" ] ||
    fail "the error while the input is open: $(head -c 300 "$work/answer-errors")"

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "hostile input: all checks passed"
