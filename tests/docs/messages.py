# SPDX-License-Identifier: MIT
"""Fails when the README's table of what the programs write, "Every text
the programs write", is not the programs' own texts:

- each text that bitdemo/1.cpp or maxpow/1.cpp hands to printf, fprintf,
  puts or fputs has a row for each way it can read (each word its %s
  takes), in the table, with %d standing as a capital letter (A, B);
- each row's text is such a text, or one of the lines bitdemo computes
  (registry/programs.py);
- each row names the stream that the code writes the text on.

    python3 -m tests.docs.messages

run from the top of the source tree.
"""

from __future__ import annotations

import re
import sys
from pathlib import Path

from registry.markdown import table
from registry.programs import BITDEMO_LINES, PROMPT

README = "README.md"
HEADING = "### Every text the programs write"
SOURCES = {"bitdemo": Path("bitdemo/1.cpp"), "maxpow": Path("maxpow/1.cpp")}
# A call that writes a literal, on standard output or on the stream it names.
WRITE = re.compile(r'std::(printf|puts|fputs|fprintf)\(\s*(?:(stderr|stdout),\s*)?"((?:[^"\\]|\\.)*)"(\s*,\s*stderr)?')
STREAMS = {"stdout": "standard output", "stderr": "standard error"}


def literals(program: str) -> list[tuple[str, str]]:
    """The texts the program's code writes, with their stream, %s expanded
    to each word the code passes for it."""
    code = SOURCES[program].read_text(encoding="utf-8")
    # The words for %s: the string arguments of the program's own helpers.
    words = re.findall(r'\b[a-z]\w*Raporteaza\("([^"]+)"\)', code)
    found = []
    for call, named, text, trailing in WRITE.findall(code):
        stream = "stderr" if named == "stderr" or trailing else "stdout"
        text = text.encode().decode("unicode_escape").rstrip("\n")
        for word in (words if "%s" in text else [""]):
            found.append((STREAMS[stream], text.replace("%s", word)))
    return found


def pattern(text: str) -> re.Pattern[str]:
    """A row's text as the code's: %d is a capital letter there."""
    return re.compile(re.escape(text).replace("%d", "[A-Z]") + r"\Z")


def main() -> int:
    problems: list[str] = []
    rows = table(README, HEADING)
    header, rows = rows[0], rows[1:]
    if [cell.lower() for cell in header[:3]] != ["program", "stream", "text"]:
        print(f"{README}, {HEADING}: the columns must begin program, stream, text")
        return 1
    listed = []
    for row in rows:
        program, stream = row[0].strip("` "), row[1].strip()
        texts = re.findall(r"`([^`]+)`", row[2])
        if program not in SOURCES or len(texts) != 1:
            problems.append(f"{README}, {HEADING}: cannot read the row {' | '.join(row)}")
            continue
        listed.append((program, stream, texts[0]))
    for program in SOURCES:
        for stream, text in literals(program):
            if not any(p == program and s == stream and pattern(text).match(t) for p, s, t in listed):
                problems.append(f"{README}, {HEADING}: no row for {program}'s '{text}' on {stream}")
    for program, stream, text in listed:
        computed = program == "bitdemo" and stream == STREAMS["stdout"] and text in BITDEMO_LINES
        if not computed and not any(s == stream and pattern(code).match(text) for s, code in literals(program)):
            problems.append(f"{README}, {HEADING}: {program} writes no '{text}' on {stream}")
    if not any(text == PROMPT for _, _, text in listed):
        problems.append(f"{README}, {HEADING}: no row for the prompt, '{PROMPT}', spaces included")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{README}: every text the programs write has its row ({len(listed)} rows)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
