#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Generates faults from the product code by rules, plants each one in a
scratch copy of the tree and runs the dev build's tests on it: every fault
must make the build or a test fail, unless it is listed as equivalent.

    tests/mutate.py [--only TEXT]... [--jobs N]   the whole pass, or some faults
    tests/mutate.py --check                       generate only, no builds
    tests/mutate.py --list                        print every fault's key

The rules: each comparison, arithmetic, bitwise and logical operator
swapped for its neighbours and each `!` removed; each condition of an if,
while, for, ternary and each operand of && and || forced true and false;
each integer and character literal changed by one; each statement dropped;
each pair of arguments of a call swapped.

A fault is keyed by its file, its rule, the code of the line it changes
(comments and spacing left out) and the change itself, so the keys in
EQUIVALENT survive edits to other lines. A key that no generated fault
matches any more fails the pass, and --check.
"""

from __future__ import annotations

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

PRODUCT = ("bitdemo/binLib.h", "bitdemo/1.cpp", "maxpow/citireLib.h", "maxpow/1.cpp")

# Faults nobody could observe: (file, rule, line, change) -> why.
BINLIB, BITDEMO, CITIRE, MAXPOW = PRODUCT
EQUIVALENT: dict[tuple[str, str, str, str], str] = {
    (BINLIB, "literal", "std::array<std::array<char, 8>, 256> tabel{};", "8 -> 9"):
        "each byte's digits gain a ninth character, which no copy reads",
    (BINLIB, "literal", "std::array<std::array<char, 8>, 256> tabel{};", "256 -> 257"):
        "the extra row is never read: the row is chosen by a byte",
    (BINLIB, "operator", "const std::size_t dinInt = nrBiti < bitiInt ? nrBiti : bitiInt;", "< -> <="):
        "when the two are equal either one is the smaller",
    (BINLIB, "condition", "if (std::is_constant_evaluated()) {", "std::is_constant_evaluated() -> true"):
        "the digits copied one by one at run time are the same digits, only slower:"
        " the instruction guard (bench.instructions) sees it, no test can",
    (BINLIB, "literal", "for (std::size_t octet = 0; octet < bitiInt / 8; ++octet) {", "8 -> 7"):
        "32 / 7 is 4 in integers, the same four bytes as 32 / 8",
    (BITDEMO, "statement", "p_sirRezultat.reset();", "drop p_sirRezultat.reset();"):
        "the string is released at the end of the block anyway, before anything else happens",
    (BITDEMO, "statement", "return 0;", "drop return 0;"):
        "main that ends without a return statement returns 0",
    (CITIRE, "statement", "flockfile(flux_);", "drop flockfile(flux_);"):
        "one thread reads the stream, so no other could take characters between two reads",
    (CITIRE, "statement", "funlockfile(flux_);", "drop funlockfile(flux_);"):
        "the lock is recursive and only ever taken again by the same thread",
    (CITIRE, "condition", "return eroareVeche_ ? std::feof(flux_) == 0 : std::ferror(flux_) != 0;",
     "eroareVeche_ -> true"):
        "glibc reads nothing while the EOF indicator is set, so an EOF with it clear is an error either way; "
        "the Windows runtime reads on, and ReadsPastTheEndOfTheInputOnlyOnWindows catches it there",
    (MAXPOW, "operator", "return x1 > x2 ? x1 : x2;", "> -> >="):
        "when x1 equals x2 either one is the same int",
    (MAXPOW, "statement", "break;", "drop break; #4"):
        "the last case of the switch: control leaves it either way",
    (MAXPOW, "arguments", "const int maxim = max2nr(a, b);", "a, b -> b, a"):
        "the larger of two ints does not depend on their order",
}

# --- a small C++ tokenizer ----------------------------------------------------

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
TYPE_WORDS = {"char", "int", "void", "bool", "auto", "unsigned", "long", "short", "FILE", "const"}


@dataclass
class Token:
    kind: str
    text: str
    start: int
    end: int
    template: bool = False  # a < or > that brackets template arguments


def preprocessor_lines(source: str) -> list[tuple[int, int]]:
    """Offsets of the preprocessor lines, and of the code between them that
    the build on Linux leaves out (the _WIN32 branches). Both branches of
    any other #if are code the tests build (exceptions on and off)."""
    spans: list[tuple[int, int]] = []
    windows_only: list[bool] = []  # one per open #if
    on_windows: list[bool] = []  # one per open #if: whether it asks for _WIN32
    inactive_since = None
    # Logical lines: a backslash at the end joins the next one.
    for line in re.finditer(r"(?:[^\n]*\\\n)*[^\n]*(?:\n|$)", source):
        if not line.group():
            break
        directive = re.match(r"\s*#\s*(\w*)", line.group())
        if not directive:
            continue
        name, text = directive.group(1), line.group()
        if name in ("if", "ifdef", "ifndef"):
            on_windows.append("_WIN32" in text)
            windows_only.append(name != "ifndef" and "_WIN32" in text and "!" not in text)
        elif name in ("else", "elif") and windows_only:
            if on_windows[-1]:
                windows_only[-1] = not windows_only[-1]
        elif name == "endif" and windows_only:
            on_windows.pop()
            windows_only.pop()
        if inactive_since is not None:
            spans.append((inactive_since, line.start()))
            inactive_since = None
        spans.append((line.start(), line.end()))
        if any(windows_only):
            inactive_since = line.end()
    return spans


