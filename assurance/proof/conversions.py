# SPDX-License-Identifier: MIT
"""What decTo8Bin and decToNBin must do. Digit k from the right is bit k
of the value, with the sign extended past bit 31; '1' or '0'; a zero byte
after the last digit. The only object written is the buffer (decTo8Bin)
or the new[] string and the unique_ptr returned (decToNBin), besides the
function's own locals, and every access is checked to be inside its
object as the run goes."""

from __future__ import annotations

from typing import Iterator

import z3

from .ir import Unread
from .run import End, Machine, Obligation, Pointer, State

TABLE = 'cifreleOctetului'
NEGATIVE = 'decToNBin: negative width'
TOO_LARGE = 'decToNBin: width too large'


def digit(v: z3.BitVecRef, k: z3.BitVecRef) -> z3.BitVecRef:
    """The character of bit k of v, sign-extended."""
    low = z3.Extract(31, 0, k) if k.size() > 32 else k
    bit = z3.If(z3.ULT(k, 32), z3.LShR(v, low) & 1, z3.LShR(v, 31))
    return z3.If(bit == 1, z3.BitVecVal(ord('1'), 8), z3.BitVecVal(ord('0'), 8))


def function(m: Machine, part: str) -> str:
    names = [n for n in m.m.functions if part in n]
    if len(names) != 1:
        raise Unread(f'{len(names)} functions named like {part}')
    return names[0]


class Contract:
    key = ''

    def table(self, name: str, data: list, pw: int) -> z3.ArrayRef | None:
        """The digit table as its formula. Where a byte differs from the
        formula, the formula still stands for it, and an obligation that
        fails says which: the proof cannot pass (a chain of 2048 bytes
        instead would leave Z3 hours of work)."""
        if TABLE not in name:
            return None
        formula = [ord('0') + (row >> (7 - col) & 1) for row in range(256) for col in range(8)]
        wrong = [k for k in range(max(len(data), len(formula))) if data[k:k + 1] != formula[k:k + 1]]
        if wrong:
            k = wrong[0]
            self.wrong_table = (f'the digit table is its formula: byte {k} of {len(data)}'
                                f' is {data[k] if k < len(data) else "missing"}, not {formula[k] if k < len(formula) else "absent"}')
        i = z3.BitVec('i', pw)
        row, col = z3.Extract(10, 3, i), z3.Extract(2, 0, i)
        char = z3.BitVecVal(ord('0'), 8) + (z3.LShR(row, z3.ZeroExt(5, 7 - col)) & 1)
        return z3.Lambda([i], z3.If(z3.ULT(i, 2048), char, z3.BitVecVal(0, 8)))

    def invariant(self, fn: str, label: str, env: dict, values: dict, top: bool) -> None:
        return None

    wrong_table: str | None = None

    def lemmas(self) -> list[Obligation]:
        return [] if self.wrong_table is None else [Obligation(self.wrong_table, [], z3.BoolVal(False))]


class EightDigits(Contract):
    """decTo8Bin(v, buffer of 9): the 8 digits of v's low byte, the zero
    byte, the buffer's address returned, nothing else written, no throw."""

    key = 'decTo8Bin'

    def runs(self, m: Machine) -> Iterator[tuple[str, list, State]]:
        st = State()
        self.v = z3.BitVec('v', 32)
        self.buffer = m.new_obj(st, 'buffer', m.ptrint(9))
        name = function(m, '9decTo8Bin')
        span = self.buffer
        if 'byval' in m.function(name).params[1][2]:  # the span itself on the stack (i686)
            span = m.new_obj(st, 'span', m.ptrint(m.m.pointer_bytes))
            st.slots[(span.obj, 0)] = self.buffer
        yield name, [self.v, span], st

    def judge(self, m: Machine, end: End) -> None:
        returned = isinstance(end.value, Pointer) and end.value.obj == self.buffer.obj
        if end.kind != 'ret' or not returned or end.st.events:
            m.oblige(end.st, f'decTo8Bin ends by {end.kind}, events {end.st.events}', z3.BoolVal(False))
            return
        m.oblige(end.st, 'decTo8Bin returns the buffer', z3.And(end.value.off == 0, z3.Not(end.value.undef)))
        mem, shadow = end.st.mem[self.buffer.obj], end.st.shadow[self.buffer.obj]
        for j in range(8):
            m.oblige(end.st, f'decTo8Bin: character {j}', z3.Select(mem, m.ptrint(j)) == digit(self.v, m.ptrint(7 - j)))
        m.oblige(end.st, 'decTo8Bin: the zero byte', z3.Select(mem, m.ptrint(8)) == 0)
        m.oblige(end.st, 'decTo8Bin: the 9 characters defined',
                 z3.And([z3.Select(shadow, m.ptrint(j)) == 0 for j in range(9)]))


