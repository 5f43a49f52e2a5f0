# SPDX-License-Identifier: MIT
"""python3 -m assurance.proof.model [--clang CLANG] [FILE.ll...]: the reader's
instruction model, tested on small hand-written IR (model/*.ll by
default). Each file's @test is run on symbolic arguments and its
obligations discharged; the outcome must be what the file's header says:

  ; expect: proven | not proven: LABEL | refused: TEXT [or another of these]
  ; object %p 9           a pointer argument is a fresh object of 9 bytes
  ; returns: EXPR         the value returned, in the arguments' names
  ; byte %p K: EXPR       byte K of %p's object on return
  ; obliges: LABEL        some obligation so labelled is made (and holds)
  ; contract: reader      judged by the reader's contract instead (reader.py):
                          the file defines citesteNumar, and its calls of
                          the C library's stream functions are modelled

EXPR is Python over Z3 bit-vectors, one per integer argument (%x is x,
%0 is p0). Where a
proven row returns a value of its integer arguments only, clang also
compiles it, and the compiled code must return that value on a few
inputs. Exits 1 if any file comes out otherwise."""

from __future__ import annotations

import argparse
import itertools
import random
import re
import subprocess
import sys
import tempfile
import traceback
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any, Iterator, cast

import z3

from . import ir, prove, reader, run

HERE = Path(__file__).resolve().parent
NAMES = {n: getattr(z3, n) for n in ('If', 'And', 'Or', 'Not', 'ULT', 'ULE', 'UGT', 'UGE', 'UDiv', 'URem', 'SRem',
                                     'LShR', 'ZeroExt', 'SignExt', 'Extract', 'Concat', 'BitVecVal')}


@dataclass
class Header:
    expect: str
    objects: dict = field(default_factory=dict)  # param -> size
    returns: str | None = None
    bytes: list = field(default_factory=list)  # (param, k, expr)
    obliges: list = field(default_factory=list)
    contract: str | None = None


def header(text: str) -> Header:
    h = Header('')
    for line in text.splitlines():
        if not line.startswith(';'):
            continue
        body = line[1:].strip()
        if body.startswith('expect:'):
            h.expect = body.split(':', 1)[1].strip()
        elif m := re.fullmatch(r'object (%\w+) (\d+)', body):
            h.objects[m[1]] = int(m[2])
        elif body.startswith('returns:'):
            h.returns = body.split(':', 1)[1].strip()
        elif m := re.fullmatch(r'byte (%\w+) (\d+): (.+)', body):
            h.bytes.append((m[1], int(m[2]), m[3]))
        elif body.startswith('obliges:'):
            h.obliges.append(body.split(':', 1)[1].strip())
        elif body.startswith('contract:'):
            h.contract = body.split(':', 1)[1].strip()
    if not all(re.fullmatch(r'proven|not proven: .+|refused: .+', e) for e in h.expect.split(' or ')):
        raise ValueError(f'no "; expect:" line, or an unknown one: {h.expect!r}')
    return h


def evaluate(expr: str, env: dict, like: z3.ExprRef) -> z3.ExprRef:
    """expr over env, as a term of like's sort (an int becomes a constant)."""
    value = eval(expr, {'__builtins__': {'sum': sum, 'enumerate': enumerate}, **NAMES, **env})  # the row's own text
    if z3.is_bool(like):
        return value if z3.is_expr(value) else z3.BoolVal(bool(value))
    if not z3.is_expr(value):
        return z3.BitVecVal(value, like.size())
    if value.size() != like.size():
        raise ValueError(f'{expr} has {value.size()} bits, the value {like.size()}')
    return value