def tokenize(source: str) -> list[Token]:
    skipped = preprocessor_lines(source)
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


# --- the faults -----------------------------------------------------------------


@dataclass
class Mutant:
    file: str
    rule: str
    start: int
    end: int
    replacement: str
    line: str = ""  # code of the first line changed
    change: str = ""
    number: int = 0  # line number, for reading only

    @property
    def key(self) -> tuple[str, str, str, str]:
        return (self.file, self.rule, self.line, self.change)

    def describe(self) -> str:
        return f"{self.file}:{self.number} [{self.rule}] {self.line}   {self.change}"


NEIGHBOURS = {
    "<": ["<=", ">"], "<=": ["<", ">="], ">": [">=", "<"], ">=": [">", "<="],
    "==": ["!="], "!=": ["=="],
    "+": ["-"], "-": ["+"], "*": ["/"], "/": ["*"], "%": ["/"],
    "&": ["|"], "|": ["&"], "^": ["|"], "<<": [">>"], ">>": ["<<"],
    "&&": ["||"], "||": ["&&"],
    "+=": ["-="], "-=": ["+="], "*=": ["/="], "/=": ["*="], "<<=": [">>="], ">>=": ["<<="],
    "&=": ["|="], "|=": ["&="], "++": ["--"], "--": ["++"],
}
OPENERS, CLOSERS = {"(": ")", "[": "]", "{": "}"}, {")": "(", "]": "[", "}": "{"}
ASSIGNMENTS = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="}


def is_open(t: Token) -> bool:
    return t.text in OPENERS or (t.text == "<" and t.template)


def is_close(t: Token) -> bool:
    return t.text in CLOSERS or (t.text in (">", ">>") and t.template)


def operand_end(t: Token) -> bool:
    """Whether t can end an operand, so that an operator after it is binary."""
    if t.kind == "ident":
        return t.text not in KEYWORDS and t.text not in TYPE_WORDS
    return t.kind in ("number", "char", "string") or t.text in (")", "]")


