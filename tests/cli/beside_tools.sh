#!/usr/bin/env bash
# The converter beside the tools a terminal user would reach for instead:
# printf(1), bc(1), python3 and perl give the same bytes for the same
# numbers wherever they are exact, and the converter refuses, with status 1,
# what printf and python3 refuse.
#   beside_tools.sh PROGRAM [EMULATOR-ARGS...]
# PROGRAM and what follows is the command that starts the converter (an
# emulator's, for another CPU); the other tools are the machine's own.
set -uo pipefail
program=("$@")

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C BC_LINE_LENGTH=0

# same NAME FILE_A FILE_B: the two outputs byte for byte.
same() {
    cmp -s "$2" "$3" || fail "$1: $(diff "$2" "$3" | head -n 6)"
}

# Seeded random numbers, the same at every run: 64-bit integers (and their
# edges), integers of up to 1000 digits, and doubles.
python3 - "$work" <<'EOF'
import random, sys
work = sys.argv[1]
rng = random.Random(23)
edges = [0, 1, 9, 10, 15, 16, 255, 256, 2**31 - 1, 2**31, 2**32 - 1, 2**53, 2**53 + 1, 2**63 - 1, 2**63, 2**64 - 1]
with open(f"{work}/u64", "w") as f:
    for n in edges + [rng.getrandbits(rng.randint(1, 64)) for _ in range(3000)]:
        f.write(f"{n}\n")
with open(f"{work}/big", "w") as f:
    for _ in range(100):
        f.write(f"{rng.randint(1, 10 ** rng.randint(1, 1000))}\n")
with open(f"{work}/doubles", "w") as f:
    for _ in range(2000):
        f.write(float.hex(rng.uniform(-1e6, 1e6) * 2.0 ** rng.randint(-60, 60)) + "\n")
EOF

# 64-bit integers, decimal to hexadecimal and octal, against perl's and
# printf's %X and %o, and back from hexadecimal against perl's hex.
"${program[@]}" --to 16 <"$work/u64" >"$work/ours"
perl -ne 'printf "%X\n", $_' "$work/u64" >"$work/perl"
same "decimal to hex, perl" "$work/ours" "$work/perl"
# shellcheck disable=SC2046 # one argument per number
/usr/bin/printf '%X\n' $(cat "$work/u64") >"$work/printf"
same "decimal to hex, printf" "$work/ours" "$work/printf"
"${program[@]}" --to 8 <"$work/u64" >"$work/ours"
# shellcheck disable=SC2046
/usr/bin/printf '%o\n' $(cat "$work/u64") >"$work/printf"
same "decimal to octal, printf" "$work/ours" "$work/printf"
"${program[@]}" --to 16 --prefix --lower <"$work/u64" | "${program[@]}" --to 10 >"$work/ours"
same "hex with a prefix read back" "$work/ours" "$work/u64"
perl -ne 'printf "0x%x\n", $_' "$work/u64" | perl -ne 'no warnings "portable"; printf "%u\n", hex $_' >"$work/perl"
same "hex to decimal, perl" "$work/ours" "$work/perl"

# Negative numbers as printf and perl write them: 64-bit two's complement.
printf '%s\n' -1 -255 -9223372036854775808 >"$work/negative"
"${program[@]}" --bits 64 --to 16 <"$work/negative" >"$work/ours"
# shellcheck disable=SC2046
/usr/bin/printf '%X\n' $(cat "$work/negative") >"$work/printf"
same "negative to hex, printf" "$work/ours" "$work/printf"

# Integers of up to 1000 digits against bc, both ways (bc writes capitals,
# and "-" before a negative value).
"${program[@]}" --to 16 <"$work/big" >"$work/ours"
{ echo "obase=16"; cat "$work/big"; } | bc >"$work/bc"
same "big decimal to hex, bc" "$work/ours" "$work/bc"
"${program[@]}" --from 16 <"$work/bc" >"$work/ours"
same "big hex to decimal, bc" "$work/ours" "$work/big"
# (bc takes seconds for the binary digits of long numbers: 20 of them here.)
head -n 20 "$work/big" | sed 's/^/-/' >"$work/negative-big"
"${program[@]}" --to 2 <"$work/negative-big" >"$work/ours"
{ echo "obase=2"; cat "$work/negative-big"; } | bc >"$work/bc"
same "big negative to binary, bc" "$work/ours" "$work/bc"
# Python's big integers, limited to 4300 digits by default; ours are not.
python3 -c 'import sys
for line in sys.stdin: print(format(int(line), "X"))' <"$work/big" >"$work/python"
"${program[@]}" --to 16 <"$work/big" >"$work/ours"
same "big decimal to hex, python3" "$work/ours" "$work/python"

# A fraction that ends: every hexadecimal double's exact decimal value, as
# Python's Decimal writes it (which writes an exponent where we do not, so
# it is asked for the plain form).
python3 -c 'import sys
from decimal import Decimal
for line in sys.stdin:
    print(format(Decimal(float.fromhex(line)), "f"))' <"$work/doubles" >"$work/python"
"${program[@]}" --to 10 <"$work/doubles" >"$work/ours"
same "hex doubles to exact decimal, python3" "$work/ours" "$work/python"
# And bc's: hexadecimal fractions that end. bc keeps as many decimal digits
# of a constant as it has fraction digits, so zeros are added for room.
printf '%s\n' FF.8 -A.C 0.001 1.FFFFFFFFFFFFF 123456789ABCDEF.0123456789ABCDEF >"$work/hexfractions"
"${program[@]}" --from 16 <"$work/hexfractions" | sed 's/^\(-*\)0\./\1./' >"$work/ours"
{ echo "ibase=16"; sed 's/$/0000000000000000000000000000000000000000000000000000000000000000/' "$work/hexfractions"; } |
    bc | sed -e 's/0*$//' -e 's/\.$//' >"$work/bc"
same "hex fractions to decimal, bc (no 0 before the point)" "$work/ours" "$work/bc"

# What printf and python3 refuse, refused: nothing on standard output but
# the empty line, status 1. (bc reads ZZ in base 16 as FF, and perl's hex
# gives 0 with status 0.)
for bad in ZZ 12x 0x; do
    status=0
    "${program[@]}" --from 16 "$bad" >"$work/ours" 2>/dev/null || status=$?
    theirs=0
    # shellcheck disable=SC2320 # the status of printf itself
    /usr/bin/printf '%d\n' "0x$bad" >/dev/null 2>&1 || theirs=$?
    python=0
    python3 -c 'import sys; int(sys.argv[1], 16)' "$bad" 2>/dev/null || python=$?
    if [ "$status" != 1 ] || [ "$theirs" != 1 ] || [ "$python" != 1 ] || [ -n "$(cat "$work/ours")" ]; then
        fail "'$bad' in base 16: status $status, printf $theirs, python3 $python"
    fi
done

[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "beside printf, bc, python3 and perl: all checks passed"