class Contract:
    """Runs @test once; judges each way out by the header."""

    def __init__(self, h: Header) -> None:
        self.h = h
        self.env: dict[str, Any] = {}
        self.pointers: dict[str, run.Pointer] = {}

    def runs(self, machine: run.Machine) -> Iterator[tuple[str, list, run.State]]:
        fn = machine.function('@test')
        st = run.State()
        args = []
        for ty, name, _ in fn.params:
            if isinstance(resolved := ir.resolve(ty, machine.m), ir.Int):
                bits = resolved.bits
                known = name[1:] if name[1:].isidentifier() else f'p{name[1:]}'  # %0 is p0
                arg = z3.Bool(known) if bits == 1 else z3.BitVec(known, bits)
                self.env[known] = arg
            elif name in self.h.objects:
                arg = machine.new_obj(st, name[1:], machine.ptrint(self.h.objects[name]))
                self.pointers[name] = arg
            else:
                raise ValueError(f'no "; object {name} SIZE" for the pointer {name}')
            args.append(arg)
        yield '@test', args, st

    def judge(self, machine: run.Machine, end: run.End) -> None:
        if end.kind != 'ret':
            machine.oblige(end.st, f'returns: @test ends by {end.kind}', z3.BoolVal(False))
            return
        if self.h.returns is not None:
            if not z3.is_expr(end.value):
                raise ValueError(f'@test returns {end.value}, not an integer')
            value = end.value == evaluate(self.h.returns, self.env, end.value)
            # A value some of whose bits are undefined is no value.
            if getattr(end, 'undef', None) is not None:
                value = z3.And(run.defined(end.value, end.undef), value)
            machine.oblige(end.st, f'returns {self.h.returns}', value)
        for name, k, expr in self.h.bytes:
            byte = z3.Select(end.st.mem[self.pointers[name].obj], machine.ptrint(k))
            machine.oblige(end.st, f'returns with byte {k} of {name} {expr}', byte == evaluate(expr, self.env, byte))

    def table(self, name: str, data: list, pw: int) -> None:
        return None

    def invariant(self, *where: object) -> None:  # no loop is cut: each runs round by round
        return None

    def lemmas(self) -> list:
        return []


def outcome(text: str, h: Header) -> tuple[str, list[tuple[str, str]]]:
    """('proven' | 'not proven' | 'refused' | 'crashed', [(label, why)])."""
    try:
        m = ir.parse_module(text)
        contract: run.Contract
        if h.contract == 'reader':
            contract = reader.Reader()
        else:
            contract = Contract(h)
        machine = run.Machine(m, contract)
        for name, args, st in contract.runs(machine):
            for end in machine.run(name, args, st):
                contract.judge(machine, end)
        obligations = machine.obligations + contract.lemmas() + machine.premises()
        failed = [(ob.label, why) for ob in obligations if (why := prove.check(ob))]
    except ir.Unread as e:
        return 'refused', [('', str(e))]
    except Exception:  # noqa: BLE001 - a crash of the prover is an outcome of its own
        return 'crashed', [('', traceback.format_exc(limit=-3).strip().splitlines()[-1])]
    missing = [('', f'no obligation "{label}" made') for label in h.obliges
               if not any(label in ob.label for ob in obligations)]
    if failed:
        return 'not proven', failed + missing
    return 'proven', missing


def matches(h: Header, got: str, details: list[tuple[str, str]]) -> bool:
    """A failure must be an obligation of the label expected; a refusal
    must name what it expected; every obligation asked for must be made."""
    return any(matches_one(expect, got, details) for expect in h.expect.split(' or '))


def matches_one(expect: str, got: str, details: list[tuple[str, str]]) -> bool:
    kind, _, label = expect.partition(': ')
    if kind != got or any(not ob for ob, _ in details if kind != 'refused'):
        return False
    if kind == 'not proven':
        return any(label in ob for ob, _ in details)
    return kind == 'proven' or label in details[0][1]


# Inputs for the compiled code: the edges of each width and a few others.
def inputs(bits: int, rng: random.Random) -> list[int]:
    top = 1 << bits
    return sorted({0, 1, top - 1, top >> 1, (top >> 1) - 1, *(rng.randrange(top) for _ in range(2))})


C_TYPES = {8: 'uint8_t', 16: 'uint16_t', 32: 'uint32_t', 64: 'uint64_t'}


