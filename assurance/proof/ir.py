# SPDX-License-Identifier: MIT
"""Reads the part of LLVM's textual IR that clang writes for the proven
functions: types, constant globals, and functions as blocks of
instructions. Anything else raises Unread, naming the line: the proof
never passes over what it could not read."""

from __future__ import annotations

import re
from typing import Union, cast
from dataclasses import dataclass, field


UNNAMED = re.compile(r'%\d+')


class Unread(Exception):
    """A construct this reader does not know."""


TOKEN = re.compile(r'''\s*(?:
    (?P<local>%"[^"]*"|%[-\w.$]+) | (?P<global>@"[^"]*"|@[-\w.$]+) |
    (?P<bytes>c"[^"]*") | (?P<meta>![\w.]+) | (?P<attrs>\#\d+) |
    (?P<int>-?\d+) | (?P<word>[A-Za-z_][\w.]*) | (?P<dots>\.\.\.) |
    (?P<punct>[()\[\]{}<>,=*]))''', re.X)


def tokens(text: str) -> list[str]:
    out, at = [], 0
    text = text.rstrip()
    while at < len(text):
        m = TOKEN.match(text, at)
        if not m:
            raise Unread(f'cannot split {text[at:]!r}')
        out.append(m.group(cast(str, m.lastgroup)))  # every token is a named group
        at = m.end()
    return out


# Parameter and call attributes: each only adds a way to undefined
# behaviour (poison, a null or short pointer) that the proof rules out on
# its own, or says nothing about values.
FLAGS = {'noundef', 'nonnull', 'noalias', 'nocapture', 'readonly', 'writeonly',
         'immarg', 'signext', 'zeroext', 'returned', 'nofree', 'tail'}
WITH_NUMBER = {'align', 'dereferenceable', 'dereferenceable_or_null'}


@dataclass
class Int:
    bits: int


@dataclass
class Ptr:
    to: object  # the pointee type, or None for LLVM 15's opaque ptr


@dataclass
class Array:
    count: int
    of: object


@dataclass
class Struct:
    fields: list
    packed: bool = False


@dataclass
class Named:
    name: str


@dataclass
class Void:
    pass


@dataclass
class Func:
    ret: object
    params: list


Type = Union[Int, Ptr, Void, Array, Struct, Named, Func]


class Stream:
    def __init__(self, toks: list[str], line: str) -> None:
        self.t, self.i, self.line = toks, 0, line

    def peek(self, k: int = 0) -> str | None:
        return self.t[self.i + k] if self.i + k < len(self.t) else None

    def next(self) -> str:
        if self.i >= len(self.t):
            raise Unread(f'line ends early: {self.line}')
        self.i += 1
        return self.t[self.i - 1]

    def expect(self, tok: str) -> None:
        got = self.next()
        if got != tok:
            raise Unread(f'expected {tok!r}, found {got!r} in: {self.line}')

    def label(self) -> str:
        """The name after the word label."""
        self.expect('label')
        return self.next()

    def take(self, tok: str) -> bool:
        if self.peek() == tok:
            self.i += 1
            return True
        return False

    def done(self) -> bool:
        return self.i >= len(self.t)

    def type(self) -> Type:
        tok = self.next()
        ty: Type
        if re.fullmatch(r'i\d+', tok):
            ty = Int(int(tok[1:]))
        elif tok == 'ptr':
            ty = Ptr(None)
        elif tok == 'void':
            ty = Void()
        elif tok == '[':
            count = int(self.next())
            self.expect('x')
            ty = Array(count, self.type())
            self.expect(']')
        elif tok == '{' or tok == '<' and self.take('{'):
            fields: list[Type] = [] if self.take('}') else [self.type()]
            while fields and not self.take('}'):
                self.expect(',')
                fields.append(self.type())
            ty = struct = Struct(fields, tok == '<')
            if struct.packed:
                self.expect('>')
        elif tok.startswith('%'):
            ty = Named(tok)
        else:
            raise Unread(f'unknown type {tok!r} in: {self.line}')
        while True:
            if self.take('*'):
                ty = Ptr(ty)
            elif self.peek() == '(':
                self.next()
                params: list[Type | str] = []
                while not self.take(')'):
                    if params or self.peek() == ',':
                        self.take(',')
                    params.append('...' if self.take('...') else self.type())
                ty = Func(ty, params)
            else:
                return ty

    def attributes(self) -> dict:
        found: dict[str, object] = {}
        while True:
            tok = self.peek()
            if tok in FLAGS:
                found[self.next()] = True
            elif tok in WITH_NUMBER:
                self.next()
                if self.take('('):
                    found[tok] = int(self.next())
                    self.expect(')')
                else:
                    found[tok] = int(self.next())
            elif tok in ('sret', 'byval', 'elementtype'):
                self.next()
                self.expect('(')
                found[tok] = self.type()
                self.expect(')')
            else:
                return found

    def value(self, ty: object) -> tuple:
        """A typed operand: ('local', name), ('global', name), ('int', n),
        ('null',), or a constant expression ('gep' | 'bitcast', ...)."""
        tok = self.next()
        if tok.startswith('%'):
            return ('local', tok)
        if tok.startswith('@'):
            return ('global', tok)
        if re.fullmatch(r'-?\d+', tok):
            return ('int', int(tok))
        if tok in ('true', 'false'):
            return ('int', int(tok == 'true'))
        if tok in ('null', 'undef', 'poison'):
            return (tok,)
        if tok == 'getelementptr':
            inbounds = self.take('inbounds')
            self.expect('(')
            base_ty = self.type()
            self.expect(',')
            indices = self.operands_until(')')
            return ('gep', inbounds, base_ty, indices[0], indices[1:])
        if tok == 'bitcast':
            self.expect('(')
            operand = self.typed()
            self.expect('to')
            self.type()
            self.expect(')')
            return operand[1]
        raise Unread(f'unknown operand {tok!r} in: {self.line}')

    def typed(self, attrs: dict | None = None) -> tuple:
        self.take('inrange')  # a promise about later accesses, each checked anyway
        if self.take('metadata'):  # an intrinsic's note, no value
            return None, ('meta', self.next())
        ty = self.type()
        found = self.attributes()
        if attrs is not None:
            attrs.update(found)
        return ty, self.value(ty)

    def operands_until(self, end: str, attrs: list | None = None) -> list:
        """Typed operands up to `end`; each one's attributes go to `attrs`."""
        out: list[tuple] = []
        while not self.take(end):
            if out:
                self.expect(',')
            found: dict = {}
            out.append(self.typed(found))
            if attrs is not None:
                attrs.append(found)
        return out