class Generator:
    def __init__(self, file: str, source: str):
        self.file, self.source = file, source
        self.tokens = tokenize(source)
        self.mutants: list[Mutant] = []
        self.bodies: list[tuple[int, int]] = []  # token ranges of function bodies
        self.match = self.pair_brackets()

    def pair_brackets(self) -> dict[int, int]:
        pairs, stack = {}, []
        for i, t in enumerate(self.tokens):
            if t.text in OPENERS:
                stack.append(i)
            elif t.text in CLOSERS:
                j = stack.pop()
                pairs[i], pairs[j] = j, i
        return pairs

    def add(self, rule: str, first: int, last: int, replacement: str) -> None:
        """Replaces tokens first..last (inclusive)."""
        self.mutants.append(Mutant(self.file, rule, self.tokens[first].start, self.tokens[last].end, replacement))

    # Operators by their neighbours; unary ! and - removed.
    def operators(self) -> None:
        tokens = self.tokens
        for i, t in enumerate(tokens):
            if t.kind != "punct" or t.template or i == 0 or i + 1 == len(tokens):
                continue
            before, after = tokens[i - 1], tokens[i + 1]
            if t.text in ("!", "-") and not operand_end(before) and after.text not in ("=",):
                if t.text == "!" or after.kind in ("ident", "number") or after.text == "(":
                    self.add("operator", i, i, "")
                if t.text == "!":
                    continue
            if t.text in ("++", "--"):
                self.add("operator", i, i, NEIGHBOURS[t.text][0])
                continue
            if t.text not in NEIGHBOURS or not operand_end(before):
                continue
            if t.text in ("*", "&", "&&") and (
                before.text in TYPE_WORDS or after.text in (")", ",", ">", "=", "const", "operator")
            ):
                continue  # a pointer or reference declarator
            for other in NEIGHBOURS[t.text]:
                self.add("operator", i, i, other)

    def condition_spans(self) -> list[tuple[int, int]]:
        """Token ranges of the conditions of if, while, for and ?:, and of
        each operand of && and ||."""
        tokens, spans = self.tokens, []
        for i, t in enumerate(tokens):
            if t.text in ("if", "while") and tokens[i + 1].text == "(":
                spans.append((i + 2, self.match[i + 1] - 1))
            elif t.text == "for" and tokens[i + 1].text == "(":
                close = self.match[i + 1]
                semis = [k for k in range(i + 2, close) if tokens[k].text == ";" and self.depth_between(i + 2, k) == 0]
                if len(semis) == 2 and semis[1] > semis[0] + 1:
                    spans.append((semis[0] + 1, semis[1] - 1))
            elif t.text == "?":
                spans.append((self.scan_back(i, {"?", ":", ",", ";", "return"} | ASSIGNMENTS), i - 1))
            elif t.text in ("&&", "||") and operand_end(tokens[i - 1]) and tokens[i + 1].text not in (")", ","):
                weaker = {"||"} if t.text == "||" else {"||", "&&"}
                stops = weaker | {"?", ":", ",", ";", "return"} | ASSIGNMENTS
                spans.append((self.scan_back(i, stops), i - 1))
                spans.append((i + 1, self.scan_forward(i, stops)))
        return spans

    def depth_between(self, first: int, last: int) -> int:
        depth = 0
        for t in self.tokens[first:last]:
            depth += is_open(t) - is_close(t)
        return depth

    def scan_back(self, i: int, stops: set[str]) -> int:
        depth = 0
        for k in range(i - 1, -1, -1):
            t = self.tokens[k]
            if is_close(t):
                depth += 1
            elif is_open(t):
                if depth == 0:
                    return k + 1
                depth -= 1
            elif depth == 0 and t.text in stops:
                return k + 1
        return 0

    def scan_forward(self, i: int, stops: set[str]) -> int:
        depth = 0
        for k in range(i + 1, len(self.tokens)):
            t = self.tokens[k]
            if is_open(t):
                depth += 1
            elif is_close(t):
                if depth == 0:
                    return k - 1
                depth -= 1
            elif depth == 0 and t.text in stops:
                return k - 1
        return len(self.tokens) - 1

    def conditions(self) -> None:
        seen = set()
        for first, last in self.condition_spans():
            if (first, last) in seen or last < first:
                continue
            seen.add((first, last))
            for value in ("true", "false"):
                self.add("condition", first, last, value)

    def literals(self) -> None:
        for i, t in enumerate(self.tokens):
            if t.kind == "number" and re.fullmatch(r"(0[xX][0-9a-fA-F]+|\d+)([uUlL]*)", t.text):
                digits, suffix = re.fullmatch(r"(0[xX][0-9a-fA-F]+|\d+)([uUlL]*)", t.text).groups()
                value = int(digits, 0) if not re.fullmatch(r"0\d+", digits) else int(digits, 8)
                for other in (value - 1, value + 1):
                    if other >= 0:
                        text = (f"0x{other:X}" if digits[:2].lower() == "0x" else str(other)) + suffix
                        self.add("literal", i, i, text)
            elif t.kind == "char" and t.text.startswith("'"):
                value = ord(bytes(t.text[1:-1], "latin-1").decode("unicode_escape"))
                for other in (value - 1, value + 1):
                    if 0 <= other < 128:
                        text = chr(other) if 32 <= other < 127 and chr(other) not in "'\\" else f"\\x{other:02x}"
                        self.add("literal", i, i, f"'{text}'")

    # Statements, found by walking every function body.
    def statements(self) -> None:
        tokens, i = self.tokens, 0
        while i < len(tokens):
            if tokens[i].text == "{" and self.opens_body(i):
                self.body(i)
                i = self.match[i] + 1
            else:
                i += 1

    def opens_body(self, i: int) -> bool:
        return i > 0 and self.tokens[i - 1].text in (")", "]", "noexcept", "const", "override", "mutable")

    def body(self, open_brace: int) -> None:
        close = self.match[open_brace]
        self.bodies.append((open_brace, close))
        i = open_brace + 1
        while i < close:
            i = self.statement(i, droppable=True)

    def statement(self, i: int, droppable: bool) -> int:
        """Records the statement at i; returns the index after it."""
        tokens = self.tokens
        t = tokens[i]
        if t.text in ("case", "default"):
            while tokens[i].text != ":":
                i += 1
            return i + 1
        if t.text == "{":
            close = self.match[i]
            k = i + 1
            while k < close:
                k = self.statement(k, droppable=True)
            return close + 1
        if t.text in ("if", "while", "for", "switch"):
            end = self.statement(self.match[i + 1] + 1, droppable=False)
            if t.text == "if" and end < len(tokens) and tokens[end].text == "else":
                end = self.statement(end + 1, droppable=False)
        elif t.text == "do":
            end = self.statement(i + 1, droppable=False)
            end = self.match[end + 1] + 2  # while ( ... ) ;
        elif t.text == "try":
            end = self.statement(i + 1, droppable=False)
            while end < len(tokens) and tokens[end].text == "catch":
                end = self.statement(self.match[end + 1] + 1, droppable=False)
        else:
            end = i
            while tokens[end].text != ";":
                if tokens[end].text == "{" and self.opens_body(end):
                    self.body(end)
                if tokens[end].text in OPENERS:
                    end = self.match[end]
                end += 1
            end += 1
        if droppable:
            self.add("statement", i, end - 1, "")
        return end

    def calls(self) -> None:
        tokens = self.tokens
        for first, last in self.bodies:
            for i in range(first + 1, last):
                t = tokens[i]
                if t.text != "(" or not (
                    (tokens[i - 1].kind == "ident" and tokens[i - 1].text not in KEYWORDS | TYPE_WORDS)
                    or (tokens[i - 1].text in (">", ">>") and tokens[i - 1].template)
                ):
                    continue
                close = self.match[i]
                arguments, start, depth = [], i + 1, 0
                for k in range(i + 1, close):
                    depth += is_open(tokens[k]) - is_close(tokens[k])
                    if depth == 0 and tokens[k].text == ",":
                        arguments.append((start, k - 1))
                        start = k + 1
                if start < close:
                    arguments.append((start, close - 1))
                for a in range(len(arguments)):
                    for b in range(a + 1, len(arguments)):
                        (fa, la), (fb, lb) = arguments[a], arguments[b]
                        text_a = self.source[tokens[fa].start:tokens[la].end]
                        text_b = self.source[tokens[fb].start:tokens[lb].end]
                        if text_a != text_b:
                            between = self.source[tokens[la].end:tokens[fb].start]
                            self.add("arguments", fa, lb, text_b + between + text_a)

    def generate(self) -> list[Mutant]:
        self.operators()
        self.conditions()
        self.literals()
        self.statements()
        self.calls()
        self.name_mutants()
        return self.mutants

    def code(self, start: int, end: int) -> str:
        """The code between two offsets, comments left out and each run of
        white space made one blank."""
        parts, last = [], None
        for t in self.tokens:
            if t.end <= start or t.start >= end:
                continue
            if last is not None and t.start > last:
                parts.append(" ")
            parts.append(self.source[max(t.start, start):min(t.end, end)])
            last = t.end
        return "".join(parts)

    def name_mutants(self) -> None:
        seen: dict[tuple[str, str, str, str], int] = {}
        for m in self.mutants:
            line_start = self.source.rfind("\n", 0, m.start) + 1
            line_end = self.source.find("\n", m.start)
            m.number = self.source.count("\n", 0, m.start) + 1
            m.line = self.code(line_start, line_end if line_end >= 0 else len(self.source))
            before = self.code(m.start, m.end)
            if len(before) > 60:
                before = before[:57] + "..."
            m.change = "drop" if m.rule == "statement" else f"{before} -> {m.replacement}"
            if m.rule == "statement":
                m.change = f"drop {before}"
            key = m.key
            seen[key] = seen.get(key, 0) + 1
            if seen[key] > 1:
                m.change += f" #{seen[key]}"


