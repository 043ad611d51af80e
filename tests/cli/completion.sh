#!/usr/bin/env bash
# The bash completion as bash calls it: the words of a command line in
# COMP_WORDS, split as bash splits them ("=" is a word of its own), the
# function that `complete -p basecalc` names, and what it offers.
#   completion.sh COMPLETION-FILE
set -uo pipefail
# shellcheck disable=SC1090 # the file under test
source "$1"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

function=$(complete -p basecalc | sed -n 's/.*-F \([^ ]*\).*/\1/p')
[ -n "$function" ] || { echo "FAIL: no completion function for basecalc: $(complete -p basecalc)" >&2; exit 1; }

# offers "WORD WORD ... CURRENT" "EXPECTED": the words with the cursor at the
# end of the last one, and what must be offered, sorted, space-separated.
offers() {
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$function" basecalc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local offered
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    [ "$offered" = "$2" ] || fail "'$1': offered '$offered', expected '$2'"
}

offers "basecalc --fr" "--from"
offers "basecalc --" "-- --as-window --bits --digits --from --help --lower --prefix --to --version"
offers "basecalc -" "-- --as-window --bits --digits --from --help --lower --prefix --to --version -f -h -t"
offers "basecalc --from " "10 16 2 8 bin dec hex oct"
offers "basecalc -t h" "hex"
offers "basecalc FF -f 1" "10 16"
offers "basecalc --to = " "10 16 2 8 bin dec hex oct"
offers "basecalc --to = o" "oct"
offers "basecalc --to =" "10 16 2 8 bin dec hex oct"
offers "basecalc --digits " ""
offers "basecalc 12 " ""
offers "basecalc -1" ""
offers "basecalc -- --f" ""
# With "=" not among the word breaks, the option and its value are one word.
offers "basecalc --from=d" "dec"

# And as a user meets it: an interactive bash on a terminal, the file
# loaded, Tab pressed after "basecalc --fr" and after "basecalc --to=he";
# readline must complete both words on the line.
python3 - "$1" <<'PY' || fail "interactive bash: the Tab key did not complete"
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])
def until(wanted, seconds=20):
    seen = b""
    end = time.monotonic() + seconds
    while wanted not in seen:
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            sys.exit(f"waited for {wanted!r}, saw {seen[-300:]!r}")
        seen += os.read(fd, 4096)
os.write(fd, b"PS1='ready> '; source '" + sys.argv[1].encode() + b"'\n")
until(b"ready> ")
os.write(fd, b"basecalc --fr\t")
until(b"--from ")
os.write(fd, b"\x15basecalc --to=he\t")
until(b"--to=hex ")
os.write(fd, b"\x15exit\n")
os.waitpid(pid, 0)
PY

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "bash completion: all checks passed"
