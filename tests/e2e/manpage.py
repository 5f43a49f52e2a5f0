# SPDX-License-Identifier: MIT
"""Runs every example of a manual page and compares what a terminal would
show with the text below its command, byte for byte, as readme.py does for
the README.

    python3 -m tests.e2e.manpage --page man/maxpow.1 --bin DIR

An example is an mdoc literal display (.Bd -literal ... .Ed) of "$ COMMAND"
lines, each followed by the lines the terminal shows. What the user types
is given in a comment just before the display, .\\" typed: TEXT, one per
line typed.
"""

from __future__ import annotations

import argparse
import re
import sys
from pathlib import Path

from tests.e2e.readme import check_examples, examples

# The escapes an example may hold, and what the reader sees for each.
ESCAPES = {r"\e": "\\", r"\-": "-", r"\&": ""}


def unescape(text: str, number: int) -> str:
    parts = re.split(r"(\\.)", text)
    for at in range(1, len(parts), 2):
        if parts[at] not in ESCAPES:
            sys.exit(f"line {number}: escape {parts[at]} is not one the examples may use")
        parts[at] = ESCAPES[parts[at]]
    return "".join(parts)


def as_readme(page: str) -> str:
    """The page's displays as README console blocks, line for line, so that
    the README's reader finds the examples at the page's own line numbers."""
    out = []
    in_display = False
    for number, text in enumerate(page.splitlines(), start=1):
        if in_display:
            if text == ".Ed":
                in_display = False
                out.append("```")
            elif text.startswith((".", "'")):
                sys.exit(f"line {number}: a request inside an example: {text}")
            else:
                out.append(unescape(text, number))
        elif text.startswith(".Bd -literal"):
            in_display = True
            out.append("```console")
        elif match := re.fullmatch(r'\.\\" typed: (.*)', text):
            out.append(f"<!-- typed: {match.group(1)} -->")
        else:
            out.append(text)
    if in_display:
        sys.exit("a display is not closed with .Ed")
    return "\n".join(out) + "\n"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", type=Path, required=True)
    parser.add_argument("--bin", type=Path, required=True, help="folder of bitdemo and maxpow")
    options = parser.parse_args()
    text = as_readme(options.page.read_text(encoding="utf-8"))
    return check_examples(examples(text), options.bin, options.page.name)


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
