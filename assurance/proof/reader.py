# SPDX-License-Identifier: MIT
"""What citesteNumar must do with a stream, stated apart from its code.

The stream is S(0), ..., S(n - 1), any n bytes, then the end: a read
there gives EOF and sets the EOF indicator, or, where `fails`, the error
indicator. The caller may have left either indicator set (err0, eof0).
Each external call the reader makes is a change of this model (its
ghost): getc_unlocked, ungetc, ferror, feof, flockfile and funlockfile;
any other is refused.

Of the bytes, "%d" reads: W, the first that is no white space (or n);
a sign at W, if one stands there; then the digits from a to E, the first
that is no digit (or n). Where there is no digit, it stops at a, else at
E: `stop`. The reader must read exactly the bytes before stop and the one
at stop, push that one back (unless stop is n, the end), read nothing
else, hold the lock throughout, and answer:
  eroare             the read at n failed (stop = n and `fails`), unless
                     the caller left both indicators set;
  sfarsit            else, nothing but white space, then the end;
  faraCifre          else, no digit;
  inAfaraDomeniului  else, the numeral's value past the int's range;
  ok                 else, that value, negated after a '-'.

The numeral's value, VAL(a) = 0 and VAL(e + 1) = 10 VAL(e) + digit(e), an
unbounded integer, is what the answer means. The proof of the code reads
it as SAT, the same recursion in 64 bits that stops growing once past
2^31; lemmas proven by cvc5 (lemmas(), below) show by induction over the
digits that SAT is past a bound of the int's range exactly when VAL is,
and equals VAL where it is not."""

from __future__ import annotations

from typing import Iterator

import z3

from .ir import Unread
from .run import End, Machine, Obligation, Pointer, State, back_edges, fresh, loop_body, successors

BYTE, POS = z3.BitVecSort(8), z3.BitVecSort(64)
# The magnitude of INT_MIN: the bound of the int's range.
M = 2 ** 31
# StareCitire's values, as it numbers them.
OK, SFARSIT, FARA_CIFRE, IN_AFARA, EROARE = (z3.BitVecVal(k, 32) for k in range(5))
NAME = '@_Z12citesteNumarP8_IO_FILE'
# The ghost: bytes read (less those pushed back), whether a read gave
# EOF, whether a byte was pushed back, the lock, the two indicators.
GHOST = {'pos': POS, 'ended': z3.BoolSort(), 'pushed': z3.BoolSort(), 'locked': z3.BoolSort(),
         'err': z3.BoolSort(), 'eof': z3.BoolSort()}


def space(b: z3.BitVecRef) -> z3.BoolRef:
    """White space in the "C" locale: blank, and 9 to 13."""
    return z3.Or(b == 32, z3.And(z3.UGE(b, 9), z3.ULE(b, 13)))


def digit(b: z3.BitVecRef) -> z3.BoolRef:
    return z3.And(z3.UGE(b, 48), z3.ULE(b, 57))


def step(x: z3.BitVecRef, b: z3.BitVecRef) -> z3.BitVecRef:
    """SAT's recursion: ten times, plus the digit, while not past 2^31."""
    return z3.If(z3.ULE(x, M), x * 10 + z3.ZeroExt(56, b - 48), x)


def lemmas() -> list[Obligation]:
    """SAT against VAL, by induction over the digits: what holds of both
    after each digit (`agree`) holds before the first and after one more,
    and gives the answer's range test and value. Proven by cvc5, which
    links a bit-vector to an integer (Z3 4.8 does not finish on it)."""
    x, d = z3.BitVecs('x d', 64)
    v = z3.Int('v')

    def agree(x: z3.BitVecRef, v: z3.ArithRef) -> z3.BoolRef:
        return z3.And(v >= 0, z3.Implies(v <= M, z3.BV2Int(x) == v),
                      z3.Implies(v > M, z3.And(z3.UGT(x, M), z3.ULE(x, 10 * M + 9))))

    bound = [z3.BitVecVal(M - 1, 64), z3.BitVecVal(M, 64)]
    digit_d = z3.ULE(d, 9)
    return [
        Obligation('SAT and VAL agree before the first digit', [], agree(z3.BitVecVal(0, 64), z3.IntVal(0)), cvc5=True),
        Obligation('SAT and VAL agree after one more digit', [agree(x, v), digit_d],
                   agree(z3.If(z3.ULE(x, M), x * 10 + d, x), 10 * v + z3.BV2Int(d)), cvc5=True),
        Obligation('where they agree, SAT is past each bound exactly when VAL is, and is VAL below it', [agree(x, v)],
                   z3.And([z3.And(z3.UGT(x, b) == (v > z3.BV2Int(b)), z3.Implies(v <= z3.BV2Int(b), z3.BV2Int(x) == v))
                           for b in bound]), cvc5=True),
    ]


