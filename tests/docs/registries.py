# SPDX-License-Identifier: MIT
"""Fails when a table of a document no longer matches the registry it
describes, so that a reader's table cannot drift from what it lists:

- tests/README.md, "The families": a row for each folder of tests/ that
  has a CMakeLists.txt, and none for another;
- tests/README.md, "Labels": a row for each ctest label that a CMake file
  of the tree sets, and none for another;
- .ci/README.md, "The steps": a row for each step that .ci/run begins, in
  its order;
- README.md, "Supported platforms": the compilers and standard libraries
  that .ci/matrix.sh has cells for, and no others.

    python3 -m tests.docs.registries

run from the top of the source tree.
"""

from __future__ import annotations

import re
import sys
from pathlib import Path

from tests.support.markdown import table

LABELS = re.compile(r'\bLABELS\s+(?:"([^"]*)"|([\w-]+))')
STEP = re.compile(r'^begin ([\w-]+) "', re.MULTILINE)
CELL = re.compile(r'^    "[\w.+-]+ (g\+\+|clang\+\+)-(\d+) \S+ (-|\d+)"$', re.MULTILINE)
CMAKE_FILES = ("CMakeLists.txt", "*.cmake")
CMAKE_FOLDERS = ("tests", "tools", "bench", "fuzz", "cmake")


def code(cell: str) -> list[str]:
    """The `code` spans of a cell."""
    return re.findall(r"`([^`]+)`", cell)


def versions(numbers: list[int]) -> str:
    """11 and 12; 14, 15 and 16; a run of four or more, 13 to 16: as the
    README writes them."""
    if len(numbers) > 3 and numbers == list(range(numbers[0], numbers[-1] + 1)):
        return f"{numbers[0]} to {numbers[-1]}"
    words = [str(number) for number in numbers]
    return words[0] if len(words) == 1 else ", ".join(words[:-1]) + " and " + words[-1]


def matrix_sentence() -> str:
    """What the cells of .ci/matrix.sh test, in the README's words."""
    cells = CELL.findall(Path(".ci/matrix.sh").read_text(encoding="utf-8"))
    if not cells:
        raise SystemExit(".ci/matrix.sh: no cells found")

    def of(compiler: str, libcxx: bool) -> list[int]:
        return sorted(int(version) for name, version, library in cells
                      if name == compiler and (library != "-") == libcxx)

    parts = [f"GCC {versions(of('g++', False))} with libstdc++",
             f"Clang {versions(of('clang++', False))} with libstdc++, and Clang "
             f"{versions(of('clang++', True))} each with its own libc++"]
    return "; ".join(parts)


def compare(what: str, documented: list[str], registered: list[str], problems: list[str]) -> None:
    for name in sorted(set(registered) - set(documented)):
        problems.append(f"{what}: {name} has no row")
    for name in sorted(set(documented) - set(registered)):
        problems.append(f"{what}: the row {name} names nothing that exists")


def main() -> int:
    problems: list[str] = []

    families = [folder.rstrip("/") for row in table("tests/README.md", "## The families")[1:]
                for folder in code(row[1]) if not folder.startswith("..")]
    folders = [path.parent.name for path in Path("tests").glob("*/CMakeLists.txt")]
    compare("tests/README.md, The families", families, folders, problems)

    documented = [label for row in table("tests/README.md", "## Labels")[1:] for label in code(row[0])]
    labels = set()
    for folder in (Path("."),) + tuple(Path(name) for name in CMAKE_FOLDERS):
        for pattern in CMAKE_FILES:
            for path in folder.glob(pattern if folder == Path(".") else f"**/{pattern}"):
                for quoted, bare in LABELS.findall(path.read_text(encoding="utf-8")):
                    labels |= set(filter(None, (quoted or bare).split(";")))
    compare("tests/README.md, Labels", documented, sorted(labels), problems)

    steps = [code(row[0])[0] if code(row[0]) else row[0] for row in table(".ci/README.md", "## The steps")[1:]]
    begun = STEP.findall(Path(".ci/run").read_text(encoding="utf-8"))
    compare(".ci/README.md, The steps", steps, begun, problems)
    if not problems and steps != begun:
        problems.append(f".ci/README.md, The steps: rows in the order {steps}, .ci/run's is {begun}")

    compilers = next(row[1] for row in table("README.md", "## Supported platforms")[1:]
                     if row[0] == "compilers and standard libraries")
    if not compilers.startswith(matrix_sentence() + ";"):
        problems.append(f"README.md, Supported platforms: the compilers should begin '{matrix_sentence()};'"
                        f" as .ci/matrix.sh's cells say, not '{compilers}'")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("The tables of families, labels, CI steps and compilers match what they list")
    return 0


if __name__ == "__main__":
    sys.exit(main())
