# SPDX-License-Identifier: MIT
"""Fails when a table of a document no longer matches the registry it
describes, so that a reader's table cannot drift from what it lists:

- tests/README.md, "The families": a row for each folder of tests/ that
  has a CMakeLists.txt, and none for another;
- assurance/README.md, "The parts": a row for each folder of assurance/
  that has a CMakeLists.txt, and none for another;
- tests/README.md, "Labels": a row for each ctest label that a CMake file
  of the tree sets, and none for another;
- .ci/README.md, "The steps": a row for each step that .ci/run begins, in
  its order;
- README.md, "Supported platforms": the compilers and standard libraries
  that .ci/matrix.sh has cells for, and no others;
- README.md: GoogleTest's packages, as tests/unit/CMakeLists.txt names
  them when it finds none;
- tests/README.md: the docs.* tests that a build under an emulator keeps,
  those that tests/docs/CMakeLists.txt registers before it returns there;
- tests/support/README.md and registry/README.md: each shared file's
  users, the files that import or include it;
- cmake/presets/README.md, "Presets": a row for each preset file, naming the presets
  it holds;
- .ci/README.md: the number of cross workflows, one for each preset on
  linux-cross.

    python3 -m tests.docs.registries

run from the top of the source tree.
"""

from __future__ import annotations

import json
import re
import sys
from pathlib import Path

from registry.markdown import table
from tests.support import presets

LABELS = re.compile(r'\bLABELS\s+(?:"([^"]*)"|([\w-]+))')
STEP = re.compile(r'^begin ([\w-]+) "', re.MULTILINE)
CELL = re.compile(r'^    "[\w.+-]+ (g\+\+|clang\+\+)-(\d+) \S+ (-|\d+)"$', re.MULTILINE)
CMAKE_FILES = ("CMakeLists.txt", "*.cmake")
CMAKE_FOLDERS = ("tests", "assurance", "cmake")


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


NUMBERS = ("no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
           "twelve", "thirteen", "fourteen", "fifteen", "sixteen")
SOURCES = ("*.py", "*.cpp", "*.h", "*.cppm", "*.cmake", "CMakeLists.txt")


def packages(text: str) -> dict[str, str]:
    """Each system's package in "Debian and Ubuntu: `libgtest-dev`; Fedora:
    ...", by the system's name."""
    found = {}
    for part in text.split(";"):
        systems, _, name = part.partition(":")
        for system in re.split(r",\s*|\s+and\s+", systems.strip()):
            found[system] = name.strip().strip("`")
    return found


def googletest(problems: list[str]) -> None:
    cmake = "".join(re.findall(r'"([^"]*)"', Path("tests/unit/CMakeLists.txt").read_text(encoding="utf-8")))
    readme = " ".join(Path("README.md").read_text(encoding="utf-8").split())
    wanted = re.search(r"Install its package \(([^)]*)\)", cmake)
    given = re.search(r"GoogleTest \(([^)]*)\)", readme)
    if not wanted or not given:
        problems.append("README.md or tests/unit/CMakeLists.txt: no list of GoogleTest's packages found")
    elif packages(wanted.group(1)) != packages(given.group(1)):
        problems.append(f"README.md: GoogleTest's packages are {packages(given.group(1))}, but"
                        f" tests/unit/CMakeLists.txt names {packages(wanted.group(1))}")


def emulated_docs(problems: list[str]) -> None:
    """The docs.* tests registered before tests/docs/CMakeLists.txt returns
    in a cross build run there, and tests/README.md names each."""
    text = Path("tests/docs/CMakeLists.txt").read_text(encoding="utf-8")
    end = text.find("if(CMAKE_CROSSCOMPILING)")
    kept = set(re.findall(r"NAME (docs\.[\w.-]+)", text[:end])) if end >= 0 else set()
    # The assurance tier's own docs test, registered with the tests in every build.
    kept |= set(re.findall(r"NAME (docs\.[\w.-]+)", Path("assurance/CMakeLists.txt").read_text(encoding="utf-8")))
    bullet = re.search(r"\n- every build under an emulator (.*?)\n(?:- |\n)",
                       Path("tests/README.md").read_text(encoding="utf-8"), re.DOTALL)
    named = {name for name in code(bullet.group(1)) if name.startswith("docs.") and name != "docs.*"} if bullet else set()
    compare("tests/README.md, the docs.* tests a build under an emulator keeps", sorted(named), sorted(kept),
            problems)


