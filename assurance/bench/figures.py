# SPDX-License-Identifier: MIT
"""Fails when a figure of assurance/bench/README.md that a guard measures disagrees
with that guard's baseline, so that the document cannot drift from what
the guards hold:

- the whole-process table: each program's instructions within the
  instruction guard's tolerance of assurance/bench/baseline.json, and each ratio the
  quotient of its row's counts;
- the include-cost table: each count the one in assurance/bench/include_cost.json,
  and each ratio the quotient of its two counts.

    python3 -m assurance.bench.figures

run from the top of the source tree (the dev preset's docs.bench-figures).
"""

from __future__ import annotations

import json
import re
import sys
from pathlib import Path

from registry.markdown import table

README = Path("assurance/bench/README.md")
TOLERANCE = 1.10  # the instruction guard's (assurance/bench/instructions.py)
WHOLE_PROCESS_KEYS = {
    ("bitdemo", ""): "bitdemo, whole process",
    ("maxpow", "3 4"): "maxpow '3 4', whole process",
    ("maxpow", "3 2147483647"): "maxpow '3 2147483647', whole process",
}
INCLUDE_COST_COMPILERS = {"g++ 12.2": "g++-12", "clang++ 14": "clang++"}


def number(cell: str) -> float:
    found = re.match(r"[\d,.]+", cell)
    if not found:
        raise SystemExit(f"{README}: '{cell}' is not a figure")
    return float(found[0].replace(",", ""))


def near(ratio: str, numerator: float, denominator: float) -> bool:
    """Whether ratio, as written, is numerator / denominator rounded to its
    digits."""
    digits = len(ratio.partition(".")[2])
    return abs(float(ratio) - numerator / denominator) <= 0.5 * 10.0**-digits + 1e-12


def whole_process(problems: list[str]) -> None:
    baseline = json.loads(Path("assurance/bench/baseline.json").read_text())["figures"]
    rows = table(README, "### Whole process")[1:]
    seen = set()
    for program, given, ours, dynamic, to_dynamic, static, to_static, *_ in rows:
        row = (program.strip("`"), given.strip("`"))
        key = WHOLE_PROCESS_KEYS.get(row)
        if key is None:
            problems.append(f"whole process: no baseline figure for the row {row}")
            continue
        seen.add(row)
        count, expected = number(ours), baseline[key]
        if not expected / TOLERANCE <= count <= expected * TOLERANCE:
            problems.append(f"whole process, {row}: {count:,.0f} instructions, the baseline {expected:,.0f}")
        for ratio, reference in ((to_dynamic, dynamic), (to_static, static)):
            if not near(ratio, count, number(reference)):
                problems.append(f"whole process, {row}: ratio {ratio} is not {count:,.0f} / {reference}")
    for row in sorted(set(WHOLE_PROCESS_KEYS) - seen):
        problems.append(f"whole process: no row for {row}")


def include_cost(problems: list[str]) -> None:
    figures = json.loads(Path("assurance/bench/include_cost.json").read_text())["figures"]
    header, *rows = table(README, "### Include cost")
    for header_cell, column in ((header[2], 2), (header[4], 4)):
        compiler = INCLUDE_COST_COMPILERS[header_cell.partition(",")[0]]
        standard = header_cell.partition(", ")[2]
        for row in rows:
            header_name = row[0].replace("`", "")
            key = f"{compiler} {standard} {header_name}"
            if key not in figures:
                problems.append(f"include cost: no baseline figure '{key}'")
                continue
            brought, needed = (number(part.strip()) for part in row[column].split("/"))
            if (brought, needed) != (figures[key]["brought"], figures[key]["needed"]):
                problems.append(f"include cost, {key}: {row[column]}, the baseline "
                                f"{figures[key]['brought']} / {figures[key]['needed']}")
            if not near(row[column + 1], brought, needed):
                problems.append(f"include cost, {key}: ratio {row[column + 1]} is not {row[column]}")


def main() -> int:
    problems: list[str] = []
    whole_process(problems)
    include_cost(problems)
    for problem in problems:
        print(f"{README}: {problem}")
    if problems:
        return 1
    print(f"{README}: the guards' figures agree with their baselines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