@dataclass
class Instr:
    name: str | None
    op: str
    text: str
    s: Stream
    args: dict = field(default_factory=dict)


@dataclass
class Function:
    name: str
    params: list  # (type, name, attributes)
    blocks: dict  # label -> list of Instr
    entry: str
    returns_noundef: bool = False


@dataclass
class Module:
    types: dict
    globals: dict  # name -> (type, constant?, initializer bytes or None)
    functions: dict
    pointer_bytes: int
    lines: dict = field(default_factory=dict)  # each global's line
    target: str = ''
    linkage: dict = field(default_factory=dict)  # name -> the words before its type
    align: dict = field(default_factory=dict)  # global -> its alignment
    semantic_interposition: bool = False


# The linkages whose definition another one may replace at link time
# (LangRef's interposable linkages): what such a definition says is not
# what runs.
INTERPOSABLE = {'weak', 'linkonce', 'extern_weak', 'common'}
# Words a global or a function definition may carry that change nothing
# the proof reads.
HARMLESS = {'private', 'internal', 'linkonce_odr', 'weak_odr', 'external', 'available_externally',
            'dso_local', 'dso_preemptable', 'default', 'hidden', 'protected', 'unnamed_addr', 'local_unnamed_addr'}

BINARY = {'add', 'sub', 'mul', 'and', 'or', 'xor', 'shl', 'lshr', 'ashr', 'udiv', 'sdiv', 'urem', 'srem'}
CASTS = {'zext', 'sext', 'trunc', 'bitcast'}


def indices(s: Stream) -> list[int]:
    """The field numbers of an extractvalue or insertvalue."""
    out = []
    while s.peek() == ',' and not (s.peek(1) or '').startswith('!'):
        s.next()
        out.append(int(s.next()))
    return out


