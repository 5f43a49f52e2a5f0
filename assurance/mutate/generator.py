# SPDX-License-Identifier: MIT
"""Faults made from the product code by rules: each comparison, arithmetic,
bitwise and logical operator swapped for its neighbours and each `!` and
unary `-` removed; each condition of an if, while, for, ternary and each
operand of && and || forced true and false; each integer and character
literal changed by one; each statement dropped; each pair of arguments of
a call swapped.

A fault is keyed by its file, the function it lies in (Class::function;
outside any, the name it declares), its rule and its change. The change
carries just enough of its place to be told from every other fault of the
same function and rule: the statement it lies in ("in if (N < 0)"), for a
statement dropped the `case` it follows or the statement around it, then
the statements around those, and only past all of them a number. So a
line reformatted, or code added that has nothing alike, leaves the keys
as they were.
"""

from __future__ import annotations

import re
from dataclasses import dataclass, field
from typing import TYPE_CHECKING, AbstractSet

from .tokenizer import KEYWORDS, TYPE_WORDS, Token, tokenize

if TYPE_CHECKING:
    from .tree import Tree

Key = tuple[str, str, str, str]  # file, function, rule, change


@dataclass
class Mutant:
    file: str
    rule: str
    start: int
    end: int
    replacement: str
    first: int = 0  # tokens replaced, first..last
    last: int = 0
    places: list[str] = field(default_factory=list)  # the statements around it, innermost first
    function: str = ""
    change: str = ""
    number: int = 0  # line number, for reading only

    @property
    def key(self) -> Key:
        return (self.file, self.function, self.rule, self.change)

    def describe(self) -> str:
        return f"{self.file}:{self.number} {self.function} [{self.rule}] {self.change}"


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
LONGEST_PLACE = 50


def is_open(t: Token) -> bool:
    return t.text in OPENERS or (t.text == "<" and t.template)


def is_close(t: Token) -> bool:
    return t.text in CLOSERS or (t.text in (">", ">>") and t.template)