class Loop:
    """The reader's two loops, over white space and over digits: all the
    bytes before the one in hand are of the loop's kind, the stream is as
    the model left it, and, over digits, the magnitude so far is SAT."""

    def __init__(self, reader: Reader, digits: bool, c: str | None, modul: str | None, tested: bool) -> None:
        # tested: the byte in hand was found of the loop's kind before the
        # header, as a do-while tests it.
        self.r, self.digits, self.c, self.modul, self.tested = reader, digits, c, modul, tested

    def holds(self, values: dict) -> z3.BoolRef:
        r, g = self.r, {k: values['$' + k] for k in GHOST}
        pos, ended = g['pos'], g['ended']
        kind = digit if self.digits else space
        start = r.a if self.digits else z3.BitVecVal(0, 64)
        stream = [z3.ULE(pos, r.n), z3.Implies(ended, pos == r.n), g['locked'], z3.Not(g['pushed']),
                  g['err'] == z3.Or(r.err0, z3.And(ended, r.fails)),
                  g['eof'] == z3.Or(r.eof0, z3.And(ended, z3.Not(r.fails)))]
        if self.c is not None:
            # A byte in hand: the last read, not yet taken in.
            c = values[self.c]
            last = z3.Select(r.S, pos - 1)
            stream += [z3.Implies(z3.Not(ended), z3.UGE(pos, 1)),
                       c == z3.If(ended, z3.BitVecVal(-1, 32), z3.ZeroExt(24, last))]
            taken = z3.If(ended, pos, pos - 1)
            if self.tested:
                stream += [z3.Not(ended), kind(last)]
        else:
            stream.append(z3.Not(ended))
            taken = pos
        k = z3.BitVec('k', 64)
        stream += [z3.ULE(start, taken),
                   z3.ForAll([k], z3.Implies(z3.And(z3.ULE(start, k), z3.ULT(k, taken)), kind(z3.Select(r.S, k))))]
        if self.modul is not None:
            stream.append(values[self.modul] == r.sat(taken))
        return z3.And(stream)

    def rank(self, values: dict) -> z3.BitVecRef:
        # Each round reads a byte, or meets the end; then no more.
        return (self.r.n - values['$pos']) * 2 + z3.If(values['$ended'], z3.BitVecVal(0, 64), z3.BitVecVal(1, 64))

    def cut(self, values: dict) -> tuple[dict, list]:
        # Names of their own: the two loops' cuts are different values.
        k = next(fresh)
        values = {'$' + g: z3.Const(f'{g}@loop{k}', sort) for g, sort in GHOST.items()}
        if self.c is not None:
            values[self.c] = z3.BitVec(f'c@loop{k}', 32)
        if self.modul is not None:
            values[self.modul] = z3.BitVec(f'modul@loop{k}', 64)
        return values, []

    def facts(self, values: dict) -> list:
        # SAT's recursion at the byte in hand and the next: instances of
        # its definition, which holds from a on (before a, an instance
        # could contradict SAT(a) = 0 and make every claim true).
        pos, r = values['$pos'], self.r
        return [z3.Implies(z3.And(z3.ULE(r.a, e), z3.ULT(e, e + 1)),
                           r.sat(e + 1) == step(r.sat(e), z3.Select(r.S, e))) for e in (pos - 1, pos)] \
            if self.digits else []