def generate(root: Path) -> list[Mutant]:
    mutants = []
    for file in PRODUCT:
        try:
            found = Generator(file, (root / file).read_text(encoding="utf-8")).generate()
        except (ValueError, IndexError, KeyError) as error:
            sys.exit(f"{file}: the code is beyond what this tokenizer reads ({error!r})")
        # Two rules may make the same fault; it is planted once.
        source = (root / file).read_text(encoding="utf-8")
        texts = set()
        for m in found:
            text = source[:m.start] + m.replacement + source[m.end:]
            if text not in texts and text != source:
                texts.add(text)
                mutants.append(m)
    return mutants


def stale_equivalents(mutants: list[Mutant]) -> list[tuple[str, str, str, str]]:
    keys = {m.key for m in mutants}
    return [key for key in EQUIVALENT if key not in keys]


# --- the pass -------------------------------------------------------------------


class Stopped(Exception):
    pass


def stop(_signal: int, _frame: object) -> None:
    raise Stopped


class Runner:
    """Runs commands in process groups of their own, so that a stopped pass
    or a timeout ends them and everything they started."""

    def __init__(self) -> None:
        self.running: list[subprocess.Popen[bytes]] = []

    def start(self, command: list[str], cwd: Path) -> subprocess.Popen[bytes]:
        process = subprocess.Popen(
            command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True,
        )
        self.running.append(process)
        return process

    def end(self, process: subprocess.Popen[bytes]) -> None:
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        process.wait()
        self.running.remove(process)

    def end_all(self) -> None:
        for process in list(self.running):
            self.end(process)

    def run(self, command: list[str], cwd: Path) -> bool:
        process = self.start(command, cwd)
        process.wait()
        self.end(process)
        return process.returncode == 0

    def all_pass(self, commands: list[tuple[list[str], Path, float]], jobs: int) -> tuple[bool, str]:
        """Runs the commands, `jobs` at a time, each within its time; stops
        at the first failure, which it names."""
        waiting = list(commands)
        active: dict[subprocess.Popen[bytes], tuple[str, float]] = {}
        failure = ""
        while (waiting or active) and not failure:
            while waiting and len(active) < jobs:
                command, cwd, allowed = waiting.pop(0)
                active[self.start(command, cwd)] = (" ".join(command), time.monotonic() + allowed)
            time.sleep(0.02)
            for process, (name, deadline) in list(active.items()):
                if process.poll() is not None:
                    del active[process]
                    self.end(process)
                    if process.returncode != 0:
                        failure = name
                elif time.monotonic() > deadline:
                    del active[process]
                    self.end(process)
                    failure = f"timeout: {name}"
        for process in list(active):
            self.end(process)
        return not failure, failure


