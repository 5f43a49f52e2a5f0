#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints every configure preset, hidden ones too, with the file that holds
it and its description: the presets' one list is their files, and this is
how to read it.

    python3 tools/presets.py
    python3 tools/presets.py --children NAME    the presets built on NAME alone
"""

from __future__ import annotations

import json
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent


def read(path: Path, seen: set[Path]) -> tuple[list[tuple[Path, dict]], set[str]]:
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


def main() -> int:
    found, workflows = read(TOP / "CMakePresets.json", set())
    if sys.argv[1:2] == ["--children"] and len(sys.argv) == 3:
        for _, preset in found:
            if preset.get("inherits") in (sys.argv[2], [sys.argv[2]]):
                print(preset["name"])
        return 0
    for path, preset in found:
        name = preset["name"]
        kind = "hidden" if preset.get("hidden") else ("workflow" if name in workflows else "configure")
        print(f"{name:<20} {kind:<9} {path.relative_to(TOP)}")
        print(f"    {preset.get('description', '(no description)')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
