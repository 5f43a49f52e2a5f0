# SPDX-License-Identifier: MIT
"""What xpowy must do, and the lemmas about powers its loop needs.

pow(x, n) is x multiplied n times, wrapped to 32 bits: pow(x, 0) = 1 and
pow(x, n + 1) = pow(x, n) * x while n + 1 < 2^32. It is an uninterpreted
function, and those two equations are all that is known of it: each use
below is an instance of one of them, or of a lemma proven here from them
by induction."""

from __future__ import annotations

from typing import Iterator

import z3

from .ir import Unread
from .run import End, Machine, Obligation, State

BV = z3.BitVecSort(32)
POW = z3.Function('pow', BV, BV, BV)
NAME = '@_Z5xpowyii'
MESSAGE = 'Caz neconcludent!!!'


def bv(n: int) -> z3.BitVecRef:
    return z3.BitVecVal(n, 32)


def zero(x: z3.BitVecRef) -> z3.BoolRef:
    return POW(x, bv(0)) == 1


def succ(x: z3.BitVecRef, n: z3.BitVecRef) -> z3.BoolRef:
    """The definition at n, usable where n + 1 < 2^32."""
    return POW(x, n + 1) == POW(x, n) * x


def squares(x: z3.BitVecRef, k: z3.BitVecRef) -> z3.BoolRef:
    """Lemma: pow(x * x, k) = pow(x, 2k), for k < 2^31."""
    return POW(x * x, k) == POW(x, 2 * k)


def halves(b: z3.BitVecRef, e: z3.BitVecRef) -> z3.BoolRef:
    """Lemma: pow(b, e) = (b if e is odd, else 1) * pow(b * b, e / 2), for every e."""
    return POW(b, e) == z3.If(e & 1 == 1, b, bv(1)) * POW(b * b, z3.LShR(e, 1))


def lemmas() -> list[Obligation]:
    x, k, b, c = z3.BitVecs('x k b c', 32)
    h, low = z3.BitVec('h', 31), z3.BitVec('low', 1)
    below = z3.ULT(k, 2 ** 31 - 1)  # k + 1 < 2^31: the induction step
    half = z3.ZeroExt(1, h)  # e / 2 for e = 2h + low, below 2^31
    even = z3.Concat(h, z3.BitVecVal(0, 1))  # 2h, as the loop's exponent shows it
    by_low = [[low == 0, low == 1]]
    last = bv(2 ** 32 - 1)
    return [
        Obligation('squares, k = 0', [zero(x * x), zero(x)], squares(x, bv(0))),
        Obligation('squares, k to k + 1', [below, squares(x, k), succ(x * x, k), succ(x, 2 * k), succ(x, 2 * k + 1)],
                   squares(x, k + 1)),
        Obligation('squares, the definition at k, 2k and 2k + 1 applies', [below],
                   z3.And(z3.ULT(k, last), z3.ULT(2 * k, last), z3.ULT(2 * k + 1, last))),
        # Any c, for b * b: the step needs no product.
        Obligation('squares at e / 2, 2(e / 2) written as the loop does', [POW(c, half) == POW(b, 2 * half)],
                   POW(c, half) == POW(b, even), whole=True),
        Obligation('halves, from squares at e / 2', [POW(b * b, half) == POW(b, even), succ(b, even)],
                   halves(b, z3.Concat(h, low)), by_low),
        Obligation('halves: squares and the definition apply at e / 2', [],
                   z3.And(z3.ULT(half, 2 ** 31), z3.ULT(even, last))),
    ]


