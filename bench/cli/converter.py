#!/usr/bin/env python3
"""The command-line converter against the tools a terminal user runs instead.

    bench/cli/converter.py [-r ROUNDS] [-s STARTS] [-m MIB] [-b BUILD_DIR]

Whole processes, in one interleaved run: every round runs each case's two
commands once, the order turned each round, so that a change of load hits
both alike. Printed per case: the median wall time of each, the ratio of the
medians and the goal. Before timing, each case's two outputs are compared
byte for byte, and the run stops when they differ.

  one number per start      basecalc --from 10 --to 16 255 against
                            /usr/bin/printf '%X\\n' 255  (STARTS starts each a round,
                            through spawn_time, beside this script in the build)
  decimal integers to hex   10^6 below 2^64: basecalc --to 16 against
                            perl -ne 'printf "%X\\n", $_'
  hex integers to decimal   10^6 below 2^64: basecalc --from 16 against
                            perl -ne 'printf "%u\\n", hex $_'
  doubles to exact decimal  10^5 doubles written as float.hex: basecalc against
                            python3 printing each as an exact Decimal
  a 10^6-digit integer      decimal to hex: basecalc --to 16 against gmp_floor,
                            which only calls mpz_set_str and mpz_get_str
  failing lines             10^6 lines "x" against the 10^6 decimal integers,
                            both through basecalc --to 16

Then the peak resident memory (wait4's ru_maxrss) against an empty input
(the floor, which includes what the kernel counts of this script before the
exec): for a decimal integer of MIB MiB (10) to hex, the largest the bound
lets through in that size; for a line of MIB MiB of letters (refused); and
for a line of 100 MiB of hex digits (refused by the bound). Each is given
as the growth over the floor against the longer of the line and its output.
Defaults: 5 rounds, 200 starts.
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
PERL_FROM_HEX = ["perl", "-ne", 'no warnings "portable"; printf "%u\\n", hex $_']
PYTHON_EXACT = ["python3", "-c", "import sys\nfrom decimal import Decimal\n"
                "for line in sys.stdin: print(format(Decimal(float.fromhex(line)), 'f'))"]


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
    refused = os.path.basename(stdin_path).startswith("x")
    if code != (1 if refused else 0):
        sys.exit(f"{' '.join(command)} < {stdin_path}: exit status {code}")
    return seconds, usage.ru_maxrss


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description="The converter against printf, perl, python3 and GMP.")
    parser.add_argument("-r", "--rounds", type=int, default=5)
    parser.add_argument("-s", "--starts", type=int, default=200)
    parser.add_argument("-m", "--mib", type=int, default=10)
    parser.add_argument("-b", "--build", default=os.path.join(root, "build"))
    args = parser.parse_args()
    program = os.path.join(args.build, "bin", "basecalc")
    spawn_time = os.path.join(args.build, "bin", "spawn_time")
    gmp_floor = os.path.join(args.build, "bin", "gmp_floor")
    for path in (program, spawn_time, gmp_floor):
        if not os.access(path, os.X_OK):
            sys.exit(f"not built: {path} (scripts/test, or cmake --build {args.build})")
    os.environ["LC_ALL"] = "C"

    with tempfile.TemporaryDirectory() as work:
        rng = random.Random(16)
        paths = {name: os.path.join(work, name)
                 for name in ("decimal", "hex", "doubles", "long", "x", "empty")}
        with open(paths["decimal"], "w") as f:
            f.writelines(f"{rng.getrandbits(64)}\n" for _ in range(10**6))
        with open(paths["hex"], "w") as f:
            f.writelines(f"{rng.getrandbits(64):X}\n" for _ in range(10**6))
        with open(paths["doubles"], "w") as f:
            f.writelines(float.hex(rng.uniform(-1, 1) * 2.0 ** rng.randint(-40, 40)) + "\n" for _ in range(10**5))
        with open(paths["long"], "w") as f:
            f.write(str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(10**6 - 1)) + "\n")
        with open(paths["x"], "w") as f:
            f.write("x\n" * 10**6)
        open(paths["empty"], "w").close()

        cases = [
            ("10^6 decimal integers to hex", [program, "--to", "16"], PERL_TO_HEX, "decimal", "decimal", 1.0),
            ("10^6 hex integers to decimal", [program, "--from", "16"], PERL_FROM_HEX, "hex", "hex", 1.0),
            ("10^5 doubles to exact decimal", [program, "--to", "10"], PYTHON_EXACT, "doubles", "doubles", 1.0),
            ("a 10^6-digit integer to hex", [program, "--to", "16"], [gmp_floor], "long", "long", 2.0),
            ("10^6 failing lines / good lines", [program, "--to", "16"], [program, "--to", "16"], "x", "decimal",
             2.0),
        ]
        # The same bytes before any timing.
        ours, theirs = os.path.join(work, "ours"), os.path.join(work, "theirs")
        for name, mine, reference, my_input, their_input, _ in cases[:4]:
            run(mine, paths[my_input], ours)
            run(reference, paths[their_input], theirs)
            with open(ours, "rb") as a, open(theirs, "rb") as b:
                if a.read() != b.read():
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
        print(f"{'one number per start (us)':36} {b:10.0f} {p:10.0f} {b / p:7.2f}  <= 1.1 /usr/bin/printf")
        for name, mine, reference, _, _, goal in cases:
            m, r = statistics.median(times[name][0]), statistics.median(times[name][1])
            against = "basecalc on the decimal integers" if reference[0] == program else \
                os.path.basename(reference[0])
            print(f"{name + ' (s)':36} {m:10.3f} {r:10.3f} {m / r:7.2f}  <= {goal} {against}")

        # Memory through spawn_time, a small process of its own: what the
        # kernel counts of the time before the exec is its, not this script's.
        def peak(command, path, status=0):
            out = subprocess.run([spawn_time, "-i", path, "-s", str(status), "3", "--", *command],
                                 capture_output=True, text=True, check=True).stdout
            return int(out.split("max_rss_kib=")[1])

        size = args.mib << 20
        print("peak resident memory (KiB over 3 runs), growth over the floor against the longer of line and output")
        floor = peak([program, "--to", "16"], paths["empty"])
        print(f"  {'empty input (the floor)':40} {floor / 1024:8.1f} MiB")
        line = os.path.join(work, "line")
        with open(line, "w") as f:
            f.write(str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(size - 1)) + "\n")
        run([program, "--to", "16"], line, ours)
        longest = max(os.path.getsize(line), os.path.getsize(ours))
        used = peak([program, "--to", "16"], line)
        print(f"  {f'a {args.mib} MiB decimal integer to hex':40} {used / 1024:8.1f} MiB = "
              f"floor + {(used - floor) * 1024 / longest:.2f} x the longer  (goal <= 3)")
        for name, piece, options, mib in (("letters (refused)", b"x", ["--to", "16"], args.mib),
                                          ("hex digits (the bound)", b"F", ["--from", "16"], 100)):
            refused = os.path.join(work, "x-line")
            with open(refused, "wb") as f:
                block = piece * (1 << 20)
                for _ in range(mib):
                    f.write(block)
                f.write(b"\n")
            used = peak([program, *options], refused, 1)
            print(f"  {f'{mib} MiB of {name}':40} {used / 1024:8.1f} MiB = floor + "
                  f"{(used - floor) * 1024 / (mib << 20):.2f} x the line")
            os.remove(refused)


if __name__ == "__main__":
    main()
