#!/usr/bin/env bash
# numbers_bench of an older revision against the working tree's, in one run
# on one machine: each is built in a folder of its own with the same options,
# the two programs run alternately, and every figure's median time is shown
# with the ratio new / old.
#
#   bench/compare.sh [REVISION [ROUNDS [FILTER]]]
#
# REVISION defaults to main, ROUNDS (runs of each program) to 5, FILTER (a
# --benchmark_filter regular expression) to all benchmarks. The older
# revision is checked out in a temporary git worktree, removed afterwards;
# the working tree is built in build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."

revision=${1:-main}
rounds=${2:-5}
filter=${3:-.}

work=$(mktemp -d)
cleanup() {
  git worktree remove --force "$work/old" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Only the numbers library and the benchmark: no window, no fuzz targets.
configure_and_build() {  # SOURCE BUILD
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" -DBASECALC_WINDOW=OFF -DBASECALC_BENCH=ON >/dev/null
  ninja -C "$2" numbers_bench >/dev/null
}

echo "building $revision ($(git rev-parse --short "$revision")) and the working tree ..." >&2
git worktree add --detach "$work/old" "$revision" >/dev/null 2>&1
configure_and_build "$work/old" "$work/old-build"
configure_and_build . build-bench

old=$work/old-build/bin/numbers_bench
new=build-bench/bin/numbers_bench
for ((round = 1; round <= rounds; ++round)); do
  echo "round $round of $rounds ..." >&2
  "$old" --benchmark_filter="$filter" --benchmark_format=json --benchmark_out="$work/old-$round.json" >/dev/null
  "$new" --benchmark_filter="$filter" --benchmark_format=json --benchmark_out="$work/new-$round.json" >/dev/null
done

python3 - "$work" "$rounds" <<'EOF'
import json, statistics, sys

work, rounds = sys.argv[1], int(sys.argv[2])

def medians(side):
    times = {}
    for r in range(1, rounds + 1):
        with open(f"{work}/{side}-{r}.json") as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("run_type", "iteration") == "iteration":
                    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
                    times.setdefault(b["name"], []).append(b["real_time"] * scale)
    return {name: statistics.median(t) for name, t in times.items()}

old, new = medians("old"), medians("new")
names = list(old) + [n for n in new if n not in old]
width = max(len(n) for n in names)
print(f"{'benchmark':<{width}}  {'old (ns)':>12}  {'new (ns)':>12}  {'new/old':>7}")
for n in names:
    o, w = old.get(n), new.get(n)
    show = lambda t: f"{t:12.0f}" if t is not None else f"{'-':>12}"
    ratio = f"{w / o:7.2f}" if o and w else f"{'-':>7}"
    print(f"{n:<{width}}  {show(o)}  {show(w)}  {ratio}")
EOF
