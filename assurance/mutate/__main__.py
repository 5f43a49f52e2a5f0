# SPDX-License-Identifier: MIT
"""python3 -m assurance.mutate: the whole pass, some faults (--only), or the
faults generated only (--check, --list); see assurance/mutate/__init__.py."""

from __future__ import annotations

import argparse
import signal
import sys
from pathlib import Path

from . import tree
from .equivalent import EQUIVALENT
from .generator import generate, key_problems
from .runner import Stopped, full_pass, stop


def main() -> int:
    parser = argparse.ArgumentParser(prog="python3 -m assurance.mutate",
                                     description="Plants generated faults in the product code and runs the tests.")
    parser.add_argument("--only", action="append", default=[], metavar="TEXT",
                        help="plant only the faults whose key holds this text (repeatable: any of them)")
    parser.add_argument("--jobs", type=int, default=2, help="tests run side by side (default 2)")
    parser.add_argument("--build", type=Path, default=None, metavar="DIR",
                        help="the configured build --check and --list read the tree from (default build/dev)")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="generate every fault and check the list of"
                      " equivalent ones against them; no builds")
    mode.add_argument("--list", action="store_true", help="print every fault's key")
    options = parser.parse_args()
    source = Path(__file__).resolve().parent.parent.parent

    if not (options.check or options.list):
        return full_pass(source, options.only, options.jobs)
    try:
        mutants = generate(tree.read(source, (options.build or source / "build" / "dev").resolve(), options.jobs))
    except (tree.TreeError, ValueError) as error:
        print(error, file=sys.stderr)
        return 1
    problems = key_problems(mutants, EQUIVALENT)
    for problem in problems:
        print(problem)
    if options.list:
        for m in mutants:
            print(m.describe())
    found = sum(1 for m in mutants if m.key in EQUIVALENT)
    print(f"{len(mutants)} faults generated, {found} of {len(EQUIVALENT)} listed equivalent ones found")
    return 1 if problems else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        sys.exit(main())
    except Stopped:
        print("\nstopped; the scratch copy is removed", file=sys.stderr)
        sys.exit(130)
