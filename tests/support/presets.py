#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints every configure preset, hidden ones too, with the file that holds
it and its description: the presets' one list is their files, and this is
how to read it. Also writes the presets of the foreign Debian
architectures, which the table of cmake/linux-cross.cmake decides.

    python3 -m tests.support.presets
    python3 -m tests.support.presets --children NAME    the presets built on NAME alone
    python3 -m tests.support.presets --list KIND        the names of KIND (configure, build,
                                                test, package, workflow), in CMake's order
    python3 -m tests.support.presets --write            each architecture's presets in
                                                cmake/presets/cross.json from the table, and
                                                every preset file in one layout
    python3 -m tests.support.presets --check            fails, saying which, where --write would
                                                change a file
"""

from __future__ import annotations

import json
import re
import sys
from pathlib import Path
from typing import Any

TOP = Path(__file__).resolve().parents[2]
KINDS = ("configure", "build", "test", "package", "workflow")
CROSS = TOP / "cmake/presets/cross.json"
TABLE = TOP / "cmake/linux-cross.cmake"
# A line of the file is at most this long, but for a list of strings.
WIDTH = 100


def read(path: Path, seen: set[Path]) -> tuple[list[tuple[Path, dict[str, Any]]], set[str]]:
    """The configure presets of path and of the files it includes, each file
    once, in the order CMake reads them, and the names of the workflows."""
    if path in seen:
        return [], set()
    seen.add(path)
    data = json.loads(path.read_text(encoding="utf-8"))
    found, workflows = [], {workflow["name"] for workflow in data.get("workflowPresets", [])}
    for included in data.get("include", []):
        more, named = read((path.parent / included).resolve(), seen)
        found += more
        workflows |= named
    found += [(path, preset) for preset in data.get("configurePresets", [])]
    return found, workflows


def files(path: Path = TOP / "CMakePresets.json", seen: set[Path] | None = None) -> list[Path]:
    """The preset files, in the order CMake lists their presets: a file's
    own, then those of each file it includes, each file once."""
    seen = set() if seen is None else seen
    if path in seen:
        return []
    seen.add(path)
    found = [path]
    for included in json.loads(path.read_text(encoding="utf-8")).get("include", []):
        found += files((path.parent / included).resolve(), seen)
    return found


def names(kind: str) -> list[str]:
    return [preset["name"] for path in files()
            for preset in json.loads(path.read_text(encoding="utf-8")).get(f"{kind}Presets", [])
            if not preset.get("hidden")]


def architectures() -> list[tuple[str, str]]:
    """Debian's name and what the preset is for, of each row of the table."""
    text = TABLE.read_text(encoding="utf-8")
    table = re.search(r"set\(bitmax_debian_architectures\n(.*?)\n\)", text, re.DOTALL)
    if not table:
        raise SystemExit(f"{TABLE}: no set(bitmax_debian_architectures ...)")
    rows = [re.fullmatch(r'\s*"(\S+) \S+ \S+ \S+ ([^";]+)"', line) for line in table.group(1).splitlines()]
    if not all(rows):
        raise SystemExit(f"{TABLE}: each row is \"ARCH TRIPLE PROCESSOR QEMU what it catches\"")
    return [(row.group(1), row.group(2)) for row in rows if row]


def with_architectures(data: dict[str, Any]) -> dict[str, Any]:
    """cross.json's presets with those on linux-cross written anew from the
    table, after the others of each kind."""
    generated = {arch for arch, _ in architectures()}
    old = {preset["name"] for preset in data["configurePresets"] if preset.get("inherits") == "linux-cross"}
    for kind in KINDS:
        data[f"{kind}Presets"] = [preset for preset in data.get(f"{kind}Presets", [])
                                  if preset["name"] not in old | generated]
    for arch, purpose in architectures():
        data["configurePresets"].append({
            "name": arch,
            "displayName": f"Linux {arch}",
            "inherits": "linux-cross",
            "description": f"{purpose}; cross-built and tested under qemu-user",
            "cacheVariables": {"BITMAX_DEBIAN_ARCH": arch},
        })
        data["buildPresets"].append({"name": arch, "configurePreset": arch})
        data["testPresets"].append({"name": arch, "inherits": "base", "configurePreset": arch})
        data["workflowPresets"].append({"name": arch, "steps": [
            {"type": step, "name": arch} for step in ("configure", "build", "test")]})
    return data


def layout(value: object, indent: int = 0, key: str = "") -> str:
    """JSON as the preset files write it: an object or list on one line
    where it fits (a list of strings always), else one member a line."""
    prefix = " " * indent + (json.dumps(key) + ": " if key else "")
    inline = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (dict, list)) or not value:
        return prefix + inline
    if (isinstance(value, list) and all(isinstance(item, str) for item in value)) or len(prefix + inline) <= WIDTH:
        return prefix + inline
    inner = ([layout(item, indent + 2, name) for name, item in value.items()] if isinstance(value, dict)
             else [layout(item, indent + 2) for item in value])
    opening, closing = ("{", "}") if isinstance(value, dict) else ("[", "]")
    return prefix + opening + "\n" + ",\n".join(inner) + "\n" + " " * indent + closing


def written() -> dict[Path, str]:
    """Each preset file as --write writes it."""
    texts = {}
    for path in files():
        data = json.loads(path.read_text(encoding="utf-8"))
        texts[path] = layout(with_architectures(data) if path == CROSS else data) + "\n"
    return texts


def main() -> int:
    arguments = sys.argv[1:]
    if arguments[:1] == ["--children"] and len(arguments) == 2:
        for _, preset in read(TOP / "CMakePresets.json", set())[0]:
            if preset.get("inherits") in (arguments[1], [arguments[1]]):
                print(preset["name"])
        return 0
    if arguments[:1] == ["--list"] and len(arguments) == 2 and arguments[1] in KINDS:
        print("\n".join(names(arguments[1])))
        return 0
    if arguments in (["--write"], ["--check"]):
        texts = written()
        stale = [path for path, text in texts.items() if path.read_text(encoding="utf-8") != text]
        for path in stale:
            if arguments == ["--write"]:
                path.write_text(texts[path], encoding="utf-8")
            else:
                print(f"{path.relative_to(TOP)} is not as 'python3 -m tests.support.presets --write' writes it"
                      " (the architectures of cmake/linux-cross.cmake, and the layout)")
        return 1 if stale and arguments == ["--check"] else 0
    if arguments:
        print(__doc__, file=sys.stderr)
        return 2
    found, workflows = read(TOP / "CMakePresets.json", set())
    for path, preset in found:
        name = preset["name"]
        kind = "hidden" if preset.get("hidden") else ("workflow" if name in workflows else "configure")
        print(f"{name:<20} {kind:<9} {path.relative_to(TOP)}")
        print(f"    {preset.get('description', '(no description)')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