class Generator:
    def __init__(self, file: str, source: str, compiled: set[int] | None = None, type_names: AbstractSet[str] = frozenset()):
        self.file, self.source = file, source
        self.tokens = tokenize(source, compiled)
        # Library type names matter only where the product code names them.
        used = {t.text for t in self.tokens if t.kind == "ident"}
        self.type_words = TYPE_WORDS | (set(type_names) & used)
        self.mutants: list[Mutant] = []
        self.bodies: list[tuple[int, int]] = []  # token ranges of function bodies
        self.places: list[tuple[int, int, list[str]]] = []  # token ranges of statements, and where they lie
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

    def operand_end(self, t: Token) -> bool:
        """Whether t can end an operand, so that an operator after it is binary."""
        if t.kind == "ident":
            return t.text not in KEYWORDS and t.text not in self.type_words
        return t.kind in ("number", "char", "string") or t.text in (")", "]")

    def add(self, rule: str, first: int, last: int, replacement: str, places: list[str] | None = None) -> None:
        """Replaces tokens first..last (inclusive)."""
        self.mutants.append(Mutant(self.file, rule, self.tokens[first].start, self.tokens[last].end, replacement,
                                   first, last, places if places is not None else []))

    # Operators by their neighbours; unary ! and - removed.
    def operators(self) -> None:
        tokens = self.tokens
        for i, t in enumerate(tokens):
            if t.kind != "punct" or t.template or i == 0 or i + 1 == len(tokens):
                continue
            before, after = tokens[i - 1], tokens[i + 1]
            if t.text in ("!", "-") and not self.operand_end(before) and after.text not in ("=",):
                if t.text == "!" or after.kind in ("ident", "number") or after.text == "(":
                    self.add("operator", i, i, "")
                if t.text == "!":
                    continue
            if t.text in ("++", "--"):
                self.add("operator", i, i, NEIGHBOURS[t.text][0])
                continue
            if t.text not in NEIGHBOURS or not self.operand_end(before):
                continue
            if t.text in ("*", "&", "&&") and (
                before.text in self.type_words or after.text in (")", ",", ">", "=", "const", "operator")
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
            elif t.text in ("&&", "||") and self.operand_end(tokens[i - 1]) and tokens[i + 1].text not in (")", ","):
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
            if t.kind == "number" and (number := re.fullmatch(r"(0[xX][0-9a-fA-F]+|\d+)([uUlL]*)", t.text)):
                digits, suffix = number.groups()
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

    # Statements, found by walking every function body; each statement's
    # place is kept to tell faults apart.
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
        self.block(open_brace, [])

    def block(self, open_brace: int, places: list[str]) -> None:
        """The statements of a block; in a switch's, each one's place names
        the case it follows."""
        close, k, inner = self.match[open_brace], open_brace + 1, places
        while k < close:
            if self.tokens[k].text in ("case", "default"):
                colon = k
                while self.tokens[colon].text != ":" or self.tokens[colon + 1].text == ":":
                    colon += 1 if self.tokens[colon].text != ":" else 2
                inner = [f"after {self.render(k, colon - 1)}"] + places
                k = colon + 1
            else:
                k = self.statement(k, droppable=True, places=inner)

    def place(self, first: int, last: int, places: list[str], text: str) -> list[str]:
        inside = [text] + places
        self.places.append((first, last, inside))
        return inside

    def statement(self, i: int, droppable: bool, places: list[str]) -> int:
        """Records the statement at i; returns the index after it."""
        tokens = self.tokens
        t = tokens[i]
        if t.text == "{":
            self.block(i, places)
            end = self.match[i] + 1
        elif t.text in ("if", "while", "for", "switch"):
            close = self.match[i + 1]
            head = self.render(i, close)
            inside = self.place(i, close, places, f"in {head}")
            if t.text == "switch" and tokens[close + 1].text == "{":
                self.block(close + 1, inside)
                end = self.match[close + 1] + 1
            else:
                end = self.statement(close + 1, droppable=False, places=inside)
            if t.text == "if" and end < len(tokens) and tokens[end].text == "else":
                end = self.statement(end + 1, droppable=False, places=[f"in else of {head}"] + places)
        elif t.text == "do":
            after = self.match[i + 1] + 1 if tokens[i + 1].text == "{" else self.skip_statement(i + 1)
            close = self.match[after + 1]
            inside = self.place(after, close, places, f"in do ... {self.render(after, close)}")
            self.statement(i + 1, droppable=False, places=inside)
            end = close + 2  # while ( ... ) ;
        elif t.text == "try":
            end = self.statement(i + 1, droppable=False, places=["in try"] + places)
            while end < len(tokens) and tokens[end].text == "catch":
                close = self.match[end + 1]
                inside = self.place(end, close, places, f"in {self.render(end, close)}")
                end = self.statement(close + 1, droppable=False, places=inside)
        else:
            end = i
            while tokens[end].text != ";":
                if tokens[end].text == "{" and self.opens_body(end):
                    self.body(end)
                if tokens[end].text in OPENERS:
                    end = self.match[end]
                end += 1
            self.place(i, end, places, f"in {self.render(i, end)}")
            end += 1
        if droppable:
            self.add("statement", i, end - 1, "", list(places))
        return end

    def skip_statement(self, i: int) -> int:
        while self.tokens[i].text != ";":
            i = self.match[i] + 1 if self.tokens[i].text in OPENERS else i + 1
        return i + 1

    def calls(self) -> None:
        tokens = self.tokens
        for first, last in self.bodies:
            for i in range(first + 1, last):
                t = tokens[i]
                if t.text != "(" or not (
                    (tokens[i - 1].kind == "ident" and tokens[i - 1].text not in KEYWORDS | self.type_words)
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
        # Two rules may make the same fault; it is planted once.
        texts, mutants = set(), []
        for m in self.mutants:
            text = self.source[:m.start] + m.replacement + self.source[m.end:]
            if text not in texts and text != self.source:
                texts.add(text)
                mutants.append(m)
        self.mutants = mutants
        self.name_mutants()
        return self.mutants

    # --- keys ---------------------------------------------------------------

    def render(self, first: int, last: int, limit: int = LONGEST_PLACE) -> str:
        """Tokens first..last as one line, whatever lines they were spread
        over: a break of line reads as one blank, or as none inside
        brackets."""
        tokens, parts = self.tokens, []
        for k in range(first, last + 1):
            if k > first:
                gap = self.source[tokens[k - 1].end:tokens[k].start]
                if gap and not ("\n" in gap and (tokens[k - 1].text in "([" or tokens[k].text in ")]")):
                    parts.append(" ")
            parts.append(tokens[k].text)
        text = "".join(parts)
        return text if len(text) <= limit else text[:limit - 3] + "..."

    def declaration_name(self, i: int) -> str:
        """The name declared by the declaration around token i: the first
        name before a ( at its top, else the last one before its =."""
        tokens, k = self.tokens, i - 1
        while k >= 0 and tokens[k].text not in (";", "{", "}"):
            k = self.match[k] - 1 if tokens[k].text in (")", "]") else k - 1
        start, named = k + 1, ""
        k = start
        while k < len(tokens) and k <= i:
            t = tokens[k]
            if t.kind == "ident" and k + 1 < len(tokens) and tokens[k + 1].text == "(":
                return ("~" if k > 0 and tokens[k - 1].text == "~" else "") + t.text
            if t.text in ("=", "{", ";"):
                break
            if t.kind == "ident" and t.text not in KEYWORDS:
                named = t.text
            k = self.match[k] + 1 if t.text in ("(", "[") else k + 1
        return named

    def function_of(self, i: int) -> str:
        """Class::function of the outermost function body around token i,
        or the declaration's name outside any."""
        around = [b for b in self.bodies if b[0] < i < b[1]]
        where = min(around)[0] if around else i
        name = self.declaration_name(where)
        for opened, closed in self.match.items():
            if self.tokens[opened].text == "{" and opened < where < closed:
                k = opened - 1
                while k >= 0 and self.tokens[k].text not in (";", "{", "}"):
                    k -= 1
                if k + 2 < opened and self.tokens[k + 1].text in ("class", "struct"):
                    name = f"{self.tokens[k + 2].text}::{name}"
        return name

    def place_of(self, m: Mutant) -> list[str]:
        if m.rule == "statement":
            return m.places
        around = [(last - first, where) for first, last, where in self.places if first <= m.first and m.last <= last]
        places = list(min(around, key=lambda a: a[0])[1]) if around else [self.outside(m.last)]
        return self.operand(m) + places

    def operand(self, m: Mutant) -> list[str]:
        """The operand or argument the fault lies in, or for swapped
        arguments the call."""
        if m.rule == "arguments":
            opened = self.scan_back(m.first, set()) - 1
            return [f"in {self.render(opened - 1, self.match[opened])}"] if opened > 0 else []
        stops = {",", ";", "&&", "||", "?", ":", "return", "{", "}"} | ASSIGNMENTS
        first, last = self.scan_back(m.first, stops), self.scan_forward(m.last, stops)
        return [] if (first, last) == (m.first, m.last) else [f"at {self.render(first, last)}"]

    def outside(self, i: int) -> str:
        """Outside every statement: in a declaration or a definition's head."""
        k = i
        while k < len(self.tokens) and self.tokens[k].text not in (";", "{"):
            k = self.match[k] + 1 if self.tokens[k].text in ("(", "[") else k + 1
        return "in the declaration" if k < len(self.tokens) and self.tokens[k].text == ";" else "in the definition"

    def name_mutants(self) -> None:
        for m in self.mutants:
            m.number = self.source.count("\n", 0, m.start) + 1
            m.function = self.function_of(m.first)
            before = self.render(m.first, m.last, 60)
            after = re.sub(r"\s*\n\s*", " ", m.replacement)  # swapped arguments keep their line breaks
            m.change = f"drop {before}" if m.rule == "statement" else f"{before} -> {after}"
            m.places = self.place_of(m)
        # Just enough of each fault's place to tell it from the others alike.
        self.tell_apart(self.mutants, 0)

    def tell_apart(self, mutants: list[Mutant], depth: int) -> None:
        groups: dict[Key, list[Mutant]] = {}
        for m in mutants:
            groups.setdefault(m.key, []).append(m)
        for group in groups.values():
            if len(group) == 1:
                continue
            if any(len(m.places) > depth for m in group) and len({tuple(m.places[:depth + 1]) for m in group}) > 1:
                for m in group:
                    if len(m.places) > depth:
                        m.change += f" {m.places[depth]}"
                self.tell_apart(group, depth + 1)
            elif any(len(m.places) > depth for m in group):
                self.tell_apart(group, depth + 1)
            else:
                for n, m in enumerate(group, 1):
                    m.change += f" #{n}"


def generate(tree: Tree) -> list[Mutant]:
    """Every fault of the tree's product files (tree.Tree)."""
    mutants = []
    for file in tree.product:
        source = (tree.root / file).read_text(encoding="utf-8")
        try:
            found = Generator(file, source, tree.compiled.get(file, set()), tree.type_names).generate()
        except (ValueError, IndexError, KeyError) as error:
            raise ValueError(f"{file}: the code is beyond what this tokenizer reads ({error!r})") from error
        mutants.extend(found)
    return mutants


def key_problems(mutants: list[Mutant], equivalent: dict[Key, str]) -> list[str]:
    """Listed equivalent faults that no fault matches any more, and keys
    two faults share."""
    keys = [m.key for m in mutants]
    problems = [f"listed as equivalent, but no fault has this key any more: {key}"
                for key in equivalent if key not in set(keys)]
    seen: set[Key] = set()
    for key in keys:
        if key in seen:
            problems.append(f"two faults share a key: {key}")
        seen.add(key)
    return problems
