# SPDX-License-Identifier: MIT
"""Fails when a document's list of functions is not the registry's: a
list that follows a marker <!-- covered: KIND --> names just the functions
of that list of registry/covered.json (proof, conversions, fuzz,
fuzz:TARGET, instructions, exhaustive, all) or, for `headers`, every
public name of registry/api.json; a marker needs a list after it (`a`,
`b` and `c`; a, b or c; each name may be followed by a parenthesis). The
functions a `python3 -m assurance.proof` command names are the proof's,
and a preset's description lists those of the list named as the preset.
Other prose is free: only marked lists and commands are held to the
registries.

The documents are the Markdown files of the tree but CHANGELOG.md (a
history) and REFERENCE.md (written from registry/api.json), and the
presets' descriptions.

    python3 -m tests.docs.covered

run from the top of the source tree.
"""

from __future__ import annotations

import json
import re
import sys
from pathlib import Path

import registry.api as api
import registry.covered as covered

KINDS = ["proof", "conversions", "headers", "fuzz", "instructions", "exhaustive", "all"]
MARKER = re.compile(r"(?<!`)<!--\s*covered:\s*([\w:]+)\s*-->\s*")
SKIP = ("build", ".git", "node_modules")
UNCHECKED = ("CHANGELOG.md", "REFERENCE.md")


def lists(text: str, functions: list[str]) -> re.Pattern[str]:
    name = "(?:" + "|".join(sorted((re.escape(f) for f in functions), key=len, reverse=True)) + ")"
    item = rf"`?\b{name}\b`?(?: \([^()]*\))?"
    separator = r"(?:,\s+(?:and\s+|or\s+)?|\s+(?:and|or)\s+| )"
    return re.compile(rf"{item}(?:{separator}{item})*")


def found(match: str, functions: list[str]) -> list[str]:
    return [word for word in re.findall(r"\w+", re.sub(r"\([^()]*\)", "", match)) if word in functions]


def kind_names(kind: str, where: str, problems: list[str]) -> list[str] | None:
    if kind == "headers":
        return [entry.name for entry in api.entries()]
    try:
        return covered.names(kind)
    except KeyError:
        problems.append(f"{where}: no list '{kind}' in the registry (one of {', '.join(KINDS)}, fuzz:TARGET)")
        return None


def check_text(where: str, text: str, default: str | None, problems: list[str]) -> None:
    functions = list(dict.fromkeys(covered.names("all") + [entry.name for entry in api.entries()]))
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
        kind = kind or (default if len(named) > 1 else None)
        if kind is None:
            continue
        wanted = kind_names(kind, where, problems)
        if wanted is not None and sorted(named) != sorted(wanted):
            problems.append(f"{where}: '{match.group(0)}' names {', '.join(named)}, but the registry's"
                            f" list '{kind}' is {', '.join(wanted) or 'empty'}")


def documents() -> list[Path]:
    return sorted(path for path in Path(".").rglob("*.md")
                  if path.parts[0] not in SKIP and path.name not in UNCHECKED)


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
    print(f"Every marked list of functions matches registry/covered.json or registry/api.json"
          f" ({', '.join(covered.names('all'))})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