def parse_instr(line: str) -> Instr:
    s = Stream(tokens(line), line)
    name = None
    if (s.peek() or '').startswith('%') and s.peek(1) == '=':
        name = s.next()
        s.next()
    op = s.next()
    if op == 'tail':
        op = s.next()
    ins = Instr(name, op, line, s)
    a = ins.args
    if op in BINARY:
        a['flags'] = set()
        while s.peek() in ('nuw', 'nsw', 'exact'):
            a['flags'].add(s.next())
        a['ty'] = s.type()
        a['lhs'] = s.value(a['ty'])
        s.expect(',')
        a['rhs'] = s.value(a['ty'])
    elif op == 'icmp':
        a['pred'] = s.next()
        a['ty'] = s.type()
        a['lhs'] = s.value(a['ty'])
        s.expect(',')
        a['rhs'] = s.value(a['ty'])
    elif op == 'select':
        a['cond'] = s.typed()[1]
        s.expect(',')
        a['ty'], a['yes'] = s.typed()
        s.expect(',')
        a['no'] = s.typed()[1]
    elif op in CASTS:
        a['from'], a['v'] = s.typed()
        s.expect('to')
        a['ty'] = s.type()
    elif op == 'phi':
        a['ty'] = s.type()
        a['in'] = []
        while True:
            s.expect('[')
            v = s.value(a['ty'])
            s.expect(',')
            a['in'].append((s.next(), v))
            s.expect(']')
            if not s.take(','):
                break
    elif op == 'br':
        if s.take('label'):
            a['to'] = s.next()
        else:
            a['cond'] = s.typed()[1]
            s.expect(',')
            a['yes'] = s.label()
            s.expect(',')
            a['no'] = s.label()
    elif op == 'ret':
        a['ty'] = s.type()
        a['v'] = None if isinstance(a['ty'], Void) else s.value(a['ty'])
    elif op == 'alloca':
        a['ty'] = s.type()
        a['align'] = 1
        if s.take(','):
            s.expect('align')
            a['align'] = int(s.next())
    elif op == 'load':
        if s.take('volatile') or s.peek() == 'atomic':
            raise Unread(f'a volatile or atomic load: {line.strip()}')
        a['ty'] = s.type()
        s.expect(',')
        a['p'] = s.typed()[1]
    elif op == 'store':
        if s.take('volatile') or s.peek() == 'atomic':
            raise Unread(f'a volatile or atomic store: {line.strip()}')
        a['ty'], a['v'] = s.typed()
        s.expect(',')
        a['p'] = s.typed()[1]
    elif op == 'extractvalue':
        a['from'], a['v'] = s.typed()
        a['at'] = indices(s)
    elif op == 'insertvalue':
        a['ty'], a['v'] = s.typed()
        s.expect(',')
        a['elty'], a['element'] = s.typed()
        a['at'] = indices(s)
    elif op == 'freeze':
        a['ty'], a['v'] = s.typed()
    elif op == 'switch':
        a['ty'], a['v'] = s.typed()
        s.expect(',')
        a['default'] = s.label()
        s.expect('[')
        a['cases'] = []
        while not s.take(']'):
            ty, v = s.typed()
            if v[0] != 'int':
                raise Unread(f'a switch case that is not a number: {line.strip()}')
            s.expect(',')
            a['cases'].append((v[1], s.label()))
    elif op == 'getelementptr':
        a['inbounds'] = s.take('inbounds')
        a['ty'] = s.type()
        s.expect(',')
        ops = [s.typed()]
        while s.peek() == ',' and not (s.peek(1) or '').startswith('!'):
            s.next()
            ops.append(s.typed())
        a['base'], a['idx'] = ops[0][1], ops[1:]
    elif op in ('call', 'invoke'):
        s.attributes()
        a['ty'] = s.type()
        s.attributes()
        a['callee'] = s.next()
        if not a['callee'].startswith('@'):
            raise Unread(f'a call through a pointer: {line.strip()}')
        s.expect('(')
        a['attrs'] = []
        a['args'] = s.operands_until(')', a['attrs'])
        while (tok := s.peek()) and tok.startswith('#'):
            s.next()
        if op == 'invoke':
            s.expect('to')
            a['normal'] = s.label()
            s.expect('unwind')
            a['unwind'] = s.label()
    elif op == 'landingpad':
        a['ty'] = s.type()
        s.i = len(s.t)
    elif op in ('resume', 'unreachable'):
        s.i = len(s.t)
    else:
        raise Unread(f'unknown instruction {op!r}: {line.strip()}')
    while s.take(','):
        if s.peek() == 'align':
            s.next()
            a['align'] = int(s.next())
        elif (s.peek() or '').startswith('!'):
            s.next()
            s.next()
        else:
            raise Unread(f'unknown trailing operand: {line.strip()}')
    if not s.done():
        raise Unread(f'unread rest {s.t[s.i:]} of: {line.strip()}')
    return ins