class Reader:
    """citesteNumar(stream): the answer and the stream as the module's
    doc says."""

    key = 'reader'
    whole = True
    externals = frozenset({'@getc_unlocked', '@ungetc', '@ferror', '@feof', '@flockfile', '@funlockfile'})

    def __init__(self) -> None:
        self.S = z3.Array('S', POS, BYTE)
        self.n = z3.BitVec('n', 64)
        self.fails, self.err0, self.eof0 = z3.Bools('fails err0 eof0')
        self.W, self.E = z3.BitVecs('W E', 64)
        self.SAT = z3.Function('SAT', POS, POS)
        at = z3.Select(self.S, self.W)
        self.sign = z3.And(z3.ULT(self.W, self.n), z3.Or(at == 43, at == 45))
        self.negative = z3.And(z3.ULT(self.W, self.n), at == 45)
        self.a = self.W + z3.If(self.sign, z3.BitVecVal(1, 64), z3.BitVecVal(0, 64))

    def sat(self, e: z3.BitVecRef) -> z3.BitVecRef:
        return self.SAT(e)

    def givens(self) -> list:
        """W and E, each the first byte of its kind to end a run: unique,
        so naming them assumes nothing of the stream."""
        k = z3.BitVec('k', 64)
        S, n, W, E, a = self.S, self.n, self.W, self.E, self.a
        return [
            z3.ULT(n, 2 ** 63),  # a stream shorter than 2^63 bytes
            z3.ULE(W, n), z3.ForAll([k], z3.Implies(z3.ULT(k, W), space(z3.Select(S, k)))),
            z3.Implies(z3.ULT(W, n), z3.Not(space(z3.Select(S, W)))),
            z3.ULE(a, E), z3.ULE(E, n),
            z3.ForAll([k], z3.Implies(z3.And(z3.ULE(a, k), z3.ULT(k, E)), digit(z3.Select(S, k)))),
            z3.Implies(z3.ULT(E, n), z3.Not(digit(z3.Select(S, E)))),
            self.SAT(a) == 0,
        ]

    def lemmas(self) -> list[Obligation]:
        return lemmas()

    def runs(self, m: Machine) -> Iterator[tuple[str, list, State]]:
        st = State()
        st.pc = self.givens()
        st.ghost = {'pos': z3.BitVecVal(0, 64), 'ended': z3.BoolVal(False), 'pushed': z3.BoolVal(False),
                    'locked': z3.BoolVal(False), 'err': self.err0, 'eof': self.eof0}
        self.stream = Pointer('*stream', m.ptrint(0))
        self.machine = m
        self.result = None
        if len(m.function(NAME).params) == 2:  # the answer returned in memory
            self.result = m.new_obj(st, 'result', m.ptrint(8), 4)
            yield NAME, [self.result, self.stream], st
        else:
            yield NAME, [self.stream], st

    def table(self, name: str, data: list, pw: int) -> None:
        return None

    def invariant(self, fn: str, label: str, env: dict, values: dict, top: bool) -> Loop:
        plain = {k: v for k, v in values.items() if not k.startswith('$')}
        by_width: dict[int, list[str]] = {}
        for k, v in plain.items():
            if isinstance(v, z3.BitVecRef):
                by_width.setdefault(v.size(), []).append(k)
        if fn != NAME or len(plain) != sum(len(v) for v in by_width.values()) or set(by_width) - {32, 64} or any(
                len(v) > 1 for v in by_width.values()):
            raise Unread(f'{fn} {label}: a loop that is not one over white space or digits')
        c, modul = (found[0] if (found := by_width.get(w)) else None for w in (32, 64))
        # The loop over digits carries the magnitude; the other, at most
        # the byte in hand.
        return Loop(self, modul is not None, c, modul, c is not None and self.tests_after_reading(fn, label))

    def tests_after_reading(self, fn: str, header: str) -> bool:
        """Whether no path of the loop from its header leaves it before a
        read: then the byte in hand at the header was tested already."""
        f = self.machine.function(fn)
        body = set().union(*[loop_body(f, t, h) for t, h in back_edges(f) if h == header])
        todo, seen = [header], set()
        while todo:
            label = todo.pop()
            if label in seen:
                continue
            seen.add(label)
            if any(i.op in ('call', 'invoke') and i.args['callee'] == '@getc_unlocked' for i in f.blocks[label]):
                continue  # a read here, before the block can leave
            for s in successors(f.blocks[label]):
                if s not in body:
                    return False
                todo.append(s)
        return True

    def external(self, m: Machine, name: str, operands: list, st: State, where: str) -> tuple:
        """A call to the C library: its obligations, and the ghost it
        leaves; the value and its undefined bits."""
        g = st.ghost
        f = operands[-1][0]
        if not (isinstance(f, Pointer) and f.obj == self.stream.obj):
            m.oblige(st, f'{where}: the stream read is the one passed', z3.BoolVal(False))
        else:
            m.need(st, f'{where}: the stream is the one passed', z3.And(f.off == 0, z3.Not(f.undef)))
        if name != '@flockfile':
            m.oblige(st, f'{where}: the stream is locked', g['locked'])
        if name == '@flockfile':
            m.oblige(st, f'{where}: the lock taken once', z3.Not(g['locked']))
            g['locked'] = z3.BoolVal(True)
            return None, None
        if name == '@funlockfile':
            g['locked'] = z3.BoolVal(False)
            return None, None
        if name in ('@ferror', '@feof'):
            r = z3.BitVec(f'{name[1:]}#{next(fresh)}', 32)
            st.pc.append(z3.If(g['err' if name == '@ferror' else 'eof'], r != 0, r == 0))
            return r, z3.BitVecVal(0, 32)
        pos = g['pos']
        m.oblige(st, f'{where}: nothing read after the end or a byte pushed back', z3.Not(z3.Or(g['ended'], g['pushed'])))
        if name == '@getc_unlocked':
            more = z3.ULT(pos, self.n)
            g['pos'] = z3.If(more, pos + 1, pos)
            g['ended'] = z3.Not(more)
            g['err'] = z3.Or(g['err'], z3.And(z3.Not(more), self.fails))
            g['eof'] = z3.Or(g['eof'], z3.And(z3.Not(more), z3.Not(self.fails)))
            return z3.If(more, z3.ZeroExt(24, z3.Select(self.S, pos)), z3.BitVecVal(-1, 32)), z3.BitVecVal(0, 32)
        c, mc = operands[0]
        m.need(st, f'{where}: a defined byte pushed back', mc == 0)
        m.oblige(st, f'{where}: the byte pushed back is the last read',
                 z3.And(z3.UGE(pos, 1), c == z3.ZeroExt(24, z3.Select(self.S, pos - 1))))
        # C17 7.21.7.10: a successful push-back clears the end-of-file
        # indicator and steps the position back; the error indicator stays.
        g['pos'], g['pushed'], g['eof'] = pos - 1, z3.BoolVal(True), z3.BoolVal(False)
        return c, z3.BitVecVal(0, 32)

    def judge(self, m: Machine, end: End) -> None:
        if end.kind != 'ret':
            m.oblige(end.st, f'citesteNumar ends by {end.kind}', z3.BoolVal(False))
            return
        answer, undefined = m.returned_i64(end, self.result, "citesteNumar's answer")
        state, value = z3.Extract(31, 0, answer), z3.Extract(63, 32, answer)
        g, st = end.st.ghost, end.st
        m.oblige(st, 'citesteNumar: a defined answer', undefined == 0)
        digits = z3.UGT(self.E, self.a)
        stop = z3.If(digits, self.E, self.a)
        m.oblige(st, 'citesteNumar: read up to the stop, pushed it back, the lock released',
                 z3.And(g['pos'] == stop, g['pushed'] == z3.ULT(stop, self.n), g['ended'] == (stop == self.n),
                        z3.Not(g['locked'])))
        sat = self.SAT(self.E)
        error = z3.And(stop == self.n, self.fails, z3.Not(z3.And(self.err0, self.eof0)))
        bound = z3.If(self.negative, z3.BitVecVal(M, 64), z3.BitVecVal(M - 1, 64))
        expected = z3.If(error, EROARE, z3.If(z3.Not(digits), z3.If(z3.And(z3.Not(self.sign), self.a == self.n),
                                                                       SFARSIT, FARA_CIFRE),
                                              z3.If(z3.UGT(sat, bound), IN_AFARA, OK)))
        magnitude = z3.Extract(31, 0, sat)
        m.oblige(st, 'citesteNumar: the answer "%d" gives',
                 z3.And(state == expected,
                        value == z3.If(expected == OK, z3.If(self.negative, -magnitude, magnitude), z3.BitVecVal(0, 32))))
