#!/usr/bin/env python3
"""The command-line converter against the tools a terminal user runs instead.

    bench/cli/converter.py [-r ROUNDS] [-s STARTS] [-m MIB] [-b BUILD_DIR]

Whole processes, in one interleaved run: every round runs each case's two
commands once, the order turned each round, so that a change of load hits
both alike. Printed per case: the median wall time of each, the ratio of the
medians and the goal. Before timing, each case's two outputs are compared
byte for byte (or, for the fractions, value for value), and the run stops
when they differ.

  one number per start      basecalc --from 10 --to 16 255 against
                            /usr/bin/printf '%X\\n' 255  (STARTS starts each a round,
                            through spawn_time, beside this script in the build)
  decimal integers to hex   10^6 below 2^53: basecalc --to 16 against
                            perl -ne 'printf "%X\\n", $_'
  hex integers to decimal   10^6 below 10^14: basecalc --from 16 against
                            perl -ne 'printf "%d\\n", hex $_'
  fractions to binary       10^5 doubles in (0, 1), written as Python's repr:
                            basecalc --to 2 against python3 printing float.hex
  failing lines             10^6 lines "x" against the 10^6 decimal integers,
                            both through basecalc --to 16

Then the peak resident memory (wait4's ru_maxrss) for one line of MIB MiB
(100), of letters (the decimal error quotes the whole text) and of hex
digits, against an empty input: the floor that includes what the kernel
counts of this script before the exec. Defaults: 5 rounds, 200 starts.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

PERL_TO_HEX = ["perl", "-ne", 'printf "%X\\n", $_']
PERL_FROM_HEX = ["perl", "-ne", 'printf "%d\\n", hex $_']
PYTHON_HEX = ["python3", "-c", "import sys\nfor line in sys.stdin: print(float.hex(float(line)))"]


def run(command, stdin_path, stdout_path=os.devnull):
    """Wall seconds and peak RSS (KiB) of one run; stops the benchmark on a failure."""
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout, open(os.devnull, "wb") as null:
        actions = [(os.POSIX_SPAWN_DUP2, stdin.fileno(), 0), (os.POSIX_SPAWN_DUP2, stdout.fileno(), 1),
                   (os.POSIX_SPAWN_DUP2, null.fileno(), 2)]
        begin = time.perf_counter()
        pid = os.posix_spawnp(command[0], command, os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        seconds = time.perf_counter() - begin
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1) or (code == 1 and "x" not in os.path.basename(stdin_path)):
        sys.exit(f"{' '.join(command)} < {stdin_path}: exit status {code}")
    return seconds, usage.ru_maxrss


def binary_text(value):
    """A double in (0, 1) as the converter writes it in base 2: "0," and every bit to the last 1."""
    mantissa, exponent = value.as_integer_ratio()
    bits = bin(mantissa)[2:].rjust(exponent.bit_length() - 1, "0")  # denominator 2^k: k fraction bits
    return "0," + bits.rstrip("0")


def same_values(ours, theirs, inputs):
    with open(ours, encoding="ascii") as a, open(theirs, encoding="ascii") as b, open(inputs) as c:
        for mine, hexed, text in zip(a, b, c):
            if mine.strip() != binary_text(float.fromhex(hexed.strip())):
                sys.exit(f"fractions differ at {text.strip()}: {mine.strip()} against {hexed.strip()}")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description="The converter against printf, perl and python3.")
    parser.add_argument("-r", "--rounds", type=int, default=5)
    parser.add_argument("-s", "--starts", type=int, default=200)
    parser.add_argument("-m", "--mib", type=int, default=100)
    parser.add_argument("-b", "--build", default=os.path.join(root, "build"))
    args = parser.parse_args()
    program = os.path.join(args.build, "bin", "basecalc")
    spawn_time = os.path.join(args.build, "bin", "spawn_time")
    for path in (program, spawn_time):
        if not os.access(path, os.X_OK):
            sys.exit(f"not built: {path} (scripts/test, or cmake --build {args.build})")
    env = dict(os.environ, LC_ALL="C")

    with tempfile.TemporaryDirectory() as work:
        rng = random.Random(16)
        paths = {name: os.path.join(work, name) for name in ("decimal", "hex", "fractions", "x", "empty")}
        with open(paths["decimal"], "w") as f:
            f.writelines(f"{rng.randrange(1 << 53)}\n" for _ in range(10**6))
        with open(paths["hex"], "w") as f:
            f.writelines(f"{rng.randrange(10**14):X}\n" for _ in range(10**6))
        with open(paths["fractions"], "w") as f:
            f.writelines(f"{rng.random()!r}\n" for _ in range(10**5))
        with open(paths["x"], "w") as f:
            f.write("x\n" * 10**6)
        open(paths["empty"], "w").close()

        cases = [
            ("10^6 decimal integers to hex", [program, "--to", "16"], PERL_TO_HEX, "decimal", "decimal", 1.0),
            ("10^6 hex integers to decimal", [program, "--from", "16"], PERL_FROM_HEX, "hex", "hex", 1.0),
            ("10^5 decimal fractions to binary", [program, "--to", "2"], PYTHON_HEX, "fractions", "fractions", 1.0),
            ("10^6 failing lines / good lines", [program, "--to", "16"], [program, "--to", "16"], "x", "decimal",
             2.0),
        ]
        os.environ.update(env)
        # The same bytes (values, for the fractions) before any timing.
        ours, theirs = os.path.join(work, "ours"), os.path.join(work, "theirs")
        for name, mine, reference, my_input, their_input, _ in cases[:3]:
            run(mine, paths[my_input], ours)
            run(reference, paths[their_input], theirs)
            if reference is PYTHON_HEX:
                same_values(ours, theirs, paths[my_input])
            elif open(ours, "rb").read() != open(theirs, "rb").read():
                sys.exit(f"{name}: the outputs differ")
        one = subprocess.run([program, "--from", "10", "--to", "16", "255"], capture_output=True, check=True)
        printf = subprocess.run(["/usr/bin/printf", "%X\\n", "255"], capture_output=True, check=True)
        if one.stdout != printf.stdout:
            sys.exit(f"one number: {one.stdout!r} against {printf.stdout!r}")

        starts = {"basecalc": [], "printf": []}
        times = {case[0]: ([], []) for case in cases}
        for round_number in range(args.rounds):
            out = subprocess.run([spawn_time, str(args.starts), "--", program, "--from", "10", "--to", "16", "255",
                                  "---", "/usr/bin/printf", "%X\\n", "255"], capture_output=True, text=True,
                                 check=True).stdout.split("\n")
            starts["basecalc"].append(float(out[0].split()[0].split("=")[1]))
            starts["printf"].append(float(out[1].split()[0].split("=")[1]))
            for name, mine, reference, my_input, their_input, _ in cases:
                pair = [(0, mine, my_input), (1, reference, their_input)]
                if round_number % 2:
                    pair.reverse()
                for which, command, path in pair:
                    times[name][which].append(run(command, paths[path])[0])

        print(f"{program}, {args.rounds} interleaved rounds, medians")
        print(f"{'case':36} {'basecalc':>10} {'reference':>10} {'ratio':>7}  goal")
        b, p = statistics.median(starts["basecalc"]), statistics.median(starts["printf"])
        print(f"{'one number per start (us)':36} {b:10.0f} {p:10.0f} {b / p:7.2f}  <= 1.5 /usr/bin/printf")
        for name, mine, reference, _, _, goal in cases:
            m, r = statistics.median(times[name][0]), statistics.median(times[name][1])
            against = "basecalc on the decimal integers" if reference[0] == program else reference[0]
            print(f"{name + ' (s)':36} {m:10.3f} {r:10.3f} {m / r:7.2f}  <= {goal} {against}")

        size = args.mib << 20
        print(f"peak resident memory for one line of {args.mib} MiB (median of 3)")
        floor = statistics.median(run([program, "--to", "16"], paths["empty"])[1] for _ in range(3))
        print(f"  {'empty input (the floor, see above)':34} {floor / 1024:8.1f} MiB")
        for name, piece, options in (("letters, decimal (quoted)", b"x", ["--to", "16"]),
                                     ("hex digits (too large)", b"F", ["--from", "16"])):
            line = os.path.join(work, "x-line")
            with open(line, "wb") as f:
                block = piece * (1 << 20)
                for _ in range(args.mib):
                    f.write(block)
                f.write(b"\n")
            peak = statistics.median(run([program, *options], line)[1] for _ in range(3))
            print(f"  {name:34} {peak / 1024:8.1f} MiB = {peak * 1024 / size:.2f} x the line")
            os.remove(line)


if __name__ == "__main__":
    main()