@dataclass
class Test:
    name: str
    command: list[str]
    cwd: Path
    seconds: float = 0.0


SPEED_CMAKE = """
function(bitmax_mutate_pch)
    get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}/tests" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        if(target MATCHES "_test$")
            target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL bitmax_mutate_pch)
"""


# A fault that only writes out of bounds or shifts too far can pass every
# test and still be a fault: what the plain build misses is tried again in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, as the
# sanitize preset runs the same tests.
SANITIZERS = "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"


class Pass:
    def __init__(self, tree: Path, jobs: int, runner: Runner, name: str = "dev", flags: str = ""):
        self.tree, self.jobs, self.runner = tree, jobs, runner
        self.build = tree / "build" / f"mutate-{name}"
        self.flags = flags
        self.targets_of: dict[str, set[str]] = {}
        self.unit: dict[str, Test] = {}
        self.e2e: list[Test] = []

    def prepare(self) -> None:
        # Warnings stay warnings: a fault must be caught by a test or by an
        # error of the compiler, not by -Werror. Only a function that can end
        # without its value is an error, as running one is undefined.
        # For speed: GoogleTest's header precompiled, no debug information,
        # and the unit tests listed when they run rather than at each build.
        speed = self.tree / "mutate-speed.cmake"
        speed.write_text(SPEED_CMAKE)
        for command in (
            ["cmake", "--preset", "dev", "-B", str(self.build), "-DBITMAX_WARNINGS_AS_ERRORS=OFF",
             f"-DCMAKE_CXX_FLAGS=-Werror=return-type {self.flags}", f"-DCMAKE_EXE_LINKER_FLAGS={self.flags}",
             "-DCMAKE_CXX_FLAGS_DEBUG=-O0", f"-DCMAKE_PROJECT_INCLUDE={speed}",
             "-DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST"],
            ["ninja", "-C", str(self.build)],
        ):
            if not self.runner.run(command, self.tree):
                sys.exit(f"the unchanged tree does not build: {' '.join(command)}")
        self.find_targets()
        self.find_tests()
        for test in list(self.unit.values()) + self.e2e:
            began = time.monotonic()
            if not self.runner.run(test.command, test.cwd):
                sys.exit(f"the unchanged tree fails {test.name}")
            test.seconds = time.monotonic() - began

    def find_targets(self) -> None:
        """Which executables each product file is compiled into."""
        deps = subprocess.run(["ninja", "-C", str(self.build), "-t", "deps"], capture_output=True,
                              text=True, check=True).stdout
        target = None
        for line in deps.splitlines():
            if line and not line.startswith(" "):
                found = re.search(r"CMakeFiles/([^/]+)\.dir/", line)
                target = found.group(1) if found else None
            elif target:
                path = os.path.normpath(os.path.join(str(self.build), line.strip()))
                for file in PRODUCT:
                    if path == str(self.tree / file):
                        self.targets_of.setdefault(file, set()).add(target)

    def find_tests(self) -> None:
        shown = subprocess.run(["ctest", "--show-only=json-v1"], cwd=self.build, capture_output=True,
                               text=True, check=True).stdout
        for test in json.loads(shown)["tests"]:
            command = test["command"]
            cwd = next((Path(p["value"]) for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY"),
                       self.build)
            if test["name"].startswith("unit."):
                # The whole test program at once: one start instead of one per test.
                self.unit[Path(command[0]).name] = Test(Path(command[0]).name, [command[0], "--gtest_brief=1"], cwd)
            else:
                self.e2e.append(Test(test["name"], command, cwd))

    def verdict(self, mutant: Mutant) -> str:
        path = self.tree / mutant.file
        original = path.read_text(encoding="utf-8")
        path.write_text(original[:mutant.start] + mutant.replacement + original[mutant.end:], encoding="utf-8")
        try:
            return self.try_mutant(mutant)
        finally:
            path.write_text(original, encoding="utf-8")

    def try_mutant(self, mutant: Mutant) -> str:
        targets = self.targets_of.get(mutant.file, set())
        units = [self.unit[t] for t in sorted(targets) if t in self.unit]
        ninja = ["ninja", "-C", str(self.build)]
        if units:
            if not self.runner.run(ninja + [u.name for u in units], self.tree):
                return "compiler"
            passed, failure = self.runner.all_pass([self.timed(u) for u in units], self.jobs)
            if not passed:
                return f"unit ({failure})"
        # Every target, so that none still holds an earlier fault.
        if not self.runner.run(ninja, self.tree):
            return "compiler"
        own = [self.build / t for t in targets]
        chosen = [t for t in self.e2e if any(str(p) in " ".join(t.command) for p in own)
                  or not any(str(self.build / other) in " ".join(t.command) for other in self.all_programs())]
        passed, failure = self.runner.all_pass([self.timed(t) for t in chosen], self.jobs)
        return "" if passed else f"e2e ({failure})"

    def all_programs(self) -> set[str]:
        return {t for targets in self.targets_of.values() for t in targets}

    @staticmethod
    def timed(test: Test) -> tuple[list[str], Path, float]:
        # A fault that makes a program loop shows as a test far slower than
        # on the unchanged tree.
        return test.command, test.cwd, 20 + 10 * test.seconds


def copy_tree(source: Path, into: Path) -> None:
    listed = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=source, capture_output=True, check=True,
    ).stdout.decode().split("\0")
    for name in filter(None, listed):
        if (source / name).is_file():
            (into / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source / name, into / name)


