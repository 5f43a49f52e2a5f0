# SPDX-License-Identifier: MIT
"""What the tool knows of the tree, read from a configured build of it
rather than written here:

- the product files: the files of the tree that the build installs and
  compiles (the headers), and the sources of the programs it installs, as
  its cmake_install.cmake files and compile_commands.json tell;
- the lines of each that some build compiles: every compile command of
  compile_commands.json is run through the preprocessor (-E), and its line
  markers say which lines of each file came through. Code that no command
  compiles, such as the branch of an #if for another platform, is left
  out; both branches of an #if that the build compiles both ways
  (exceptions on and off) stay in;
- the type names of the libraries (FILE), from the typedefs the same
  preprocessed code holds, so that `FILE*` reads as a pointer and not as a
  product.
"""

from __future__ import annotations

import json
import os
import re
import shlex
import subprocess
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any

MARKER = re.compile(r'# (\d+) "((?:[^"\\]|\\.)*)"')
TYPEDEF = re.compile(r"\btypedef\b[^;{}()]*?\b(\w+)\s*;|\busing\s+(\w+)\s*=")
INSTALL = re.compile(r'TYPE (\w+) FILES((?:\s+"[^"]*")+)')
# Flags that write a dependency file or name the output: not for -E.
WITH_VALUE = {"-o", "-MT", "-MF", "-MQ"}
ALONE = {"-c", "-MD", "-MMD"}


class TreeError(Exception):
    pass


@dataclass
class Tree:
    root: Path
    product: list[str] = field(default_factory=list)  # relative to root
    compiled: dict[str, set[int]] = field(default_factory=dict)  # file -> line numbers
    type_names: set[str] = field(default_factory=set)


def read(root: Path, build: Path, jobs: int = 2) -> Tree:
    database = build / "compile_commands.json"
    if not database.is_file():
        raise TreeError(f"{database} is missing: configure the build first (cmake --preset dev)")
    entries = [e for e in json.loads(database.read_text(encoding="utf-8"))
               if Path(e["file"]).resolve().is_relative_to(root)]
    tree = Tree(root)
    with ThreadPoolExecutor(max(1, jobs)) as pool:
        for lines, names in pool.map(lambda e: preprocess(e, root), entries):
            for file, numbers in lines.items():
                tree.compiled.setdefault(file, set()).update(numbers)
            tree.type_names |= names

    installed_files, programs = installed(build)
    sources = {file for e in entries if target_of(e) in programs
               for file in [relative(root, Path(e["directory"]) / e["file"])] if file}
    headers = {header for path in installed_files if (header := relative(root, path)) and header in tree.compiled}
    tree.product = sorted(sources | headers)
    if not tree.product:
        raise TreeError(f"{build} installs no program or header of {root}")
    return tree


def relative(root: Path, path: Path) -> str | None:
    path = Path(os.path.normpath(path))
    return path.relative_to(root).as_posix() if path.is_relative_to(root) else None


def target_of(entry: dict[str, Any]) -> str | None:
    words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    output = words[words.index("-o") + 1] if "-o" in words else ""
    found = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    return found.group(1) if found else None


def installed(build: Path) -> tuple[list[Path], set[str]]:
    """The files the build installs, and the names of its programs."""
    files, programs = [], set()
    for script in build.rglob("cmake_install.cmake"):
        for kind, names in INSTALL.findall(script.read_text(encoding="utf-8")):
            for name in re.findall(r'"([^"]*)"', names):
                if kind == "EXECUTABLE":
                    programs.add(Path(name).stem)
                else:
                    files.append(Path(name))
    return files, programs


def preprocess(entry: dict[str, Any], root: Path) -> tuple[dict[str, set[int]], set[str]]:
    """The lines of the tree's files that one compile command compiles,
    and the type names its headers declare."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    command, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in WITH_VALUE:
            skip = True
        elif word not in ALONE:
            command.append(word)
    result = subprocess.run(command + ["-E", "-o", "-"], cwd=entry["directory"], capture_output=True,
                            text=True, errors="replace")
    if result.returncode != 0:
        raise TreeError(f"the preprocessor fails on {entry['file']}: {result.stderr.strip()[:500]}")
    lines: dict[str, set[int]] = {}
    current: set[int] | None = None
    number = 0
    for text in result.stdout.splitlines():
        marker = MARKER.match(text)
        if marker:
            number = int(marker.group(1))
            file = relative(root, Path(entry["directory"]) / marker.group(2))
            current = lines.setdefault(file, set()) if file else None
            continue
        if current is not None and text.strip():
            current.add(number)
        number += 1
    names = {a or b for a, b in TYPEDEF.findall(result.stdout)}
    return lines, names
