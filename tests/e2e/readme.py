# SPDX-License-Identifier: MIT
"""Runs every console example of the README and compares what a terminal
would show with the text below its command, byte for byte.

    python3 -m tests.e2e.readme --readme README.md --bin DIR

A console example is a ```console block of "$ COMMAND" lines, each followed
by the lines the terminal shows. Each command runs in bash, in a terminal
of its own (a pseudo-terminal, so that standard output and standard error
mix as they do on a screen), with the programs of DIR first on the PATH.
What the user types is given in an HTML comment just before the block,
<!-- typed: TEXT -->, one per line typed; it is typed only once everything
before it in the example is on the screen.
"""

from __future__ import annotations

import argparse
import os
import pty
import re
import select
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

TIMEOUT_SECONDS = 30.0


@dataclass
class Example:
    line: int  # of the command in the README
    command: str
    shown: str  # what the terminal shows below the command
    typed: list[str]


def examples(readme: str) -> list[Example]:
    found = []
    lines = readme.splitlines()
    typed: list[str] = []
    number = 0
    while number < len(lines):
        text = lines[number]
        if match := re.fullmatch(r"<!-- typed: (.*) -->", text):
            typed.append(match.group(1))
        elif text == "```console":
            number += 1
            current: Example | None = None
            while lines[number] != "```":
                if lines[number].startswith("$ "):
                    current = Example(number + 1, lines[number][2:], "", typed)
                    typed = []
                    found.append(current)
                elif current is None:
                    sys.exit(f"README line {number + 1}: a console block must start with '$ '")
                else:
                    current.shown += lines[number] + "\n"
                number += 1
        elif text.strip():
            typed = []
        number += 1
    return found


def run_in_terminal(example: Example, path: str, folder: str) -> tuple[str, str]:
    """What the terminal shows, and a fault if the run went wrong."""
    pid, terminal = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execvpe("bash", ["bash", "-c", example.command],
                   {**os.environ, "PATH": path, "LC_ALL": "C", "TERM": "dumb"})
    shown = bytearray()
    to_type = list(example.typed)
    fault = ""
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while True:
        screen = shown.replace(b"\r\n", b"\n").decode("latin-1")
        if to_type:
            # Type the next line once the screen holds everything before it.
            at = example.shown.find(to_type[0] + "\n", len(screen))
            if at >= 0 and screen == example.shown[:at]:
                os.write(terminal, (to_type.pop(0) + "\n").encode("latin-1"))
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            fault = "no end within the time allowed"
            os.kill(pid, 9)
            break
        ready, _, _ = select.select([terminal], [], [], min(remaining, 0.1))
        if ready:
            try:
                data = os.read(terminal, 4096)
            except OSError:  # the command has ended and closed the terminal
                break
            if not data:
                break
            shown.extend(data)
    os.close(terminal)
    os.waitpid(pid, 0)
    if to_type and not fault:
        fault = f"never ready for the typed line {to_type[0]!r}"
    return shown.replace(b"\r\n", b"\n").decode("latin-1"), fault


def check_examples(found: list[Example], bin_dir: Path, source: str) -> int:
    """Runs each example with the programs of bin_dir first on the PATH and
    prints one line for each; returns the exit status for the whole."""
    if not found:
        print(f"FAIL no console examples in {source}")
        return 1
    path = f"{bin_dir.resolve()}{os.pathsep}{os.environ.get('PATH', '')}"
    failed = False
    with tempfile.TemporaryDirectory() as folder:
        for example in found:
            shown, fault = run_in_terminal(example, path, folder)
            where = f"{source} line {example.line}: $ {example.command}"
            if fault or shown != example.shown:
                failed = True
                print(f"FAIL {where}\n    {fault or 'the terminal shows something else'}")
                print(f"    shown    {shown!r}\n    expected {example.shown!r}")
            else:
                print(f"ok   {where}")
    return 1 if failed else 0


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readme", type=Path, required=True)
    parser.add_argument("--bin", type=Path, required=True, help="folder of bitdemo and maxpow")
    options = parser.parse_args()
    return check_examples(examples(options.readme.read_text(encoding="utf-8")), options.bin, "README")


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