def full_pass(source: Path, mutants: list[Mutant], jobs: int) -> int:
    began = time.monotonic()
    runner = Runner()
    scratch = tempfile.mkdtemp(prefix="mutate-")
    try:
        tree = Path(scratch)
        copy_tree(source, tree)
        counts = {"caught": 0, "sanitizers": 0, "compiler": 0, "equivalent": 0, "missed": 0}
        survivors = mutants
        for name, flags in (("dev", ""), ("sanitize", SANITIZERS)):
            if not survivors:
                break
            run = Pass(tree, jobs, runner, name, flags)
            run.prepare()
            print(f"{name}: unchanged tree built and tested in {time.monotonic() - began:.0f} s;"
                  f" {len(survivors)} faults to plant", flush=True)
            survivors = [m for m in survivors if not plant(run, m, name, counts)]
        counts["missed"] = sum(1 for m in survivors if m.key not in EQUIVALENT)
        counts["equivalent"] = len(survivors) - counts["missed"]
        for mutant in survivors:
            reason = EQUIVALENT.get(mutant.key)
            print(f"{'equivalent' if reason else 'MISSED':<10} {mutant.describe()}"
                  + (f"\n           ({reason})" if reason else ""), flush=True)
    finally:
        # A second Ctrl-C must not cut the cleaning short.
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        runner.end_all()
        shutil.rmtree(scratch, ignore_errors=True)
    minutes = (time.monotonic() - began) / 60
    print(f"\n{len(mutants)} faults planted: {counts['caught']} caught by the tests,"
          f" {counts['sanitizers']} more by the tests under the sanitizers,"
          f" {counts['compiler']} rejected by the compiler, {counts['equivalent']} equivalent,"
          f" {counts['missed']} missed; {minutes:.1f} minutes")
    return 1 if counts["missed"] else 0


