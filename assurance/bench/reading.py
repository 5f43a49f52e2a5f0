# SPDX-License-Identifier: MIT
"""CPU time and peak memory of maxpow reading long inputs, beside a C
program that reads the same two numbers with scanf("%d%d").

    python3 -m assurance.bench.reading [BUILD_DIR] [--megabytes N] [--zeros N] [--repetitions N]
                            [--cpu N] [--also NAME=PROGRAM ...]

Two inputs: N megabytes of white space before "3 4", and a first number
written with N leading zeros. Every run is pinned to one CPU with taskset;
the programs take turns in a new random order in each repetition, and the
figures are medians over the repetitions. Peak memory comes from one more
run of each, under GNU time.
"""

from __future__ import annotations

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

from assurance.bench.whole_process import build_reference, peak_kib
from registry.programs import PROMPT

SCANF_SOURCE = f"""#include <stdio.h>
int main(void)
{{
    int a, b;
    fputs("{PROMPT}", stdout);
    fflush(stdout);
    if (scanf("%d%d", &a, &b) != 2)
        return 2;
    printf("Max(%d, %d): %d\\n", a, b, a > b ? a : b);
    return 0;
}}
"""


def write_inputs(folder: Path, megabytes: int, zeros: int) -> dict[str, Path]:
    spaces, leading_zeros = folder / "spaces", folder / "zeros"
    block = b" \n\t\r " * 200_000  # one million bytes
    with spaces.open("wb") as f:
        for _ in range(megabytes):
            f.write(block)
        f.write(b"3 4\n")
    with leading_zeros.open("wb") as f:
        for _ in range(zeros // 1_000_000):
            f.write(b"0" * 1_000_000)
        f.write(b"0" * (zeros % 1_000_000) + b"3 4\n")
    return {f"{megabytes} MB of white space": spaces, f"{zeros:,} leading zeros": leading_zeros}


def cpu_seconds(program: Path, stdin: Path, cpu: int) -> float:
    """User and system CPU time of one run."""
    with stdin.open("rb") as source:
        child = subprocess.Popen(
            ["taskset", "-c", str(cpu), str(program)], stdin=source, stdout=subprocess.DEVNULL
        )
        _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} failed on {stdin}")
    return float(usage.ru_utime + usage.ru_stime)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", type=Path, default=Path("build/release"))
    parser.add_argument("--megabytes", type=int, default=210)
    parser.add_argument("--zeros", type=int, default=200_000_000)
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--cpu", type=int, default=0)
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PROGRAM")
    options = parser.parse_args()
    for tool in ("taskset", "cc", "/usr/bin/time"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed (Debian packages util-linux, gcc, time)")

    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        # Linked statically, as the release programs are.
        scanf = build_reference(folder, "scanf", SCANF_SOURCE, static=True)
        programs = {"maxpow": options.build / "maxpow", "scanf": scanf}
        programs.update(dict(item.split("=", 1) for item in options.also))
        inputs = write_inputs(folder, options.megabytes, options.zeros)

        print(f"{'input':<28} {'program':<16} {'CPU s (median)':>14} {'/ scanf':>8} {'peak KiB':>9}")
        for label, stdin in inputs.items():
            times: dict[str, list[float]] = {name: [] for name in programs}
            for _ in range(options.repetitions):
                order = list(programs)
                random.shuffle(order)
                for name in order:
                    times[name].append(cpu_seconds(Path(programs[name]), stdin, options.cpu))
            scanf_median = statistics.median(times["scanf"])
            for name in programs:
                median = statistics.median(times[name])
                print(f"{label:<28} {name:<16} {median:>14.3f} {median / scanf_median:>8.2f} {peak_kib(Path(programs[name]), stdin):>9,}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