def executable(text: str, h: Header) -> tuple[list, int] | None:
    """(the argument widths, the return width) of a row the compiled code
    can check: proven, a value of integer arguments of C's widths."""
    if h.expect != 'proven' or h.returns is None or h.objects or h.bytes:
        return None
    define = re.search(r'^define\s.*?\bi(\d+) @test\(([^)]*)\)', text, re.M)
    if not define:
        return None
    params = [p.strip().split()[0] for p in define[2].split(',') if p.strip()]
    widths = [int(p[1:]) for p in params if re.fullmatch(r'i\d+', p)]
    ret = int(define[1])
    if len(widths) != len(params) or ret not in (32, 64) or any(w not in C_TYPES for w in widths):
        return None
    return widths, ret


def compiled(clang: str, path: Path, text: str, h: Header, shape: tuple, scratch: Path) -> list[str]:
    """Where the compiled @test differs from the row's value."""
    widths, ret = shape
    test = cast(re.Match[str], re.search(r'@test\(([^)]*)\)', text))  # every model file defines @test
    names = [p.split()[-1][1:] for p in test[1].split(',')]
    names = [n if n.isidentifier() else f'p{n}' for n in names]
    rng = random.Random(path.name)
    cases = list(itertools.product(*(inputs(w, rng) for w in widths)))
    expected = []
    for case in cases:
        env = {n: z3.BitVecVal(v, w) for n, v, w in zip(names, case, widths)}
        expected.append(z3.simplify(evaluate(cast(str, h.returns), env, z3.BitVec('r', ret))).as_long())
    calls = '\n'.join(f'    std::printf("%llu\\n", (unsigned long long)test({", ".join(f"{C_TYPES[w]}({v}ULL)" for v, w in zip(case, widths))}));'
                      for case in cases)
    driver = scratch / f'{path.stem}.cpp'
    driver.write_text('#include <cstdint>\n#include <cstdio>\n'
                      f'extern "C" {C_TYPES[ret]} test({", ".join(C_TYPES[w] for w in widths)});\n'
                      f'int main()\n{{\n{calls}\n}}\n')
    exe = scratch / path.stem
    build = subprocess.run([clang, '-O0', '-Wno-override-module', str(path), str(driver), '-o', str(exe)],
                           capture_output=True, text=True)
    if build.returncode:
        return [f'clang could not build it: {build.stderr.strip()[:300]}']
    got = [int(line) for line in subprocess.run([str(exe)], capture_output=True, text=True, check=True).stdout.split()]
    return [f'test{case} = {g}, the row says {e}' for case, g, e in zip(cases, got, expected) if g != e]


def main() -> int:
    parser = argparse.ArgumentParser(prog='python3 -m assurance.proof.model', description=__doc__.split('\n\n')[0])
    parser.add_argument('--clang', default='clang++', help='compiles the rows it can run (default: clang++; "" for none)')
    parser.add_argument('files', nargs='*', type=Path)
    options = parser.parse_args()
    files = options.files or sorted((HERE / 'model').glob('*.ll'))
    wrong, ran = [], 0
    with tempfile.TemporaryDirectory() as scratch:
        for path in files:
            text = path.read_text()
            try:
                h = header(text)
            except ValueError as e:
                wrong.append(path.name)
                print(f'MALFORMED {path.name}: {e}')
                continue
            got, details = outcome(text, h)
            ok = matches(h, got, details)
            shape = executable(text, h) if ok and options.clang else None
            differs = compiled(options.clang, path, text, h, shape, Path(scratch)) if shape else []
            ran += bool(shape)
            ok = ok and not differs
            print(f'{"ok  " if ok else "FAIL"} {path.name}: {got}{" (and compiled)" if shape else ""}'
                  + ('' if ok else f', expected {h.expect}'))
            if not ok:
                wrong.append(path.name)
                for d in [f'{ob}: {why}' if ob else why for ob, why in details] + differs:
                    print(f'       {d[:300]}')
    print(f'{len(files) - len(wrong)} of {len(files)} rows as expected ({ran} also checked compiled)'
          + (f'; otherwise: {", ".join(wrong)}' if wrong else ''))
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