def plant(run: Pass, mutant: Mutant, name: str, counts: dict[str, int]) -> bool:
    """Plants one fault; tells whether the compiler or a test caught it."""
    verdict = run.verdict(mutant)
    if verdict == "compiler":
        counts["compiler"] += 1
    elif verdict:
        counts["caught" if name == "dev" else "sanitizers"] += 1
        if mutant.key in EQUIVALENT:
            print(f"  listed as equivalent but caught: {mutant.key}", flush=True)
    label = verdict.split(" ")[0] if verdict else "survives"
    print(f"{name:<8} {label:<9} {mutant.describe()}"
          + (f"\n           by {verdict}" if verdict not in ("", "compiler") else ""), flush=True)
    return bool(verdict)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", action="append", default=[], metavar="TEXT",
                        help="plant only the faults whose key holds this text (repeatable: any of them)")
    parser.add_argument("--jobs", type=int, default=2, help="tests run side by side (default 2)")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="generate every fault and check the list of"
                      " equivalent ones against them; no builds")
    mode.add_argument("--list", action="store_true", help="print every fault's key")
    options = parser.parse_args()
    source = Path(__file__).resolve().parent.parent

    mutants = generate(source)
    stale = stale_equivalents(mutants)
    for key in stale:
        print(f"listed as equivalent, but no fault has this key any more: {key}")
    keys = [m.key for m in mutants]
    doubled = {k for k in keys if keys.count(k) > 1}
    for key in sorted(doubled):
        print(f"two faults share a key: {key}")
    if options.list:
        for m in mutants:
            print(m.describe())
    if options.check or options.list:
        print(f"{len(mutants)} faults generated, {len(EQUIVALENT) - len(stale)} of"
              f" {len(EQUIVALENT)} listed equivalent ones found")
        return 1 if stale or doubled else 0
    if stale or doubled:
        return 1
    chosen = [m for m in mutants if not options.only or any(t in " ".join(m.key) for t in options.only)]
    return full_pass(source, chosen, options.jobs)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        sys.exit(main())
    except Stopped:
        print("\nstopped; the scratch copy is removed", file=sys.stderr)
        sys.exit(130)
