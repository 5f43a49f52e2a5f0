#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Guards the include cost of the headers: the preprocessed lines each one
brings into a user's file beyond its own, at most 1.02 times those of the
standard headers its interface cannot do without. Run by the bench
preset's test step, with g++ and clang++:

    cmake --workflow --preset bench

A count is of the lines of `c++ -E -P` (no line markers) that are not
blank. A file holding just `#include <bitdemo/binLib.h>` is counted, less
the lines of the header itself (told apart by a second run, with line
markers); a file holding just <memory>, <span> and <stdexcept> is the
comparison. Each header is counted at every standard it supports, and
binLib.h also with exceptions off, where <stdexcept> gives way to <cstdio>
and <cstdlib> for its message and std::abort. The counts are the same on
every run with the same compiler and standard library; each is printed
beside its baseline in assurance/bench/include_cost.json, which

    python3 -m assurance.bench.include_cost --compiler g++-12 --compiler clang++ --update

writes again (assurance/bench/README.md says when).
"""

from __future__ import annotations

import argparse
import json
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
BASELINE = HERE / "include_cost.json"
LIMIT = 1.02
MARKER = re.compile(r'^# \d+ "(.*)"')


@dataclass(frozen=True)
class Case:
    header: str
    standards: tuple[int, ...]
    # What the interface cannot do without: the comparison.
    needed: tuple[str, ...]
    flags: tuple[str, ...] = ()
    mode: str = ""


CASES = (
    Case("bitdemo/binLib.h", (20, 23), ("memory", "span", "stdexcept")),
    Case("bitdemo/binLib.h", (20, 23), ("memory", "span", "cstdio", "cstdlib"),
         ("-fno-exceptions",), "exceptions off"),
    Case("maxpow/citireLib.h", (17, 20, 23), ("cstdio", "cstdint")),
)


class Preprocessor:
    def __init__(self, compiler: str):
        self.compiler = compiler
        self.version = subprocess.run([compiler, "--version"], capture_output=True, text=True,
                                      check=True).stdout.splitlines()[0]
        self.std_flags: dict[int, str] = {}

    def std_flag(self, standard: int) -> str:
        """-std=c++23, or the name an older compiler knows it by (c++2b)."""
        if standard not in self.std_flags:
            names = {17: ["c++17"], 20: ["c++20", "c++2a"], 23: ["c++23", "c++2b"]}[standard]
            for name in names:
                tried = subprocess.run([self.compiler, f"-std={name}", "-x", "c++", "-E", "-"],
                                       input="", capture_output=True, text=True, check=False)
                if tried.returncode == 0:
                    self.std_flags[standard] = f"-std={name}"
                    break
            else:
                sys.exit(f"{self.compiler} knows no flag for C++{standard}")
        return self.std_flags[standard]

    def output(self, source: str, standard: int, flags: tuple[str, ...], markers: bool) -> list[str]:
        command = [self.compiler, self.std_flag(standard), *flags, f"-I{ROOT}", "-E", "-x", "c++", "-"]
        if not markers:
            command.insert(-3, "-P")
        done = subprocess.run(command, input=source, capture_output=True, text=True, check=False)
        if done.returncode != 0:
            sys.exit(f"{' '.join(command)} failed on\n{source}{done.stderr}")
        return done.stdout.splitlines()

    def lines(self, source: str, standard: int, flags: tuple[str, ...]) -> int:
        return sum(1 for line in self.output(source, standard, flags, False) if line.strip())

    def own_lines(self, header: str, standard: int, flags: tuple[str, ...]) -> int:
        """The lines that come from the header itself."""
        own, current = 0, ""
        for line in self.output(f"#include <{header}>\n", standard, flags, True):
            marker = MARKER.match(line)
            if marker:
                current = marker.group(1)
            elif line.strip() and Path(current).resolve() == ROOT / header:
                own += 1
        return own


def includes(names: tuple[str, ...]) -> str:
    return "".join(f"#include <{name}>\n" for name in names)


def measure(compilers: list[str]) -> tuple[dict[str, str], dict[str, dict[str, float]]]:
    """Versions and figures, keyed by the compiler's file name, as
    CMake gives a full path."""
    versions, jobs = {}, []
    with ThreadPoolExecutor(max_workers=2) as pool:
        for compiler in compilers:
            cpp = Preprocessor(compiler)
            versions[Path(compiler).name] = cpp.version
            for case in CASES:
                for standard in case.standards:
                    name = (f"{Path(compiler).name} C++{standard} {case.header}"
                            + (f", {case.mode}" if case.mode else ""))
                    cpp.std_flag(standard)  # found once, before the threads ask
                    jobs.append((name,
                                 pool.submit(cpp.lines, f"#include <{case.header}>\n", standard, case.flags),
                                 pool.submit(cpp.own_lines, case.header, standard, case.flags),
                                 pool.submit(cpp.lines, includes(case.needed), standard, case.flags)))
    figures = {}
    for name, total, own, needed in jobs:
        brought = total.result() - own.result()
        figures[name] = {"brought": brought, "needed": needed.result(),
                         "ratio": round(brought / needed.result(), 4)}
    return versions, figures


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--compiler", action="append", required=True,
                        help="a C++ compiler to count with (repeatable): g++ and clang++")
    parser.add_argument("--baseline", type=Path, default=BASELINE)
    parser.add_argument("--update", action="store_true", help="write the counts as the new baseline")
    args = parser.parse_args()

    versions, figures = measure(args.compiler)
    if args.update:
        args.baseline.write_text(json.dumps({"compilers": versions, "figures": figures}, indent=2) + "\n")
        print(f"wrote {args.baseline}")
    baseline = json.loads(args.baseline.read_text()) if args.baseline.exists() else {}
    for compiler, version in versions.items():
        if baseline.get("compilers", {}).get(compiler) != version:
            print(f"note: {compiler} is {version}; the baseline was counted with "
                  f"{baseline.get('compilers', {}).get(compiler)}: a compiler or its standard "
                  "library changes the counts")

    over = []
    print(f"{'preprocessed lines':<58} {'brought':>8} {'needed':>8} {'ratio':>7} {'baseline':>9}")
    for name, figure in figures.items():
        base = baseline.get("figures", {}).get(name)
        shown = f"{base['ratio']:>9.4f}" if base else f"{'none':>9}"
        flag = f"  above {LIMIT}" if figure["ratio"] > LIMIT else ""
        if base and figure["brought"] > base["brought"] and not flag:
            flag = f"  {figure['brought'] - base['brought']} more lines than the baseline"
        print(f"{name:<58} {figure['brought']:>8} {figure['needed']:>8} {figure['ratio']:>7.4f} {shown}{flag}")
        if figure["ratio"] > LIMIT:
            over.append(name)
    if over:
        print(f"\nFAILED: {', '.join(over)}. A header brings in more than {LIMIT} times what its "
              "interface needs: drop the include that did it.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
