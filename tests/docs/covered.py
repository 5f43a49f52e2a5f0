# SPDX-License-Identifier: MIT
"""Fails when a document names another set of covered functions than the
registry, tests/support/covered.json, holds:

- a list of two or more of its functions (`a`, `b` and `c`; a, b or c;
  each name may be followed by a parenthesis) must follow a marker
  <!-- covered: KIND --> naming the registry's list it is (proof,
  conversions, headers, fuzz, fuzz:TARGET, instructions, exhaustive, all), and
  name just that list's functions; a marker needs a list after it;
- the functions a `python3 -m assurance.proof` command names are the proof's;
  a preset's description lists those of the list named as the preset;
- "both conversions", "two conversions" ... count the conversions' rows.

The documents are the Markdown files of the tree but CHANGELOG.md (a
history), and the presets' descriptions.

    python3 -m tests.docs.covered

run from the top of the source tree.
"""

from __future__ import annotations

import json
import re
import sys
from pathlib import Path

import tests.support.covered as covered

KINDS = ["proof", "conversions", "headers", "fuzz", "instructions", "exhaustive", "all"]
NUMBERS = ("no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten")
MARKER = re.compile(r"(?<!`)<!--\s*covered:\s*([\w:]+)\s*-->\s*")
COUNT = re.compile(r"\b(both|no|one|two|three|four|five|six|seven|eight|nine|ten|\d+)\s+(?:binary\s+)?conversions\b",
                   re.IGNORECASE)
SKIP = ("build", ".git", "node_modules")


def lists(text: str, functions: list[str]) -> re.Pattern[str]:
    name = "(?:" + "|".join(sorted((re.escape(f) for f in functions), key=len, reverse=True)) + ")"
    item = rf"`?\b{name}\b`?(?: \([^()]*\))?"
    separator = r"(?:,\s+(?:and\s+|or\s+)?|\s+(?:and|or)\s+| )"
    return re.compile(rf"{item}(?:{separator}{item})*")


def found(match: str, functions: list[str]) -> list[str]:
    return [word for word in re.findall(r"\w+", re.sub(r"\([^()]*\)", "", match)) if word in functions]


def kind_names(kind: str, where: str, problems: list[str]) -> list[str] | None:
    try:
        return covered.names(kind)
    except KeyError:
        problems.append(f"{where}: no list '{kind}' in the registry (one of {', '.join(KINDS)}, fuzz:TARGET)")
        return None


def check_text(where: str, text: str, default: str | None, problems: list[str]) -> None:
    functions = covered.names("all")
    text = " ".join(text.split())
    pattern = lists(text, functions)
    marked = {}
    for marker in MARKER.finditer(text):
        match = pattern.match(text, marker.end())
        if not match:
            problems.append(f"{where}: the marker '{marker.group(0).strip()}' is followed by no list of"
                            " covered functions")
            continue
        marked[match.start()] = marker.group(1)
    for match in pattern.finditer(text):
        named = found(match.group(0), functions)
        kind = marked.get(match.start())
        if kind is None and len(named) > 1 and re.search(r"-m assurance\.proof(?: --?[\w-]+(?:[ =]\S+)?)*\s*$", text[:match.start()]):
            kind = "proof"
        if kind is None and len(named) < 2:
            continue
        kind = kind or default
        if kind is None:
            problems.append(f"{where}: '{match.group(0)}' names covered functions with no marker"
                            " <!-- covered: KIND --> before it, to say which list it is")
            continue
        wanted = kind_names(kind, where, problems)
        if wanted is not None and sorted(named) != sorted(wanted):
            problems.append(f"{where}: '{match.group(0)}' names {', '.join(named)}, but the registry's"
                            f" list '{kind}' is {', '.join(wanted) or 'empty'} (tests/support/covered.json)")
    conversions = len(covered.names("conversions"))
    for match in COUNT.finditer(text):
        word = match.group(1).lower()
        count = 2 if word == "both" else int(word) if word.isdigit() else NUMBERS.index(word)
        if count != conversions:
            problems.append(f"{where}: '{match.group(0)}', but tests/support/covered.json has {conversions}"
                            " conversions")


def documents() -> list[Path]:
    return sorted(path for path in Path(".").rglob("*.md")
                  if path.parts[0] not in SKIP and path.name != "CHANGELOG.md")


def main() -> int:
    problems: list[str] = []
    try:
        covered.rows()
    except covered.RegistryError as error:
        print(error)
        return 1
    for path in documents():
        check_text(path.as_posix(), path.read_text(encoding="utf-8"), None, problems)
    for path in [Path("CMakePresets.json"), *sorted(Path("cmake/presets").glob("*.json"))]:
        data = json.loads(path.read_text(encoding="utf-8"))
        for kind, presets in data.items():
            for preset in presets if kind.endswith("Presets") else []:
                name = preset.get("name", "")
                check_text(f"{path}, preset {name}", preset.get("description", ""),
                           name if name in KINDS else None, problems)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"Every document's list of covered functions matches tests/support/covered.json"
          f" ({', '.join(covered.names('all'))})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
