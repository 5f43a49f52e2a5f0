# SPDX-License-Identifier: MIT
"""Runs the blocks of a README or manual page that a doc-test marker names,
and fails when one does not do what the text shows.

    python3 -m tests.docs.check FILE... --bin DIR   # console and same-as blocks
    python3 -m tests.docs.check FILE... --commands  # commands blocks

run from the top of the source tree: paths and commands are taken from
there. FILE is Markdown (*.md) or an mdoc manual page (*.1 to *.9).

A marker is one comment line just before the block it marks, with the
same words after "doc-test:" in both formats:

    Markdown, before a fenced block          <!-- doc-test: WORDS -->
    mdoc, before a .Bd -literal display      .\\" doc-test: WORDS

WORDS are a kind and its arguments, split as the shell splits words
(quotes keep spaces together):

console [typed=TEXT]...
    "$ COMMAND" lines, each followed by the lines the terminal shows.
    Each command runs in bash in a terminal of its own (a pseudo-terminal,
    so that standard output and standard error mix as on a screen), in a
    scratch folder, with LC_ALL=C and the programs of DIR first on the
    PATH; the screen must be the block's text byte for byte. Each
    typed=TEXT is a line the user types, in order: it goes to the first
    command whose text still shows it, and is typed only once everything
    before it there is on the screen.
commands [cache-holds="FOLDER LINE"]
    One shell command a line, run in turn by bash -euo pipefail from the
    current folder; each must succeed. With cache-holds, FOLDER's
    CMakeCache.txt must then hold the line LINE.
same-as PATH
    The block is the file PATH, byte for byte.

A console block (```console in Markdown; in mdoc a literal display whose
first line starts with "$ ") without a marker fails, so that no example
goes untested, and so do a marker that does not stand just before a block
of its kind and a file with nothing to run in the mode asked. In mdoc,
the escapes \\e, \\- and \\& stand for what the reader sees.
"""

from __future__ import annotations

import argparse
import io
import difflib
import os
import re
import shlex
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path
from typing import cast

from tests.support.console import Console

# Set for the commands that --commands runs: were one of them to run this
# test again (a build that they configure with it on), it would recurse.
GUARD = "BITMAX_DOC_COMMANDS_RUNNING"


class DocError(Exception):
    pass


@dataclass
class Kind:
    arguments: int  # how many plain words follow the kind
    options: tuple[str, ...]  # the NAME=VALUE words it takes
    fences: tuple[str, ...]  # the Markdown fences it may mark; () for any but console


KINDS = {
    "console": Kind(0, ("typed",), ("console",)),
    "commands": Kind(0, ("cache-holds",), ("sh",)),
    "same-as": Kind(1, (), ()),
}
OPTIONS = {name for kind in KINDS.values() for name in kind.options}


@dataclass
class Marker:
    line: int
    kind: str
    arguments: list[str]
    options: dict[str, list[str]]


@dataclass
class Block:
    line: int  # of its first line of text
    fence: str  # the Markdown fence's language; "" in mdoc
    lines: list[str]
    console: bool
    marker: Marker | None = None


def parse_marker(words: str, line: int) -> Marker:
    try:
        split = shlex.split(words)
    except ValueError as error:
        raise DocError(f"line {line}: doc-test: {error}") from None
    if not split or split[0] not in KINDS:
        raise DocError(f"line {line}: doc-test: the kind must be one of {', '.join(KINDS)}")
    kind = KINDS[split[0]]
    marker = Marker(line, split[0], [], {})
    for word in split[1:]:
        name, equals, value = word.partition("=")
        if equals and name in OPTIONS:
            if name not in kind.options:
                raise DocError(f"line {line}: doc-test: {marker.kind} takes no {name}=")
            marker.options.setdefault(name, []).append(value)
        else:
            marker.arguments.append(word)
    if len(marker.arguments) != kind.arguments:
        raise DocError(f"line {line}: doc-test: {marker.kind} takes {kind.arguments} plain word(s), "
                       f"not {marker.arguments}")
    for value in marker.options.get("cache-holds", []):
        if len(value.split(maxsplit=1)) != 2:
            raise DocError(f'line {line}: doc-test: cache-holds="FOLDER LINE", not {value!r}')
    return marker


def markdown_blocks(text: str) -> list[tuple[int, Block | str]]:
    """Each fenced block and each marker's words, with its line number."""
    found: list[tuple[int, Block | str]] = []
    lines = text.splitlines()
    number = 0
    while number < len(lines):
        line = lines[number]
        # A block in a list item is indented: its lines lose the indent.
        if opening := re.fullmatch(r"( *)```([\w+-]*)", line):
            indent, fence = opening.groups()
            start = number + 1
            number += 1
            while number < len(lines) and lines[number] != indent + "```":
                number += 1
            if number == len(lines):
                raise DocError(f"line {start}: the block is not closed with ```")
            shown = [text[len(indent):] if text.startswith(indent) else text for text in lines[start:number]]
            found.append((start, Block(start + 1, fence, shown, fence == "console")))
        elif marker := re.fullmatch(r" *<!-- doc-test: (.*) -->", line):
            found.append((number + 1, marker.group(1)))
        elif line.lstrip().startswith("<!--") and "doc-test" in line:
            raise DocError(f"line {number + 1}: a marker is written <!-- doc-test: WORDS -->")
        number += 1
    return found