class NDigits(Contract):
    """decToNBin(v, N): for 0 <= N, N + 1 below PTRDIFF_MAX + 1, one new[]
    of N + 1 characters holding the N digits and the zero byte, owned by
    the unique_ptr returned. A negative N, or too large a one, is refused
    before anything is allocated: with exceptions, by throwing
    invalid_argument or bad_array_new_length; without them, by writing its
    one line on stderr and aborting."""

    def __init__(self, exceptions: bool, pointer_bits: int) -> None:
        self.exceptions, self.pw = exceptions, pointer_bits
        self.key = f'decToNBin {exceptions} {pointer_bits}'

    def runs(self, m: Machine) -> Iterator[tuple[str, list, State]]:
        """Two runs: N >= 0 and N < 0, its sign bit a constant in each,
        so that the zero and sign extensions of N the IR mixes simplify
        to one term."""
        name = function(m, '9decToNBin')
        for sign in (0, 1):
            st = State()
            self.v = z3.BitVec('v', 32)
            self.n = z3.Concat(z3.BitVecVal(sign, 1), z3.BitVec('N', 31))
            self.result = m.new_obj(st, 'result', m.ptrint(self.pw // 8))
            yield name, [self.result, self.v, self.n], st

    def refusal(self, end: End, message: str, type_info: str) -> bool:
        events = [e for e in end.st.events if e[0] != '__cxa_allocate_exception']
        if not self.exceptions:
            return end.kind == 'abort' and events == [('fputs', message + '\n', '*@stderr')]
        if type_info == '@_ZTISt16invalid_argument':
            return events == [('invalid_argument', message)] and (
                end.kind == 'unwind' or end.kind == 'throw' and end.value == type_info)
        return events == [] and end.kind == 'throw' and end.value == type_info

    def judge(self, m: Machine, end: End) -> None:
        v, n = self.v, self.n
        width = z3.ZeroExt(self.pw - 32, n) if self.pw > 32 else n
        negative = n < 0
        too_large = z3.And(n >= 0, z3.UGE(width, 2 ** (self.pw - 1) - 1))
        if end.kind == 'ret':
            events = end.st.events
            if len(events) != 1 or events[0][0] not in ('_Znam', '_Znaj'):
                m.oblige(end.st, f'decToNBin returns after {events}', z3.BoolVal(False))
                return
            _, heap, size = events[0]
            owned = end.st.slots.get((self.result.obj, 0))
            if not isinstance(owned, Pointer) or owned.obj != heap:
                m.oblige(end.st, 'decToNBin returns a unique_ptr to what it allocated', z3.BoolVal(False))
                return
            # Every k below N, which is below 2^31: a 32-bit k, widened.
            k = z3.BitVec('k', 32)
            k = z3.ZeroExt(self.pw - 32, k) if self.pw > 32 else k
            mem, shadow = end.st.mem[heap], end.st.shadow[heap]
            m.oblige(end.st, 'decToNBin returns only for a width it takes', z3.Not(z3.Or(negative, too_large)))
            m.oblige(end.st, 'decToNBin: N + 1 characters, the first owned',
                     z3.And(size == width + 1, owned.off == 0, z3.Not(owned.undef)))
            m.oblige(end.st, 'decToNBin: the zero byte', z3.And(z3.Select(mem, width) == 0, z3.Select(shadow, width) == 0))
            m.oblige(end.st, 'decToNBin: digit k', z3.Implies(z3.ULT(k, width), z3.And(
                z3.Select(mem, width - 1 - k) == digit(v, k), z3.Select(shadow, width - 1 - k) == 0)))
        elif self.refusal(end, NEGATIVE, '@_ZTISt16invalid_argument'):
            m.oblige(end.st, 'decToNBin refuses a negative width', negative)
        elif self.refusal(end, TOO_LARGE, '@_ZTISt20bad_array_new_length'):
            m.oblige(end.st, 'decToNBin refuses a width too large', too_large)
        else:
            m.oblige(end.st, f'decToNBin ends by {end.kind} {end.value}, events {end.st.events}', z3.BoolVal(False))
