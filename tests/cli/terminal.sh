#!/usr/bin/env bash
# The converter as a terminal user meets it: exact answers, the options'
# forms, lines that stay paired, refusals, and every example of --help and of
# the manual page run through a shell as printed, quotes and all.
#   terminal.sh MANPAGE PROGRAM [EMULATOR-ARGS...]
# MANPAGE is the manual page's source as the build configures it; PROGRAM and
# what follows is the command that starts the program (an emulator's, for
# another CPU).
set -uo pipefail
# The last part of a pipeline runs here, so that it can count failures.
shopt -s lastpipe
manpage=$1
program=("${@:2}")

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
: >"$work/in"

# check NAME STATUS STDOUT STDERR -- ARG...: runs the program with standard
# input from $work/in and compares all three results (the outputs without
# their final newlines, as $(...) gives them).
check() {
    local name=$1 status=$2 out=$3 err=$4
    shift 5
    local actual=0
    "${program[@]}" "$@" <"$work/in" >"$work/out" 2>"$work/err" || actual=$?
    [ "$actual" = "$status" ] || fail "$name: exit status $actual, expected $status: $(head -c 300 "$work/err")"
    [ "$(cat "$work/out")" = "$out" ] || fail "$name: standard output $(head -c 300 "$work/out" | od -c | head -5)"
    [ "$(cat "$work/err")" = "$err" ] || fail "$name: standard error $(head -c 300 "$work/err" | od -c | head -5)"
}

# Exact answers where the window's "=" rounds.
check all_64_bits 0 18446744073709551615 "" -- --from 16 --to 10 FFFFFFFFFFFFFFFF
check hex_to_hex_keeps_the_value 0 20000000000001 "" -- --from 16 --to 16 20000000000001
check decimal_beyond_53_bits 0 20000000000001 "" -- --to 16 9007199254740993
check negative_hexadecimal 0 -255 "" -- --from 16 --to 10 -FF
check hexadecimal_fraction 0 1.5 "" -- --from 16 --to 10 1.8
check repeating_group 0 "0.0(0011)" "" -- --from 10 --to 2 0.1
check prefix_sets_the_base 0 255 "" -- 0xff
check two_complement 0 FFFFFFFF "" -- --bits 32 --to 16 -1
check printf_a_form 0 0.1000000000000000055511151231257827021181583404541015625 "" -- 0x1.999999999999ap-4
check its_own_negative_output 0 -255 "" -- --from 16 "$("${program[@]}" --to 16 -255)"
check as_window 0 1.84467440737096E19 "" -- --as-window --from 16 --to 10 FFFFFFFFFFFFFFFF
check as_window_comma 0 "5,8" "" -- --as-window --from 2 --to 16 101,1

# The options' forms, each the same conversion.
for form in "-f 16 -t 2" "-f16 -t2" "--from 16 --to 2" "--from=16 --to=2" "-f hex -t bin" "--to bin --from=hex"; do
    # shellcheck disable=SC2086 # the form is several words
    check "form $form" 0 1010 "" -- $form A
done
check lower_and_prefix 0 "-0xff.8" "" -- --to 16 --lower --prefix -255.5
check digits_cut 0 "0.14285..." "" -- --digits 5 "0.(142857)"
check numbers_before_options 0 -15 "" -- -F --from 16

# Lines stay paired: a failed line is empty, a blank line stays blank.
printf 'FF\nZZ\n10\n' >"$work/in"
check paired_lines 1 $'255\n\n16' "basecalc: 'ZZ' is not a number in base 16: 'Z' at position 1" -- --from 16
printf '7\n\n \t\r\n10\n' >"$work/in"
check blank_lines 0 $'111\n\n\n1010' "" -- --to 2
: >"$work/in"
check arguments_paired 1 $'1\n\n3' "basecalc: '2x' is not a number in base 10: 'x' at position 2" -- 1 2x 3

# Refusals: a digit beyond the base names its position; a number that would
# pass the bound is refused before any work.
check digit_beyond_the_base 1 "" "basecalc: '789' is not a number in base 8: '8' at position 2" -- --from 8 789
check too_large 1 "" \
    "basecalc: '1e1000000000' is too large: the exponent 1000000000 makes more than 16777216 digits" -- 1e1000000000

# A wrong command line: exit 2, one line, the argument escaped so that it can
# neither forge a line nor reach the terminal as a control.
check unknown_option 2 "" "basecalc: unknown option '--frm'; see 'basecalc --help'" -- --frm 16 FF
check not_a_number_of_the_base 2 "" "basecalc: unknown option '-FF'; see 'basecalc --help'" -- -FF
check forged_line 2 "" \
    "basecalc: invalid value '\\r\\nbasecalc: forged' for --to (2, 8, 10, 16, bin, oct, dec or hex); see 'basecalc --help'" \
    -- --to=$'\r\nbasecalc: forged' 1
check control_characters 2 "" "basecalc: unknown option '-\\x1B]0;x\\x07\\x1B[2J'; see 'basecalc --help'" -- \
    $'-\e]0;x\a\e[2J'
status=0
"${program[@]}" --from 3 1 2>/dev/full >"$work/out" || status=$?
[ "$status" = 2 ] || fail "a wrong command line with standard error full: status $status"

# run_examples WHAT: each line of standard input "COMMAND<TAB>OUTPUT" is run
# through bash with `basecalc` the program under test, and its standard output
# and error together must be OUTPUT (several lines joined by "\n").
run_examples() {
    local what=$1 count=0 command expected actual
    while IFS=$'\t' read -r command expected; do
        count=$((count + 1))
        actual=$(bash -c "basecalc() { $(printf '%q ' "${program[@]}") \"\$@\"; }; $command" 2>&1)
        [ "$actual" = "$(printf '%b' "$expected")" ] ||
            fail "$what: $command gives $(printf '%q' "$actual"), not $(printf '%q' "$(printf '%b' "$expected")")"
    done
    [ "$count" -ge 10 ] || fail "$what: only $count examples found"
}

# The help's examples: "  COMMAND  OUTPUT" after "Examples:", two spaces or
# more between the two; the pipe's output is written out in words there.
"${program[@]}" --help |
    sed -n '/^Examples:/,/^$/p' | grep '^  basecalc ' |
    sed -E 's/^  (.*[^ ])  +([^ ].*)$/\1\t\2/' | run_examples "--help"
printf '7\n\n10\n' >"$work/in"
check help_pipe_example 0 $'111\n\n1010' "" -- --to 2
: >"$work/in"
"${program[@]}" --help | grep -q "printf '7\\\\n\\\\n10\\\\n' | basecalc --to 2 *111, an empty line, 1010" ||
    fail "--help: the pipe's example has changed; change its check here"

# The manual's examples: in .EX, each "$ COMMAND" and the lines up to the next
# one, the roff escapes undone.
sed -n '/^\.EX$/,/^\.EE$/p' "$manpage" | grep -v '^\.E[XE]$' |
    sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' -e 's/\\&//g' |
    awk '/^\$ / { if (n++) print command "\t" output; command = substr($0, 3); output = ""; first = 1; next }
         { output = output (first ? "" : "\\n") $0; first = 0 }
         END { if (n) print command "\t" output }' |
    run_examples "the manual page"

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "the converter in a terminal: all checks passed"