# The escapes a literal display may hold, and what the reader sees for each.
ESCAPES = {r"\e": "\\", r"\-": "-", r"\&": ""}


def unescape(text: str, number: int) -> str:
    parts = re.split(r"(\\.)", text)
    for at in range(1, len(parts), 2):
        if parts[at] not in ESCAPES:
            raise DocError(f"line {number}: escape {parts[at]} is not one a display may use here")
        parts[at] = ESCAPES[parts[at]]
    return "".join(parts)


def mdoc_blocks(text: str) -> list[tuple[int, Block | str]]:
    """Each literal display (.Bd -literal ... .Ed) and each marker's words."""
    found: list[tuple[int, Block | str]] = []
    lines = text.splitlines()
    number = 0
    while number < len(lines):
        line = lines[number]
        if line.startswith(".Bd -literal"):
            start = number + 1
            shown = []
            number += 1
            while number < len(lines) and lines[number] != ".Ed":
                if lines[number].startswith((".", "'")):
                    raise DocError(f"line {number + 1}: a request inside a display: {lines[number]}")
                shown.append(unescape(lines[number], number + 1))
                number += 1
            if number == len(lines):
                raise DocError(f"line {start}: the display is not closed with .Ed")
            console = bool(shown) and shown[0].startswith("$ ")
            found.append((start, Block(start + 1, "", shown, console)))
        elif marker := re.fullmatch(r'\.\\" doc-test: (.*)', line):
            found.append((number + 1, marker.group(1)))
        elif line.startswith('.\\"') and "doc-test" in line:
            raise DocError(f'line {number + 1}: a marker is written .\\" doc-test: WORDS')
        number += 1
    return found


def read_blocks(path: Path) -> list[Block]:
    """The file's blocks, each with its marker; fails on any block or marker
    out of place."""
    text = path.read_text(encoding="utf-8")
    if path.suffix == ".md":
        found = markdown_blocks(text)
    elif re.fullmatch(r"\.[1-9]", path.suffix):
        found = mdoc_blocks(text)
    else:
        raise DocError("neither Markdown (.md) nor a manual page (.1 to .9)")
    blocks = []
    pending: Marker | None = None
    for number, item in found:
        if pending and (not isinstance(item, Block) or number != pending.line + 1):
            raise DocError(f"line {pending.line}: a doc-test marker must stand just before its block")
        if isinstance(item, str):
            pending = parse_marker(item, number)
            continue
        item.marker, pending = pending, None
        marker = item.marker
        if marker is None:
            if item.console:
                raise DocError(f"line {number}: a console block without a doc-test marker goes untested")
        elif (marker.kind == "console") != item.console:
            raise DocError(f"line {marker.line}: doc-test: {marker.kind} marks "
                           f"{'a console' if item.console else 'a block that is not a console'} block")
        elif item.fence and KINDS[marker.kind].fences and item.fence not in KINDS[marker.kind].fences:
            raise DocError(f"line {marker.line}: doc-test: {marker.kind} marks a ```{item.fence} block")
        blocks.append(item)
    if pending:
        raise DocError(f"line {pending.line}: a doc-test marker must stand just before its block")
    return blocks


@dataclass
class Example:
    line: int  # of the command
    command: str
    shown: str  # what the terminal shows below the command
    typed: list[str] = field(default_factory=list)


def console_examples(block: Block, typed: list[str]) -> list[Example]:
    """The block's commands, each with the lines typed into it."""
    examples: list[Example] = []
    for offset, line in enumerate(block.lines):
        if line.startswith("$ "):
            examples.append(Example(block.line + offset, line[2:], ""))
        elif not examples:
            raise DocError(f"line {block.line}: a console block must start with '$ '")
        else:
            examples[-1].shown += line + "\n"
    if not examples:
        raise DocError(f"line {block.line}: a console block with no command")
    left = list(typed)
    for example in examples:
        at = 0
        while left and (at := example.shown.find(left[0] + "\n", at)) >= 0:
            at += len(left[0]) + 1
            example.typed.append(left.pop(0))
    if left:
        raise DocError(f"line {block.line}: typed={left[0]!r} is shown by no command of the block")
    return examples


