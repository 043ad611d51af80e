#!/usr/bin/env python3
"""Peak memory of calc-keys on very long script lines.

    bench/keys/long_lines.py [-m MIB] [-n RUNS] [CALC_KEYS]

Plays one line of MIB MiB (default 64) of each kind below, RUNS times (3),
with the transcript thrown away, and prints the median peak resident set
size (wait4's ru_maxrss, what GNU time -v calls "Maximum resident set size")
beside the longest display the line makes, and the same for an empty script.
The kernel counts this script's own pages into a child's peak up to its
exec, so the empty script's figure is the floor the others stand on. A
script is played as it is read, so the memory above that floor should stay
a small multiple of the longest display, whatever the length of the line.
"""

import argparse
import os
import statistics
import sys
import tempfile

# name, then the line as its start, a piece repeated to fill the size, and
# the longest display it makes (in characters).
CASES = [
    ("keys CA CA ...", "keys", " CA", lambda n: 0),
    ("keys 1 DEL 1 DEL ...", "keys", " 1 DEL", lambda n: 1),
    ("keys 1 AAA... (unknown)", "keys 1 ", "A", lambda n: 1),
    ("type xxx... (all dropped)", "type ", "x", lambda n: 0),
    ("set 111...", "set ", "1", lambda n: n - 4),
]

BLOCK = 65536


def write_line(path, start, piece, size):
    """Writes the line in blocks, never holding it whole."""
    count = (size - len(start)) // len(piece)
    per_block = BLOCK // len(piece)
    block = piece * per_block
    with open(path, "w", encoding="ascii") as f:
        f.write(start)
        while count >= per_block:
            f.write(block)
            count -= per_block
        f.write(piece * count + "\n")


def peak_rss_kib(program, script):
    with open(script, "rb") as stdin, open(os.devnull, "wb") as devnull:
        actions = [(os.POSIX_SPAWN_DUP2, stdin.fileno(), 0), (os.POSIX_SPAWN_DUP2, devnull.fileno(), 1),
                   (os.POSIX_SPAWN_DUP2, devnull.fileno(), 2)]
        pid = os.posix_spawn(program, [program], os.environ, file_actions=actions)
        _, _, usage = os.wait4(pid, 0)
    return usage.ru_maxrss


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description="Peak memory of calc-keys on long lines.")
    parser.add_argument("-m", "--mib", type=int, default=64)
    parser.add_argument("-n", "--runs", type=int, default=3)
    parser.add_argument("program", nargs="?", default=os.path.join(root, "build", "bin", "calc-keys"))
    args = parser.parse_args()
    if not os.access(args.program, os.X_OK):
        sys.exit(f"no calc-keys at {args.program} (build it, or name it)")

    size = args.mib << 20
    print(f"{args.program}: lines of {args.mib} MiB, median of {args.runs} runs")
    print(f"{'line':28} {'peak RSS MiB':>12} {'longest display':>16}")
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "line.keys")
        open(script, "w", encoding="ascii").close()
        floor = [peak_rss_kib(args.program, script) for _ in range(args.runs)]
        print(f"{'(empty script)':28} {statistics.median(floor) / 1024:12.1f} {0:16}")
        for name, start, piece, display in CASES:
            write_line(script, start, piece, size)
            peaks = [peak_rss_kib(args.program, script) for _ in range(args.runs)]
            print(f"{name:28} {statistics.median(peaks) / 1024:12.1f} {display(size):16}")


if __name__ == "__main__":
    main()
