#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Guards the speed reached: counts instructions under valgrind's callgrind,
the same on every run, and fails when any figure rises more than 10% above
its baseline in assurance/bench/baseline.json. Run by the bench preset's test step:

    cmake --workflow --preset bench

Per-call and per-character figures are the difference between two runs
that do K1 and K2 calls (or characters), divided by K2 - K1, so that the
start-up and every fixed cost cancel. Whole-process figures are the counts
of one run of each program, with a fixed, minimal environment.

After a change that makes a figure rise for a good reason, or fall, take
the new baseline (assurance/bench/README.md says when) with:

    python3 -m assurance.bench.instructions --update
"""

from __future__ import annotations

import argparse
import json
import re
import sys
from pathlib import Path

from assurance.bench.callgrind import instructions
import registry.covered as covered

HERE = Path(__file__).resolve().parent

BASELINE = HERE / "baseline.json"
TOLERANCE = 1.10
CALLS = (1_000, 11_000)
CHARACTERS = (1_200, 121_200)
WHITE_SPACE = " \t\n\v\f\r"


def per_step(counts: tuple[int, ...], steps: tuple[int, int]) -> float:
    return (counts[1] - counts[0]) / (steps[1] - steps[0])


def measure(args: argparse.Namespace) -> dict[str, float]:
    def count(command: list[str], stdin: bytes = b"") -> int:
        return instructions(command, stdin, args.valgrind)

    figures = {}
    # Each figure of registry/covered.json's rows, and what the driver
    # (instructions.cpp) calls for it; the driver refuses a name it lacks.
    for name, what in (figure for row in covered.rows() for figure in row["instructions"]):
        counts = tuple(count([args.driver, what, str(k)]) for k in CALLS)
        figures[name] = per_step(counts, CALLS)

    # Reading, through maxpow itself: a long run before the first number.
    for name, run_of in (
        ("reading white space, per character", WHITE_SPACE),
        ("reading digits, per character", "0"),
    ):
        counts = tuple(
            count([args.maxpow], (run_of * (n // len(run_of)) + "3 4\n").encode())
            for n in CHARACTERS
        )
        figures[name] = per_step(counts, CHARACTERS)

    figures["bitdemo, whole process"] = count([args.bitdemo])
    for text in ("3 4", "3 2147483647"):
        figures[f"maxpow '{text}', whole process"] = count([args.maxpow], f"{text}\n".encode())
    return figures


def compiler_of(build: Path) -> str:
    """The C++ compiler of a build, as CMake names it: "GNU 12.2.0"."""
    for found in build.glob("CMakeFiles/*/CMakeCXXCompiler.cmake"):
        text = found.read_text()
        name = re.search(r'^set\(CMAKE_CXX_COMPILER_ID "(.*)"\)', text, re.MULTILINE)
        version = re.search(r'^set\(CMAKE_CXX_COMPILER_VERSION "(.*)"\)', text, re.MULTILINE)
        if name and version:
            return f"{name.group(1)} {version.group(1)}"
    return "unknown"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=HERE.parents[1] / "build" / "bench",
                        help="the bench build, for the programs not named (default: build/bench)")
    parser.add_argument("--valgrind", default="valgrind")
    parser.add_argument("--driver", help="the instructions program (default: in --build)")
    parser.add_argument("--bitdemo", help="(default: in --build)")
    parser.add_argument("--maxpow", help="(default: in --build)")
    parser.add_argument("--compiler", help="the compiler that built them, kept with the baseline")
    parser.add_argument("--baseline", type=Path, default=BASELINE)
    parser.add_argument("--update", action="store_true",
                        help="write the figures measured as the new baseline")
    args = parser.parse_args()
    for program, file_name in (("driver", "assurance/bench/instructions"), ("bitdemo", "bitdemo"),
                               ("maxpow", "maxpow")):
        if getattr(args, program) is None:
            setattr(args, program, str(args.build / file_name))
            if not Path(getattr(args, program)).exists():
                sys.exit(f"{getattr(args, program)} is missing: run cmake --workflow --preset bench")
    if args.compiler is None:
        args.compiler = compiler_of(args.build)

    figures = measure(args)

    if args.update:
        baseline = {"compiler": args.compiler,
                    "figures": {name: round(value, 2) for name, value in figures.items()}}
        args.baseline.write_text(json.dumps(baseline, indent=2) + "\n")
        print(f"wrote {args.baseline}")

    baseline = json.loads(args.baseline.read_text())
    if baseline.get("compiler") != args.compiler:
        print(f"note: the baseline was counted with {baseline.get('compiler')}, "
              f"these with {args.compiler}: a compiler changes the counts")
    risen = []
    print(f"{'instructions':<40} {'measured':>12} {'baseline':>12} {'ratio':>7}")
    for name, value in figures.items():
        base = baseline["figures"].get(name)
        if base is None:
            print(f"{name:<40} {value:>12,.2f} {'none':>12}")
            risen.append(name)
            continue
        ratio = value / base
        flag = "  more than 10% above" if ratio > TOLERANCE else ""
        print(f"{name:<40} {value:>12,.2f} {base:>12,.2f} {ratio:>7.3f}{flag}")
        if ratio > TOLERANCE:
            risen.append(name)
    if risen:
        print(f"\nFAILED: {', '.join(risen)}. A slower change must be undone or justified; "
              "if justified, python3 -m assurance.bench.instructions --update takes the new baseline.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