class Loop:
    """The square-and-multiply loop: result * pow(base, exponent) stays
    x^y, and the exponent goes down."""

    def __init__(self, roles: dict, x: z3.BitVecRef, y: z3.BitVecRef, top: bool) -> None:
        # top: the exponent is tested at the header, before each round (as
        # the front end writes the loop), not after it (as the optimiser
        # rotates it): there it may be 0.
        self.roles, self.x, self.y, self.top = roles, x, y, top

    def parts(self, values: dict) -> tuple:
        # A base that does not change is no value of the loop's: x.
        return tuple(values[self.roles[r]] if r in self.roles else self.x for r in ('r', 'b', 'e'))

    def holds(self, values: dict) -> z3.BoolRef:
        r, b, e = self.parts(values)
        return z3.And(r * POW(b, e) == POW(self.x, self.y), z3.Or(z3.BoolVal(self.top), e != 0))

    def rank(self, values: dict) -> z3.BitVecRef:
        return self.parts(values)[2]

    def cut(self, values: dict) -> tuple[dict, list]:
        # The exponent as its halves and its low bit, split on.
        h, low = z3.BitVec('exponent/2', 31), z3.BitVec('exponent%2', 1)
        fresh = {self.roles['r']: z3.BitVec('result', 32), self.roles['e']: z3.Concat(h, low)}
        if 'b' in self.roles:
            fresh[self.roles['b']] = z3.BitVec('base', 32)
        return fresh, [[low == 0, low == 1], [h == 0, h != 0]]

    def facts(self, values: dict) -> list:
        _, b, e = self.parts(values)
        return [halves(b, e), zero(b * b), zero(b)]


class Power:
    """xpowy(x, y): y >= 0 gives a value, pow(x, y); y < 0 gives none, and
    puts its message, and nothing else is written either way."""

    key = 'xpowy'

    def __init__(self) -> None:
        self.x, self.y = z3.BitVecs('x y', 32)

    def lemmas(self) -> list[Obligation]:
        return lemmas()

    def runs(self, m: Machine) -> Iterator[tuple[str, list, State]]:
        st = State()
        self.result = None
        if len(m.function(NAME).params) == 3:  # the optional returned in memory
            self.result = m.new_obj(st, 'result', m.ptrint(8))
            yield NAME, [self.result, self.x, self.y], st
        else:
            yield NAME, [self.x, self.y], st

    def table(self, name: str, data: list, pw: int) -> None:
        return None

    def invariant(self, fn: str, label: str, env: dict, values: dict, top: bool) -> Loop:
        # The exponent starts as y and the base as x; the third is the result.
        roles: dict[str, str] = {}
        for name, v in values.items():
            if isinstance(v, z3.BitVecRef) and v.size() == 32:
                v = z3.simplify(v)
                role = 'e' if z3.eq(v, self.y) else 'b' if z3.eq(v, self.x) else 'r'
                roles.setdefault(role, name)
        if fn != NAME or not {'r', 'e'} <= set(roles) or len(roles) != len(values):
            raise Unread(f'{fn} {label}: a loop that is not result, base and exponent from x and y')
        return Loop(roles, self.x, self.y, top)

    def judge(self, m: Machine, end: End) -> None:
        """The optional<int> is its value's 4 bytes, then 1 if it has one:
        as an i64 in a register, or in memory."""
        if end.kind != 'ret':
            m.oblige(end.st, f'xpowy ends by {end.kind}', z3.BoolVal(False))
            return
        optional, undefined = m.returned_i64(end, self.result, "xpowy's result")
        flag, value = z3.Extract(39, 32, optional), z3.Extract(31, 0, optional)
        has = flag == 1
        # The flag is defined, and the value where the flag says there is
        # one; the bytes after them pad.
        m.oblige(end.st, 'xpowy: a defined flag, and value if it has one',
                 z3.And(z3.Extract(39, 32, undefined) == 0, z3.Implies(has, z3.Extract(31, 0, undefined) == 0)))
        # A bool's byte other than 0 or 1 is no value of bool: reading it is
        # undefined, not "no value".
        m.oblige(end.st, "xpowy: the flag's byte is 0 or 1", z3.ULE(flag, 1))
        said = end.st.events == [('puts', MESSAGE)]
        silent = end.st.events == []
        end.st.pc.append(zero(self.x))
        m.oblige(end.st, 'xpowy, y < 0: the message and no value',
                 z3.Implies(self.y < 0, z3.And(z3.BoolVal(said), z3.Not(has))))
        m.oblige(end.st, 'xpowy, y >= 0: pow(x, y), nothing written',
                 z3.Implies(self.y >= 0, z3.And(z3.BoolVal(silent), has, value == POW(self.x, self.y))))