def run_in_terminal(example: Example, path: str, folder: str) -> tuple[str, str]:
    """What the terminal shows, and a fault if the run went wrong."""
    environment = {**os.environ, "PATH": path, "LC_ALL": "C", "TERM": "dumb"}
    to_type = list(example.typed)

    def screen() -> str:
        return console.out.replace(b"\r\n", b"\n").decode("latin-1")

    def ready_to_type() -> bool:
        # The next line is typed once the screen holds everything before it.
        shown = screen()
        at = example.shown.find(to_type[0] + "\n", len(shown))
        return at >= 0 and shown == example.shown[:at]

    with Console(["bash", "-c", example.command], terminal=True, env=environment, cwd=folder) as console:
        while to_type and console.wait_for(ready_to_type):
            console.type((to_type.pop(0) + "\n").encode("latin-1"))
        console.end()
    if console.timed_out:
        return screen(), "no end within the time allowed"
    if to_type:
        return screen(), f"never ready for the typed line {to_type[0]!r}"
    return screen(), ""


def check_console(block: Block, source: str, path: str, folder: str) -> bool:
    assert block.marker
    passed = True
    for example in console_examples(block, block.marker.options.get("typed", [])):
        shown, fault = run_in_terminal(example, path, folder)
        where = f"{source} line {example.line}: $ {example.command}"
        if fault or shown != example.shown:
            passed = False
            print(f"FAIL {where}\n    {fault or 'the terminal shows something else'}")
            print(f"    shown    {shown!r}\n    expected {example.shown!r}")
        else:
            print(f"ok   {where}")
    return passed


def check_same_as(block: Block, source: str) -> bool:
    assert block.marker
    name = block.marker.arguments[0]
    where = f"{source} line {block.line}: the same as {name}"
    shown = [line + "\n" for line in block.lines]
    try:
        wanted = Path(name).read_text(encoding="utf-8").splitlines(keepends=True)
    except OSError as error:
        print(f"FAIL {where}\n    {error}")
        return False
    if shown != wanted:
        print(f"FAIL {where}")
        sys.stdout.writelines(difflib.unified_diff(wanted, shown, name, source))
        return False
    print(f"ok   {where}")
    return True


def check_commands(block: Block, source: str) -> bool:
    assert block.marker
    environment = {**os.environ, GUARD: "1"}
    for offset, command in enumerate(block.lines):
        if not command.strip():
            continue
        print(f"$ {command}", flush=True)
        status = subprocess.run(["bash", "-euo", "pipefail", "-c", command], env=environment,
                                check=False).returncode
        if status != 0:
            print(f"FAIL {source} line {block.line + offset}: the command ended with status {status}")
            return False
    for value in block.marker.options.get("cache-holds", []):
        folder, line = value.split(maxsplit=1)
        cache = Path(folder, "CMakeCache.txt")
        held = cache.read_text(encoding="utf-8").splitlines() if cache.is_file() else []
        if line not in held:
            print(f"FAIL {source} line {block.marker.line}: {cache} does not hold {line}")
            return False
    print(f"ok   {source} line {block.line}: the commands")
    return True


def check_file(file: Path, bin_dir: Path | None) -> bool:
    """Runs the file's blocks of the mode: commands if bin_dir is None, the
    others if not; prints one line for each."""
    source = str(file)
    try:
        blocks = read_blocks(file)
        # Every console block read in full before any runs.
        for block in blocks:
            if block.marker and block.marker.kind == "console":
                console_examples(block, block.marker.options.get("typed", []))
    except (DocError, OSError) as error:
        print(f"FAIL {source}: {error}")
        return False
    mode = "commands" if bin_dir is None else "examples"
    passed = True
    run = 0
    with tempfile.TemporaryDirectory() as folder:
        path = f"{bin_dir.resolve()}{os.pathsep}{os.environ.get('PATH', '')}" if bin_dir else ""
        for block in blocks:
            kind = block.marker.kind if block.marker else None
            if kind is None:
                continue
            if (kind == "commands") != (mode == "commands"):
                print(f"skip {source} line {block.line}: {kind}, run with "
                      f"{'--commands' if kind == 'commands' else '--bin'}")
                continue
            run += 1
            if kind == "console":
                passed &= check_console(block, source, path, folder)
            elif kind == "same-as":
                passed &= check_same_as(block, source)
            else:
                passed &= check_commands(block, source)
    if not run:
        print(f"FAIL {source}: no marked block to run in the {mode} mode")
        return False
    return passed


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", type=Path, nargs="+", metavar="FILE")
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--bin", type=Path, help="folder of bitdemo and maxpow: run the console and same-as blocks")
    mode.add_argument("--commands", action="store_true", help="run the commands blocks")
    options = parser.parse_args()
    if options.commands and os.environ.get(GUARD):
        print(f"FAIL the commands run within themselves ({GUARD} is set): a build that they "
              "configure registers them as a test again")
        return 1
    passed = True
    for file in options.files:
        passed &= check_file(file, options.bin)
    return 0 if passed else 1


if __name__ == "__main__":
    cast(io.TextIOWrapper, sys.stdout).reconfigure(line_buffering=True)
    sys.exit(main())
