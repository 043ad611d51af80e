#!/usr/bin/env bash
# The program where its window's program is missing, in a folder whose name
# holds control characters: one line on standard error, the path escaped,
# and status 1.
#   start_failure.sh PROGRAM
set -uo pipefail
program=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

folder=$'b\e]0;title\a\r\nbasecalc: forged \xD0\xB6'
mkdir -p "$work/$folder/bin"
cp "$program" "$work/$folder/bin/basecalc"
DISPLAY=:99 "$work/$folder/bin/basecalc" >"$work/out" 2>"$work/err"
status=$?
expected="basecalc: cannot start the window: $work/b\\x1B]0;title\\x07\\r\\nbasecalc: forged "$'\xD0\xB6'"/bin/../libexec/basecalc/basecalc: No such file or directory"
if [ "$status" = 1 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "$expected" ]; then
    echo "window's program missing: the path escaped"
    exit 0
fi
echo "FAIL: status $status, standard error:" >&2
od -c "$work/err" | head -n 12 >&2
exit 1