def shared_users(folder: str, heading: str, problems: list[str]) -> None:
    """FOLDER/README.md's table under HEADING: a row for each file of
    FOLDER that other files import or include, naming just those users."""
    package = folder.replace("/", ".")
    use = re.compile(rf'^(?:from|import) {re.escape(package)}(?:\.| import )(\w+)|^#include "{re.escape(folder)}/(\w+)\.h"',
                     re.MULTILINE)
    readme = f"{folder}/README.md"
    users: dict[str, set[str]] = {}
    for pattern in SOURCES:
        for path in Path(".").rglob(pattern):
            if path.parts[0] in ("build", ".git") or path.as_posix().startswith(folder + "/"):
                continue
            for module, header in use.findall(path.read_text(encoding="utf-8", errors="replace")):
                users.setdefault(module or header, set()).add(path.as_posix())
    for row in table(readme, heading)[1:]:
        stem = Path(code(row[0])[0]).stem
        listed = code(row[2])
        found = users.pop(stem, set())
        for user in sorted(found):
            if not any(user == entry or (entry.endswith("/") and user.startswith(entry)) for entry in listed):
                problems.append(f"{readme}: {user} uses {code(row[0])[0]}, not among its users")
        for entry in listed:
            if not any(user == entry or (entry.endswith("/") and user.startswith(entry)) for user in found):
                problems.append(f"{readme}: {entry} does not use {code(row[0])[0]}")
    for stem, found in users.items():
        problems.append(f"{readme}: no row for {stem}, which {', '.join(sorted(found))} use")


def preset_files(problems: list[str]) -> None:
    rows = {code(row[0])[0]: [name for name in code(row[2]) if "/" not in name]
            for row in table("cmake/presets/README.md", "# Presets")[1:]}
    paths = [path.relative_to(presets.TOP).as_posix() for path in presets.files()]
    compare("cmake/presets/README.md, Presets", list(rows), paths, problems)
    for path in paths:
        if path not in rows:
            continue
        data = json.loads(Path(path).read_text(encoding="utf-8"))
        held = {preset["name"] for kind in presets.KINDS for preset in data.get(f"{kind}Presets", [])}
        for name in rows[path]:
            if name not in held:
                problems.append(f"cmake/presets/README.md, Presets: {path} holds no preset {name}")
        # A preset is named, or built on a hidden one named; a workflow,
        # or its configure preset.
        covered = set(rows[path])
        for preset in data.get("configurePresets", []):
            parents = preset.get("inherits", [])
            if covered & set([parents] if isinstance(parents, str) else parents):
                covered.add(preset["name"])
        shown = [preset["name"] for preset in data.get("configurePresets", []) if not preset.get("hidden")]
        shown += [workflow["name"] for workflow in data.get("workflowPresets", [])
                  if workflow["steps"][0]["name"] not in covered]
        for name in dict.fromkeys(shown):
            if name not in covered:
                problems.append(f"cmake/presets/README.md, Presets: the row of {path} leaves out {name}")


def cross_count(problems: list[str]) -> None:
    count = sum(1 for _, preset in presets.read(presets.TOP / "CMakePresets.json", set())[0]
                if preset.get("inherits") == "linux-cross")
    for word in re.findall(r"\b(\w+) cross workflows\b", Path(".ci/README.md").read_text(encoding="utf-8")):
        if word.lower() in NUMBERS and NUMBERS.index(word.lower()) != count:
            problems.append(f".ci/README.md: '{word} cross workflows', but {count} presets are on linux-cross:"
                            " measure the run again")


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
    parts = [folder.rstrip("/") for row in table("assurance/README.md", "## The parts")[1:] for folder in code(row[1])]
    compare("assurance/README.md, The parts", parts,
            [path.parent.name for path in Path("assurance").glob("*/CMakeLists.txt")], problems)

    documented = [label for row in table("tests/README.md", "## Labels")[1:] for label in code(row[0])]
    labels: set[str] = set()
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

    compilers = next(row[1] for row in table("README.md", "### Supported platforms")[1:]
                     if row[0] == "compilers and standard libraries")
    if not compilers.startswith(matrix_sentence() + ";"):
        problems.append(f"README.md, Supported platforms: the compilers should begin '{matrix_sentence()};'"
                        f" as .ci/matrix.sh's cells say, not '{compilers}'")

    googletest(problems)
    emulated_docs(problems)
    shared_users("tests/support", "# What the test families share", problems)
    shared_users("registry", "# The registries", problems)
    preset_files(problems)
    cross_count(problems)

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("The tables of families, assurance parts, labels, CI steps, compilers, shared files and preset files, and the lists"
          " and counts of packages, emulated docs tests and cross workflows match what they list")
    return 0


if __name__ == "__main__":
    sys.exit(main())
