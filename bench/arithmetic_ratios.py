#!/usr/bin/env python3
"""The engine's + - * / against the x87, from one run of arithmetic_bench with
its benchmarks interleaved at random: the median time of each and the ratio
engine / x87 per operation, for independent operations (throughput) and
for each waiting for the one before (latency).

    bench/arithmetic_ratios.py [BENCH [REPETITIONS]]

BENCH defaults to build/bin/arithmetic_bench, REPETITIONS to 9.
"""
import json
import statistics
import subprocess
import sys

bench = sys.argv[1] if len(sys.argv) > 1 else "build/bin/arithmetic_bench"
repetitions = sys.argv[2] if len(sys.argv) > 2 else "9"
report = json.loads(subprocess.run(
    [bench, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
     "--benchmark_enable_random_interleaving=true"],
    check=True, capture_output=True, text=True).stdout)

times = {}
for run in report["benchmarks"]:
    if run.get("run_type") == "iteration":
        times.setdefault(run["run_name"], []).append(run["real_time"])
print(f"{'operation':<19} {'engine ns':>10} {'x87 ns':>8} {'ratio':>6}")
for kind in ("", "Chained"):
    for op in ("Add", "Subtract", "Multiply", "Divide"):
        engine = statistics.median(times[f"BM_Engine{op}{kind}"])
        x87 = statistics.median(times[f"BM_X87{op}{kind}"])
        name = f"{op} {kind.lower() or 'independent'}"
        print(f"{name:<19} {engine:>10.2f} {x87:>8.2f} {engine / x87:>6.1f}")
