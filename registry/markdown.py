# SPDX-License-Identifier: MIT
"""The tables of a Markdown document, for the checks that hold a table to
what it lists or measures."""

from __future__ import annotations

from pathlib import Path


def table(document: str | Path, heading: str) -> list[list[str]]:
    """The rows of the first table under the line heading (such as "## Labels"),
    as lists of stripped cells: the header first, then the body, without the
    rule between them. Exits, naming the document, where there is none."""
    text = Path(document).read_text(encoding="utf-8")
    start = text.find(f"\n{heading}\n")
    rows = []
    for line in text[start:].splitlines()[1:] if start >= 0 else []:
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip("|").split("|")])
        elif rows:
            break
    if len(rows) < 3:
        raise SystemExit(f"{document}: no table under '{heading}'")
    return [rows[0]] + rows[2:]
