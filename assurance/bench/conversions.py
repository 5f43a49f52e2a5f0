# SPDX-License-Identifier: MIT
"""Runs the conversion benchmarks pinned to one CPU, in random interleaving,
and prints the median time of each beside the floor of its group.

    python3 -m assurance.bench.conversions [BENCHMARK] [--cpu N] [--repetitions N] [--min-time S]

BENCHMARK defaults to build/bench/assurance/bench/binLib_bench. In each repetition
every benchmark runs once, in a new random order; a ratio is taken within
each repetition, so that a slow spell of a shared machine weighs on both
sides of it, and the median over the repetitions is printed.
"""

from __future__ import annotations

import argparse
import json
import shutil
import statistics
import subprocess
import sys

# Each group: its floor (what the conversions cannot do without), then the
# benchmarks compared with it. None: no floor to compare with.
GROUPS = [
    ("8 digits into a lent buffer", "floorStore8", [
        "decTo8BinIntoLentBuffer",
        "bitsetToString<8>",
        "fmtFormatTo<8, true>",
        "fmtFormatTo<8, false>",
        "toCharsBase2PaddedTo8",
    ]),
    ("32 digits in a fresh heap string", "floorAllocation<32>", [
        "decToNBinOnTheHeap<32>",
        "bitsetToString<32>",
    ]),
    ("64 digits in a fresh heap string", "floorAllocation<64>", ["decToNBinOnTheHeap<64>"]),
    ("32 digits into a lent buffer (fmt, no allocation)", None, [
        "fmtFormatTo<32, true>",
        "fmtFormatTo<32, false>",
    ]),
]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("benchmark", nargs="?", default="build/bench/assurance/bench/binLib_bench")
    parser.add_argument("--cpu", type=int, default=0)
    parser.add_argument("--repetitions", type=int, default=15)
    parser.add_argument("--min-time", default="0.1")
    options = parser.parse_args()
    if not shutil.which("taskset"):
        sys.exit("taskset is needed (Debian package util-linux)")

    run = subprocess.run(
        ["taskset", "-c", str(options.cpu), options.benchmark,
         f"--benchmark_repetitions={options.repetitions}",
         "--benchmark_enable_random_interleaving=true",
         f"--benchmark_min_time={options.min_time}",
         "--benchmark_format=json"],
        capture_output=True, text=True, check=True,
    )
    # times[name][repetition]: CPU nanoseconds per value
    times: dict[str, dict[int, float]] = {}
    for b in json.loads(run.stdout)["benchmarks"]:
        if b.get("run_type") == "iteration":
            times.setdefault(b["run_name"], {})[b["repetition_index"]] = b["cpu_time"]

    def median_ratio(name: str, base: str) -> float:
        return statistics.median(times[name][i] / times[base][i] for i in times[name])

    print("| operation | median ns | / floor | / `bitset<8>` |")
    print("|---|---|---|---|")
    for title, floor, names in GROUPS:
        print(f"| **{title}** | | | |")
        rows = ([floor] if floor else []) + names
        for name in rows:
            ns = statistics.median(times[name].values())
            to_floor = f"{median_ratio(name, floor):.2f}" if floor else ""
            to_bitset = f"{median_ratio(name, 'bitsetToString<8>'):.2f}" if floor == "floorStore8" else ""
            print(f"| `{name}` | {ns:.2f} | {to_floor} | {to_bitset} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