def constant_bytes(s: Stream, ty: object, m: Module) -> list[int]:
    tok = s.peek()
    if tok == 'zeroinitializer':
        s.next()
        return [0] * size_of(ty, m)
    ty = resolve(ty, m)
    if isinstance(ty, Int) and ty.bits % 8 == 0:
        n = int(s.next())
        return list((n % (1 << ty.bits)).to_bytes(ty.bits // 8, 'little'))
    if isinstance(ty, Array) and tok and tok.startswith('c"'):
        raw = s.next()[2:-1]
        out = list(re.sub(r'\\([0-9A-Fa-f]{2})', lambda g: chr(int(g.group(1), 16)), raw).encode('latin-1'))
        if len(out) != ty.count:
            raise Unread(f'string of {len(out)} bytes for {ty.count}: {s.line[:80]}')
        return out
    if isinstance(ty, (Array, Struct)):
        opening = s.next()
        if opening == '<' and isinstance(ty, Struct) and ty.packed:
            s.expect('{')
            opening = '<{'
        close = {'[': ']', '{': '}', '<{': '}'}.get(opening)
        if close is None:
            raise Unread(f'unknown constant {opening!r} of type {ty}: {s.line[:80]}')
        items = ty.fields if isinstance(ty, Struct) else [ty.of] * ty.count
        out = []
        for k, item in enumerate(items):
            if k:
                s.expect(',')
            s.type()
            out += constant_bytes(s, item, m)
            out += [0] * (field_offset(ty, k + 1, m) - len(out)) if isinstance(ty, Struct) else []
        s.expect(close)
        if opening == '<{':
            s.expect('>')
        return out + [0] * (size_of(ty, m) - len(out))
    raise Unread(f'unknown constant of type {ty}: {s.line[:80]}')


def resolve(ty: object, m: Module) -> object:
    while isinstance(ty, Named):
        if ty.name not in m.types:
            raise Unread(f'type {ty.name} is unknown')
        if isinstance(m.types[ty.name], str):
            line = m.types[ty.name]
            s = Stream(tokens(line.split(' = type ', 1)[1]), line)
            m.types[ty.name] = s.type()
            if not s.done():
                raise Unread(f'unread rest of {line}')
        ty = m.types[ty.name]
    return ty


def align_of(ty: object, m: Module) -> int:
    ty = resolve(ty, m)
    if isinstance(ty, Int):
        return min(max(1, ty.bits // 8), 4 if m.pointer_bytes == 4 else 8)
    if isinstance(ty, Ptr):
        return m.pointer_bytes
    if isinstance(ty, Array):
        return align_of(ty.of, m)
    if isinstance(ty, Struct):
        return 1 if ty.packed else max([align_of(f, m) for f in ty.fields] or [1])
    raise Unread(f'no alignment for {ty}')


def field_offset(ty: Struct, k: int, m: Module) -> int:
    at = 0
    for f in ty.fields[:k]:
        a = 1 if ty.packed else align_of(f, m)
        at = (at + a - 1) // a * a + size_of(f, m)
    if k < len(ty.fields) and not ty.packed:
        a = align_of(ty.fields[k], m)
        at = (at + a - 1) // a * a
    return at


def size_of(ty: object, m: Module) -> int:
    ty = resolve(ty, m)
    if isinstance(ty, Int):
        return (ty.bits + 7) // 8  # its store size
    if isinstance(ty, Ptr):
        return m.pointer_bytes
    if isinstance(ty, Array):
        return ty.count * size_of(ty.of, m)
    if isinstance(ty, Struct):
        a = align_of(ty, m)
        return (field_offset(ty, len(ty.fields), m) + a - 1) // a * a
    raise Unread(f'no size for {ty}')


def parse_module(text: str) -> Module:
    m = Module({}, {}, {}, 8)
    lines = text.split('\n')
    k = 0
    while k < len(lines):
        line = lines[k].split(' ; ')[0] if not lines[k].lstrip().startswith(';') else ''
        k += 1
        if line.startswith('target '):
            m.target += line + '\n'
        if line.startswith('target datalayout'):
            if not line.split('"')[1].startswith('e-'):
                raise Unread('a big-endian target')
        elif line.startswith('target triple'):
            triple = line.split('"')[1]
            if not re.match(r'(x86_64|i686)-', triple):
                raise Unread(f'target {triple}')
            m.pointer_bytes = 8 if triple.startswith('x86_64') else 4
        elif line.startswith('%'):  # a type, read when used
            m.types[line.split(' = type ')[0]] = line
        elif line.startswith('@'):
            s = Stream(tokens(line), line)
            name = s.next()
            s.expect('=')
            words = []
            while s.peek() not in ('constant', 'global'):
                words.append(s.next())
            constant = s.next() == 'constant'
            ty = s.type()
            # A declaration has no initializer: the type is followed by
            # nothing or by its attributes.
            declared = s.done() or s.peek() == ','
            m.globals[name] = (ty, constant, None if declared else s)
            m.lines[name] = line
            m.linkage[name] = words
            m.align[name] = int(s.t[-1]) if len(s.t) > 2 and s.t[-2] == 'align' else 1
        elif line.startswith('define '):
            body = []
            while not lines[k].startswith('}'):
                body.append(lines[k])
                k += 1
            name = name_of(line)
            m.functions[name] = (line, body)
            m.linkage[name] = line[len('define '):line.index(name)].split()
        elif line.startswith('declare '):
            name = name_of(line)
            m.linkage[name] = line[len('declare '):line.index(name)].split()
        elif 'SemanticInterposition' in line:
            m.semantic_interposition = True
    return m


def replaceable(m: Module, name: str) -> str | None:
    """Why the linker may put another definition of `name` in place of
    this module's, or None when it may not."""
    words = m.linkage.get(name, [])
    if INTERPOSABLE & set(words):
        return f'{name} is {" ".join(sorted(INTERPOSABLE & set(words)))}, interposable'
    external = not {'private', 'internal', 'linkonce_odr', 'weak_odr'} & set(words)
    if external and m.semantic_interposition and 'dso_local' not in words:
        return f'{name} may be interposed (semantic interposition)'
    return None


def known_contents(m: Module, name: str) -> str | None:
    """Why a global's initializer is not its contents when a function
    reads it, or None when it is: only a constant that no other
    definition can replace keeps what it was given."""
    ty, constant, s = m.globals[name]
    unknown = [w for w in m.linkage[name] if w not in HARMLESS and w not in INTERPOSABLE]
    if unknown:
        return f'{name}: {" ".join(unknown)} not modelled'
    if s is None:
        return f'{name} is defined elsewhere'
    if not constant:
        return f'{name} is not constant'
    if 'available_externally' in m.linkage[name]:
        return f'{name} is available_externally'
    return replaceable(m, name)


def name_of(define_line: str) -> str:
    found = re.search(r' (@[-\w.$]+)\(', define_line)
    if not found:
        raise Unread(f'no function name in {define_line[:80]}')
    return found.group(1)


def parse_function(m: Module, name: str) -> Function:
    """The function `name`, read on demand: only the proven functions and
    what they call need be readable."""
    if name not in m.functions:
        raise Unread(f'no definition of {name}')
    header, body = m.functions[name]
    s = Stream(tokens(header[header.index(name) + len(name):]), header)
    s.expect('(')
    params: list[tuple[Type, str, dict]] = []
    while not s.take(')'):
        if params:
            s.expect(',')
        ty = s.type()
        attrs = s.attributes()
        params.append((ty, s.next(), attrs))
    # Unnamed values are numbered from the parameters on, and an entry
    # block without a label takes the next number.
    blocks: dict[str, list[str]] = {}
    label = entry = None
    for raw in body:
        line = '' if raw.lstrip().startswith(';') else raw.split('; ')[0]
        if not line.strip():
            continue
        if not line.startswith(' '):
            label = '%' + line.split(':')[0].strip()
            entry = entry or label
            blocks[label] = []
            continue
        if label is None:
            label = entry = '%' + str(sum(1 for p in params if UNNAMED.fullmatch(p[1])))
            blocks[label] = []
        last = blocks[label][-1] if blocks[label] else ''
        if line.lstrip().startswith(('to label', 'cleanup', 'catch', 'filter')) or last.count('[') > last.count(']'):
            blocks[label][-1] = last + ' ' + line.strip()
        else:
            blocks[label].append(line.strip())
    parsed = {b: [parse_instr(t) for t in text] for b, text in blocks.items()}
    return Function(name, params, parsed, cast(str, entry), 'noundef' in header[:header.index(name)].split())


def global_bytes(m: Module, name: str) -> list[int] | None:
    """A global's contents, or None where they are unknown."""
    ty, _, s = m.globals[name]
    if s is None or known_contents(m, name) is not None:
        return None
    if isinstance(s, list):
        return s
    data = constant_bytes(s, ty, m)
    m.globals[name] = (ty, m.globals[name][1], data)
    return data
