# SPDX-License-Identifier: MIT
"""A small C++ tokenizer: enough of the language to find operators,
conditions, literals, statements and calls in the product code.

Comments, string literals and preprocessor lines are read and left out;
so is the code between two preprocessor lines that no compile command of
the build compiles (tree.compiled_lines says which lines those are): the
branches for another platform. Both branches of an #if that the build
compiles both ways (exceptions on and off) are read.
"""

from __future__ import annotations

import re
from dataclasses import dataclass
from typing import Iterator

PUNCTUATORS = sorted(
    """>>= <<= ... ->* <=> :: -> ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= ##
    { } [ ] ( ) ; : ? , . + - * / % & | ^ ~ ! = < > #""".split(),
    key=len,
    reverse=True,
)
TOKEN = re.compile(
    r"(?P<space>\s+)|(?P<comment>//[^\n]*|/\*.*?\*/)"
    r"|(?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')"
    r"|(?P<string>(?:u8|u|U|L)?\"(?:\\.|[^\"\\\n])*\")"
    r"|(?P<number>\.?\d(?:[eEpP][+-]|[\w.'])*)"
    r"|(?P<ident>[A-Za-z_]\w*)"
    r"|(?P<punct>" + "|".join(re.escape(p) for p in PUNCTUATORS) + ")",
    re.DOTALL,
)
KEYWORDS = {
    "if", "while", "for", "switch", "catch", "return", "sizeof", "alignof", "decltype", "noexcept",
    "static_assert", "case", "default", "do", "else", "try", "throw", "new", "delete", "operator",
}
# Type names of the language; those of the libraries (FILE) come from the
# build's headers (tree.type_names).
TYPE_WORDS = {"char", "int", "void", "bool", "auto", "unsigned", "long", "short", "const"}


@dataclass
class Token:
    kind: str
    text: str
    start: int
    end: int
    template: bool = False  # a < or > that brackets template arguments


def logical_lines(source: str) -> Iterator[re.Match[str]]:
    """The logical lines: a backslash at the end joins the next one."""
    for line in re.finditer(r"(?:[^\n]*\\\n)*[^\n]*(?:\n|$)", source):
        if not line.group():
            break
        yield line


def skipped_spans(source: str, compiled: set[int] | None) -> list[tuple[int, int]]:
    """Offsets of the preprocessor lines, and of each stretch of code
    between two of them of which no line is compiled. `compiled` holds the
    numbers (from 1) of the lines some compile command compiles; None
    takes every line as compiled."""
    spans: list[tuple[int, int]] = []
    region_start, region_lines, region_compiled = 0, 0, False
    number = 1

    def close_region(end: int) -> None:
        if region_lines and not region_compiled and compiled is not None:
            spans.append((region_start, end))

    for line in logical_lines(source):
        text = line.group()
        lines = text.count("\n") or 1
        if re.match(r"\s*#", text):
            close_region(line.start())
            spans.append((line.start(), line.end()))
            region_start, region_lines, region_compiled = line.end(), 0, False
        elif text.strip():
            region_lines += 1
            if compiled is None or any(n in compiled for n in range(number, number + lines)):
                region_compiled = True
        number += text.count("\n")
    close_region(len(source))
    return spans


def tokenize(source: str, compiled: set[int] | None = None) -> list[Token]:
    skipped = skipped_spans(source, compiled)
    tokens, position = [], 0
    while position < len(source):
        hole = next((e for s, e in skipped if s <= position < e), None)
        if hole is not None:
            position = hole
            continue
        match = TOKEN.match(source, position)
        if not match:
            raise ValueError(f"cannot read the code at offset {position}: {source[position:position + 20]!r}")
        kind = match.lastgroup or ""
        if kind not in ("space", "comment"):
            tokens.append(Token(kind, match.group(), match.start(), match.end()))
        position = match.end()
    mark_templates(tokens)
    return tokens


def mark_templates(tokens: list[Token]) -> None:
    """A < after a name opens template arguments when a matching > follows
    with only what template arguments hold in between."""
    allowed = {"::", ",", "[", "]", "*", "&", "(", ")"}
    for i, token in enumerate(tokens):
        if token.text != "<" or i == 0 or tokens[i - 1].kind != "ident" or tokens[i - 1].text in KEYWORDS:
            continue
        depth, opened = 1, [i]
        for j in range(i + 1, len(tokens)):
            t = tokens[j]
            if t.text == "<" and tokens[j - 1].kind == "ident":
                depth += 1
                opened.append(j)
            elif t.text in (">", ">>"):
                depth -= len(t.text)
                if depth <= 0:
                    if depth == 0:
                        for k in opened:
                            tokens[k].template = True
                        for k in range(i + 1, j + 1):
                            if tokens[k].text in (">", ">>"):
                                tokens[k].template = True
                    break
            elif t.kind not in ("ident", "number") and t.text not in allowed:
                break
