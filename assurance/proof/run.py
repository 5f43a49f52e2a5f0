# SPDX-License-Identifier: MIT
"""Runs a function of the IR on symbolic arguments, path by path, and
collects what must hold for it to be free of undefined behaviour: no
poison from a wrapping nsw or nuw operation, no shift of a whole word or
more, every access and every pointer inside its object, every access as
aligned as it says against its object's alignment, no access to a local
whose lifetime has ended, no undefined value (undef, poison or a byte
never written) reaching a branch, an address, a divisor, a size, a
noundef argument or a noundef return, no unreachable point reached.

Each value has beside it its undefined bits: a mask for an integer (in
env under '?' and its name), a flag for an i1 or a pointer, and a mask per
byte of memory (State.shadow). undef is taken as poison, all its bits
undefined: stricter than LLVM, where undef is the weaker of the two. The
value of an undefined bit may be anything, and nothing that needs it
defined is proven without proving it so first.

A loop with an invariant (from the contract) is cut there; any other
loop is followed round by round, and refused if it has not ended after
MAX_ROUNDS. Paths end in a return, a throw, an abort or an unwinding,
which the contract then judges."""

from __future__ import annotations

import itertools
from dataclasses import dataclass, field
from typing import Any, Iterable, Iterator, Protocol, cast

import z3

from .ir import (BINARY, Array, Function, Instr, Int, Module, Ptr, Struct, Unread, align_of, field_offset, global_bytes,
                 parse_function, replaceable, resolve, size_of)

MAX_ROUNDS = 64
# What a local holds before it is written, in the front end's IR (frontend.py).
UNINIT = '@__proof_uninit'
fresh = itertools.count()


FALSE = z3.BoolVal(False)

# A value the reader computes: a Z3 term, a Pointer, an Aggregate or None.
# Z3's terms are Any to mypy (Debian's z3 has no types), and so is this.
Value = Any


@dataclass
class Pointer:
    obj: str
    off: z3.BitVecRef
    undef: z3.BoolRef = FALSE  # whether it may be an undefined pointer


@dataclass
class Obligation:
    """claim follows from hyps. splits: lists of formulas of which one
    holds (proven too), a case each; whole: proven with the power a
    function, not abstracted (for obligations without products)."""
    label: str
    hyps: list
    claim: z3.BoolRef
    splits: list = field(default_factory=list)
    whole: bool = False
    cvc5: bool = False  # proven by cvc5 instead: links of bit-vectors to integers
    # Holds instead where the hyps and the claim can hold together: a block
    # reached under premises that contradict would make every claim there true.
    reachable: bool = False


@dataclass
class State:
    pc: list = field(default_factory=list)
    mem: dict = field(default_factory=dict)
    size: dict = field(default_factory=dict)
    slots: dict = field(default_factory=dict)
    events: list = field(default_factory=list)
    loop: tuple | None = None  # header, invariant, values at the cut, splits, body, function
    shadow: dict = field(default_factory=dict)  # object -> its undefined bits, a mask a byte
    align: dict = field(default_factory=dict)  # object -> the alignment its address is known to have
    dead: set = field(default_factory=set)  # locals whose lifetime has ended
    # What the contract keeps of the world outside memory (a stream's
    # position), changed only by the external calls it models.
    ghost: dict = field(default_factory=dict)
    splits: list = field(default_factory=list)  # those of the loops already left
    calls: tuple = ()  # the blocks of the calls the path is inside, each (function, label)

    def copy(self) -> State:
        return State(list(self.pc), dict(self.mem), dict(self.size), dict(self.slots), list(self.events),
                     self.loop, dict(self.shadow), dict(self.align), set(self.dead), dict(self.ghost), list(self.splits),
                     self.calls)


@dataclass
class End:
    kind: str  # ret, throw, abort or unwind
    value: Value
    st: State
    undef: Value = None  # the returned value's undefined bits


@dataclass
class Aggregate:
    """A struct value: each field's value and undefined bits, or None
    for a field never set."""
    fields: list


def zero_mask(v: Value) -> Value:
    """The undefined bits of a defined value: none."""
    if isinstance(v, (Pointer, Aggregate)) or v is None:
        return None
    return FALSE if z3.is_bool(v) else z3.BitVecVal(0, v.size())


def defined(v: Value, mask: Value) -> z3.BoolRef:
    """That no bit of v is undefined."""
    if isinstance(v, Pointer):
        return z3.Not(v.undef)
    if mask is None:
        return z3.BoolVal(True)
    return z3.Not(mask) if z3.is_bool(mask) else mask == 0


def anything(mask: Value) -> z3.BoolRef:
    return mask if z3.is_bool(mask) else mask != 0


def smear(mask: z3.BitVecRef) -> z3.BitVecRef:
    """Every bit from the lowest undefined one up: what a carry can reach."""
    return mask | -mask


def all_if(cond: z3.BoolRef, bits: int) -> z3.BitVecRef:
    return z3.If(cond, z3.BitVecVal(-1, bits), z3.BitVecVal(0, bits))


def concrete(t: z3.ExprRef) -> int | None:
    t = z3.simplify(t)
    return t.as_long() if z3.is_bv_value(t) else None


def successors(ins_list: list) -> list[str]:
    last = ins_list[-1]
    a = last.args
    if last.op == 'br':
        return [a['to']] if 'to' in a else [a['yes'], a['no']]
    if last.op == 'invoke':
        return [a['normal'], a['unwind']]
    if last.op == 'switch':
        return [a['default']] + [to for _, to in a['cases']]
    return []


def loop_body(fn: Function, tail: str, header: str) -> set[str]:
    """The blocks of the loop closed by the edge tail -> header."""
    preds: dict[str, set] = {}
    for b, ins in fn.blocks.items():
        for s in successors(ins):
            preds.setdefault(s, set()).add(b)
    body, todo = {header}, [tail]
    while todo:
        b = todo.pop()
        if b not in body:
            body.add(b)
            todo += preds.get(b, [])
    return body


def back_edges(fn: Function) -> set[tuple[str, str]]:
    found, on_stack, seen = set(), set(), set()

    def dfs(b: str) -> None:
        seen.add(b)
        on_stack.add(b)
        for s in successors(fn.blocks[b]):
            if s in on_stack:
                found.add((b, s))
            elif s not in seen:
                dfs(s)
        on_stack.discard(b)
    dfs(fn.entry)
    return found


class Contract(Protocol):
    """What a run must show: power.py's, conversions.py's, model.py's."""
    def lemmas(self) -> list[Obligation]: ...
    def runs(self, m: Machine, /) -> Iterator[tuple[str, list, State]]: ...
    def table(self, name: str, data: list, pw: int, /) -> Any: ...
    def invariant(self, fn: str, label: str, env: dict, values: dict, top: bool, /) -> Any: ...
    def judge(self, m: Machine, end: End, /) -> None: ...


class Machine:
    def __init__(self, m: Module, contract: Contract) -> None:
        self.m, self.contract = m, contract
        self.pw = m.pointer_bytes * 8
        self.obligations: list[Obligation] = []
        self.functions: dict[str, Function] = {}
        # The objects the contract lends the function: the caller's, whose
        # addresses may be those of a global.
        self.lent: set[str] = set()
        # Each block entered, and the path conditions it was entered under.
        self.reached: dict[tuple[str, str], list] = {}
        # What operator new[] promises (__STDCPP_DEFAULT_NEW_ALIGNMENT__).
        self.new_align = 16 if m.pointer_bytes == 8 else 8

    def ptrint(self, n: int) -> z3.BitVecRef:
        return z3.BitVecVal(n, self.pw)

    def oblige(self, st: State, label: str, claim: z3.BoolRef) -> None:
        splits = st.splits + (st.loop[3] if st.loop else [])
        # A contract whose facts are quantified is proven whole: its
        # functions are definitions, not to be abstracted.
        whole = getattr(self.contract, 'whole', False)
        self.obligations.append(Obligation(label, list(st.pc), claim, splits, whole))

    def need(self, st: State, label: str, claim: z3.BoolRef) -> None:
        """An obligation, left out where it holds on its face."""
        if not z3.is_true(z3.simplify(claim)):
            self.oblige(st, label, claim)

    def function(self, name: str) -> Function:
        if name not in self.functions:
            self.functions[name] = parse_function(self.m, name)
        return self.functions[name]

    # Objects: a global on first use, an alloca, a new[], an exception.
    def obj(self, st: State, name: str) -> None:
        if name in st.size:
            return
        if name in self.m.globals:
            data = global_bytes(self.m, name)
            if data is None:  # its contents unknown: its declared size
                st.mem[name] = z3.Array(f'{name}#{next(fresh)}', z3.BitVecSort(self.pw), z3.BitVecSort(8))
                st.size[name] = self.ptrint(size_of(self.m.globals[name][0], self.m))
            else:
                formula = self.contract.table(name, data, self.pw)
                st.mem[name] = self.bytes_array(data) if formula is None else formula
                st.size[name] = self.ptrint(len(data))
            st.align[name] = self.m.align.get(name, 1)
        elif name.startswith('*'):
            st.mem[name] = z3.Array(f'{name}#{next(fresh)}', z3.BitVecSort(self.pw), z3.BitVecSort(8))
            st.size[name] = None
            st.align[name] = 1
        else:
            raise Unread(f'no object {name}')
        # Static storage is never undefined, but for the stand-in for what
        # a local holds before it is written (frontend.py).
        st.shadow[name] = z3.K(z3.BitVecSort(self.pw), z3.BitVecVal(0xFF if name == UNINIT else 0, 8))

    def new_obj(self, st: State, name: str, size: z3.BitVecRef, align: int = 1) -> Pointer:
        """A fresh object of `size` bytes, none of them written yet."""
        name = f'{name}#{next(fresh)}'
        st.mem[name] = z3.Array(name, z3.BitVecSort(self.pw), z3.BitVecSort(8))
        st.shadow[name] = z3.K(z3.BitVecSort(self.pw), z3.BitVecVal(0xFF, 8))
        st.size[name] = size
        st.align[name] = align
        return Pointer(name, self.ptrint(0))

    def bytes_array(self, data: list[int]) -> z3.ArrayRef:
        arr = z3.K(z3.BitVecSort(self.pw), z3.BitVecVal(0, 8))
        for k, b in enumerate(data):
            if b:
                arr = z3.Store(arr, self.ptrint(k), z3.BitVecVal(b, 8))
        return arr

    def inside(self, st: State, p: Pointer, n: z3.BitVecRef, label: str, write: bool = False) -> None:
        """An access of n bytes at p: a defined address, inside a live
        object, and no write to a global."""
        self.need(st, f'{label}: defined address', z3.Not(p.undef))
        if p.obj == 'null':
            self.oblige(st, f'{label}: inside an object, not null', z3.BoolVal(False))
            return
        self.obj(st, p.obj)
        if p.obj in st.dead:
            self.oblige(st, f'{label}: {p.obj} is dead (its lifetime ended)', z3.BoolVal(False))
            return
        size = st.size[p.obj]
        if size is None or write and (p.obj in self.m.globals or p.obj.startswith('*')):
            self.oblige(st, f'{label}: {"a write to a global" if size is not None else "an unknown object"} {p.obj}',
                        z3.BoolVal(False))
            return
        self.oblige(st, f'{label}: inside {p.obj}', z3.And(z3.ULE(n, size), z3.ULE(p.off, size - n)))

    def aligned(self, st: State, p: Pointer, align: int, label: str) -> None:
        """p is a multiple of `align`: its object's alignment must be at
        least that, and its offset a multiple of it."""
        if align <= 1 or p.obj == 'null':
            return
        self.obj(st, p.obj)
        known = st.align.get(p.obj, 1)
        self.need(st, f'{label}: aligned to {align} ({p.obj} is aligned to {known})',
                  z3.And(z3.BoolVal(align <= known), z3.URem(p.off, align) == 0))

    def cstring(self, st: State, p: Pointer) -> str:
        off = concrete(p.off)
        data = global_bytes(self.m, p.obj) if p.obj in self.m.globals else None
        if off is None or data is None or 0 not in data[off:]:
            raise Unread(f'a string that is not a constant: {p.obj}')
        return bytes(data[off:data.index(0, off)]).decode('latin-1')

    # Values.
    def val(self, env: dict, v: tuple, ty: object) -> Value:
        kind = v[0]
        if kind == 'local':
            if v[1] not in env:
                raise Unread(f'{v[1]} used before it is defined')
            return env[v[1]]
        if kind == 'global':
            return Pointer(v[1], self.ptrint(0))
        if kind == 'int':
            ty = resolve(ty, self.m)
            if not isinstance(ty, Int):
                raise Unread(f'integer constant of type {ty}')
            return z3.BoolVal(bool(v[1])) if ty.bits == 1 else z3.BitVecVal(v[1], ty.bits)
        if kind == 'null':
            return Pointer('null', self.ptrint(0))
        if kind in ('undef', 'poison'):  # any value: a variable of its own each time it is read
            ty = resolve(ty, self.m)
            if isinstance(ty, Struct):  # no field set yet
                return Aggregate([None] * len(ty.fields))
            if not isinstance(ty, Int):
                raise Unread(f'{kind} of type {ty}')
            return z3.Bool(f'undef#{next(fresh)}') if ty.bits == 1 else z3.BitVec(f'undef#{next(fresh)}', ty.bits)
        if kind == 'gep':
            _, inbounds, base_ty, (_, base), idx = v
            return self.gep(None, env, base_ty, self.val(env, base, None), idx, False, '')
        raise Unread(f'operand {v}')

    def mask(self, env: dict, v: tuple, value: Value) -> Value:
        """The undefined bits of operand v, whose value is `value`."""
        if isinstance(value, Aggregate):
            return None
        if v[0] in ('undef', 'poison'):
            return z3.BoolVal(True) if z3.is_bool(value) else z3.BitVecVal(-1, value.size())
        if v[0] == 'local' and '?' + v[1] in env:
            return env['?' + v[1]]
        return zero_mask(value)

    def operand(self, env: dict, v: tuple, ty: object) -> tuple:
        value = self.val(env, v, ty)
        return value, self.mask(env, v, value)

    def index(self, env: dict, ty: object, v: tuple) -> z3.BitVecRef:
        i = self.val(env, v, ty)
        w = i.size()
        return z3.SignExt(self.pw - w, i) if w < self.pw else z3.Extract(self.pw - 1, 0, i)

    def gep(self, st: State | None, env: dict, ty: object, base: Pointer, idx: list, inbounds: bool, label: str) -> Pointer:
        if not isinstance(base, Pointer):
            raise Unread(f'{label}: getelementptr on a non-pointer')
        # The offset, and the offset in twice the bits, where nothing wraps:
        # inbounds asks that one to stay inside the object.
        off, wide = base.off, z3.ZeroExt(self.pw, base.off)
        undef = [base.undef]
        for k, (ity, iv) in enumerate(idx):
            ty = resolve(ty, self.m) if k else ty
            if k and isinstance(ty, Struct) and iv[0] == 'int':
                step, ty = self.ptrint(field_offset(ty, iv[1], self.m)), ty.fields[iv[1]]
            elif k == 0 or isinstance(ty, Array):
                ty = ty.of if k and isinstance(ty, Array) else ty
                i = self.index(env, ity, iv)
                undef.append(anything(self.mask(env, iv, self.val(env, iv, ity))))
                step = i * size_of(ty, self.m)
                wide = wide + z3.SignExt(self.pw, i) * size_of(ty, self.m) - z3.SignExt(self.pw, step)
            else:
                raise Unread(f'{label}: getelementptr into {ty}')
            off, wide = off + step, wide + z3.SignExt(self.pw, step)
        p = Pointer(base.obj, z3.simplify(off), z3.simplify(z3.Or(undef)))
        if inbounds and st is not None and p.obj != 'null':
            self.obj(st, p.obj)
            size = st.size[p.obj]
            self.oblige(st, f'{label}: inbounds, inside {p.obj}', z3.BoolVal(False) if size is None else
                        z3.And(wide >= 0, wide <= z3.ZeroExt(self.pw, size)))
        return p

    # Execution.
    def run(self, name: str, args: list, st: State, masks: list | None = None, top: bool = True) -> Iterator[End]:
        fn = self.function(name)
        if len(args) != len(fn.params):
            raise Unread(f'{name} takes {len(fn.params)} arguments')
        if top:
            self.lent |= set(st.size)
        env = {p[1]: a for p, a in zip(fn.params, args)}
        for (_, param, attrs), a, mask in zip(fn.params, args, masks or [None] * len(args)):
            if mask is not None:
                env['?' + param] = mask
            # The caller keeps the alignment its parameter promises: here
            # the contract is the caller.
            if top and isinstance(a, Pointer) and 'align' in attrs and concrete(a.off) == 0:
                st.align[a.obj] = max(st.align.get(a.obj, 1), attrs['align'])
        yield from self.enter(fn, env, fn.entry, None, st, {}, back_edges(fn))

    def fork(self, fn: Function, env: dict, pred: str, st: State, rounds: dict, backs: set,
             ways: Iterable[tuple[Any, str]]) -> Iterator[End]:
        """Each way out of block pred, a condition and its target, that can
        hold, entered on a copy of the state."""
        for cond, to in ways:
            if z3.is_false(z3.simplify(cond)):
                continue
            branch = st.copy()
            branch.pc.append(cond)
            yield from self.enter(fn, env, to, pred, branch, rounds, backs)

    def enter(self, fn: Function, env: dict, label: str, pred: str | None, st: State, rounds: dict, backs: set) -> Iterator[End]:
        block = fn.blocks[label]
        if st.loop and fn.name == st.loop[5] and label not in st.loop[4]:
            # Out of the loop: what follows is one path again, under the
            # invariant and the exit's condition.
            left, st = st.loop, st.copy()
            st.splits, st.loop = st.splits + left[3], None
        phis = list(itertools.takewhile(lambda i: i.op == 'phi', block))
        values, masks = {}, {}
        for i in phis:
            src = dict(i.args['in']).get(pred)
            if src is None:
                raise Unread(f'{fn.name} {label}: phi without {pred}')
            values[i.name], masks[i.name] = self.operand(env, src, i.args['ty'])
        header = any(b == label for _, b in backs)
        # The invariant reads the ghost too, each part under '$' and its name.
        seen = dict(values, **{'$' + k: v for k, v in st.ghost.items()})
        if header and (pred, label) in backs and st.loop and st.loop[0] == label:
            inv, cut = st.loop[1:3]
            self.oblige(st, f'{fn.name} {label}: invariant kept', inv.holds(seen))
            self.oblige(st, f'{fn.name} {label}: the loop ends', z3.ULT(inv.rank(seen), inv.rank(cut)))
            for name, v in values.items():
                self.need(st, f'{fn.name} {label}: defined loop value {name}', defined(v, masks[name]))
            return
        tails = [t for t, h in backs if h == label]
        body = set().union(*[loop_body(fn, t, label) for t in tails]) if header else set()
        # Whether the loop may leave at its header, before a round: then
        # the invariant must hold when it leaves too.
        top = any(s not in body for s in successors(block)) if header else False
        inv = self.contract.invariant(fn.name, label, env, seen, top) if header else None
        if inv is not None:
            if st.loop:
                raise Unread(f'{fn.name} {label}: a loop inside a loop')
            self.oblige(st, f'{fn.name} {label}: invariant on entry', inv.holds(seen))
            # The values the loop carries are defined on entry and at each
            # round (checked above), so at the cut too.
            for name, v in values.items():
                self.need(st, f'{fn.name} {label}: defined loop value {name}', defined(v, masks[name]))
            seen, splits = inv.cut(seen)
            st = st.copy()
            st.pc += [inv.holds(seen)] + inv.facts(seen)
            st.loop = (label, inv, seen, splits, body, fn.name)
            # The ghost at the cut is the invariant's, as every value is.
            st.ghost = {k[1:]: v for k, v in seen.items() if k.startswith('$')}
            values = {k: v for k, v in seen.items() if not k.startswith('$')}
            masks = {name: zero_mask(v) for name, v in values.items()}
        elif header:
            rounds = dict(rounds)
            rounds[label] = rounds.get(label, 0) + 1
            if rounds[label] > MAX_ROUNDS:
                raise Unread(f'{fn.name} {label}: a loop with no invariant runs past {MAX_ROUNDS} rounds')
        env = dict(env)
        env.update(values)
        env.update({'?' + name: mask for name, mask in masks.items() if mask is not None})
        self.reached.setdefault((fn.name, label), []).append((list(st.pc), st.calls))
        yield from self.go(fn, env, label, len(phis), st, rounds, backs)

    def go(self, fn: Function, env: dict, label: str, at: int, st: State, rounds: dict, backs: set) -> Iterator[End]:
        block = fn.blocks[label]
        for k in range(at, len(block)):
            ins = block[k]
            a, where = ins.args, f'{fn.name} {label}: {ins.text}'
            in_loop = st.loop is not None and fn.name == st.loop[5] and label in st.loop[4]
            if in_loop and ins.op in ('store', 'call', 'invoke', 'alloca') and not (
                    ins.op in ('call', 'invoke') and self.ghostly(ins.args['callee'])):
                raise Unread(f'{where}: memory or a call in a loop with an invariant')
            if ins.op == 'br':
                if 'to' in a:
                    yield from self.enter(fn, env, a['to'], label, st, rounds, backs)
                    return
                c, u = self.operand(env, a['cond'], Int(1))
                self.need(st, f'{where}: defined condition', defined(c, u))
                c = z3.simplify(c)
                yield from self.fork(fn, env, label, st, rounds, backs, ((c, a['yes']), (z3.Not(c), a['no'])))
                return
            if ins.op == 'switch':
                v, u = self.operand(env, a['v'], a['ty'])
                self.need(st, f'{where}: defined condition', defined(v, u))
                targets: dict[str, list] = {}
                for n, to in a['cases']:
                    targets.setdefault(to, []).append(v == z3.BitVecVal(n, v.size()))
                others = z3.And([v != z3.BitVecVal(n, v.size()) for n, _ in a['cases']])
                targets.setdefault(a['default'], []).append(others)
                yield from self.fork(fn, env, label, st, rounds, backs,
                                     ((z3.simplify(z3.Or(conds)), to) for to, conds in targets.items()))
                return
            if ins.op == 'ret':
                if a['v'] is None:
                    yield End('ret', None, st)
                    return
                v, u = self.operand(env, a['v'], a['ty'])
                if fn.returns_noundef:
                    self.need(st, f'{where}: defined noundef return', defined(v, u))
                yield End('ret', v, st, u)
                return
            if ins.op == 'unreachable':
                self.oblige(st, f'{where}: reached', z3.BoolVal(False))
                return
            if ins.op == 'resume':
                yield End('unwind', None, st)
                return
            if ins.op in ('call', 'invoke'):
                for end in self.call(fn, env, ins, st, where, label):
                    end.st.calls = st.calls  # back in this function
                    if end.kind != 'ret':
                        if ins.op == 'invoke' and end.kind == 'throw':
                            raise Unread(f'{where}: a throw into a landing pad')
                        if ins.op == 'invoke' and end.kind == 'unwind':
                            yield from self.enter(fn, env, a['unwind'], label, end.st, rounds, backs)
                        else:
                            yield end
                        continue
                    env2 = dict(env)
                    if ins.name:
                        env2[ins.name] = end.value
                        if end.undef is not None:
                            env2['?' + ins.name] = end.undef
                        else:
                            env2.pop('?' + ins.name, None)
                    if ins.op == 'invoke':
                        yield from self.enter(fn, env2, a['normal'], label, end.st, rounds, backs)
                    else:
                        yield from self.go(fn, env2, label, k + 1, end.st, rounds, backs)
                return
            value, mask = self.step(env, ins, st, where)
            if ins.name:
                env[ins.name] = value
                if mask is None:
                    env.pop('?' + ins.name, None)
                else:
                    env['?' + ins.name] = mask

    def step(self, env: dict, ins: Instr, st: State, where: str) -> tuple:
        """An instruction's value and its undefined bits."""
        a, op = ins.args, ins.op
        if op == 'landingpad':
            # The exception and its selector: nothing the contracts read.
            return Aggregate([(Pointer(f'*exception#{next(fresh)}', self.ptrint(0)), None),
                              (z3.BitVec(f'selector#{next(fresh)}', 32), z3.BitVecVal(0, 32))]), None
        if op == 'extractvalue':
            v = self.val(env, a['v'], a['from'])
            for k in a['at']:
                if not isinstance(v, Aggregate):
                    raise Unread(f'{where}: extractvalue from a non-aggregate')
                v = v.fields[k]
                if v is None:
                    raise Unread(f'{where}: a field never inserted')
                v, mask = v
            return v, mask if a['at'] else None
        if op == 'insertvalue':
            agg = self.val(env, a['v'], a['ty'])
            if not isinstance(agg, Aggregate) or len(a['at']) != 1:
                raise Unread(f'{where}: insertvalue into {a["v"]}')
            fields = list(agg.fields)
            fields[a['at'][0]] = self.operand(env, a['element'], a['elty'])
            return Aggregate(fields), None
        if op in BINARY:
            (x, mx), (y, my) = self.operand(env, a['lhs'], a['ty']), self.operand(env, a['rhs'], a['ty'])
            if z3.is_bool(x):
                ops = {'and': z3.And, 'or': z3.Or, 'xor': z3.Xor}
                if op not in ops or a['flags']:
                    raise Unread(f'{where}: {op} on i1')
                return ops[op](x, y), z3.Or(mx, my)
            w, flags = x.size(), a['flags']
            checks = {
                ('add', 'nuw'): lambda: z3.BVAddNoOverflow(x, y, False),
                ('add', 'nsw'): lambda: z3.And(z3.BVAddNoOverflow(x, y, True), z3.BVAddNoUnderflow(x, y)),
                ('sub', 'nuw'): lambda: z3.UGE(x, y),
                ('sub', 'nsw'): lambda: z3.And(z3.BVSubNoOverflow(x, y), z3.BVSubNoUnderflow(x, y, True)),
                ('mul', 'nuw'): lambda: z3.BVMulNoOverflow(x, y, False),
                ('mul', 'nsw'): lambda: z3.And(z3.BVMulNoOverflow(x, y, True), z3.BVMulNoUnderflow(x, y)),
                ('shl', 'nuw'): lambda: z3.LShR(x << y, y) == x,
                ('shl', 'nsw'): lambda: (x << y) >> y == x,
                ('lshr', 'exact'): lambda: z3.LShR(x, y) << y == x,
                ('ashr', 'exact'): lambda: (x >> y) << y == x,
                ('udiv', 'exact'): lambda: z3.URem(x, y) == 0,
                ('sdiv', 'exact'): lambda: z3.SRem(x, y) == 0,
            }
            if op in ('shl', 'lshr', 'ashr'):
                self.oblige(st, f'{where}: shift below {w}', z3.ULT(y, w))
            if op in ('udiv', 'sdiv', 'urem', 'srem'):
                self.need(st, f'{where}: defined divisor', my == 0)
                self.oblige(st, f'{where}: no division by zero', y != 0)
            if op in ('sdiv', 'srem'):
                # An undefined dividend may be INT_MIN.
                self.need(st, f'{where}: defined dividend', mx == 0)
                self.oblige(st, f'{where}: no INT_MIN / -1', z3.Not(z3.And(x == 1 << (w - 1), y == -1)))
            for flag in sorted(flags):
                if (op, flag) not in checks:
                    raise Unread(f'{where}: flag {flag}')
                label = f'no {flag} wrap' if flag != 'exact' else 'no exact remainder'
                self.oblige(st, f'{where}: {label}', checks[(op, flag)]())
            value = {'add': lambda: x + y, 'sub': lambda: x - y, 'mul': lambda: x * y,
                     'and': lambda: x & y, 'or': lambda: x | y, 'xor': lambda: x ^ y,
                     'shl': lambda: x << y, 'lshr': lambda: z3.LShR(x, y), 'ashr': lambda: x >> y,
                     'udiv': lambda: z3.UDiv(x, y), 'sdiv': lambda: x / y, 'urem': lambda: z3.URem(x, y),
                     'srem': lambda: z3.SRem(x, y)}[op]()
            return value, z3.simplify(self.undefined_bits(op, x, mx, y, my))
        if op == 'icmp':
            (x, mx), (y, my) = self.operand(env, a['lhs'], a['ty']), self.operand(env, a['rhs'], a['ty'])
            undef = z3.Or(anything(mx) if mx is not None else FALSE, anything(my) if my is not None else FALSE)
            if isinstance(x, Pointer) or isinstance(y, Pointer):
                undef = z3.Or(x.undef, y.undef)
                if x.obj != y.obj:
                    if a['pred'] in ('eq', 'ne') and self.may_be_one(x.obj, y.obj):
                        same = z3.Bool(f'same address#{next(fresh)}')
                        return (same if a['pred'] == 'eq' else z3.Not(same)), undef
                    if a['pred'] in ('eq', 'ne'):
                        return z3.BoolVal(a['pred'] == 'ne'), undef
                    raise Unread(f'{where}: order of two objects')
                x, y = x.off, y.off
            preds = {'eq': lambda: x == y, 'ne': lambda: x != y, 'ult': lambda: z3.ULT(x, y),
                     'ule': lambda: z3.ULE(x, y), 'ugt': lambda: z3.UGT(x, y), 'uge': lambda: z3.UGE(x, y),
                     'slt': lambda: x < y, 'sle': lambda: x <= y, 'sgt': lambda: x > y, 'sge': lambda: x >= y}
            if a['pred'] not in preds:
                raise Unread(f'{where}: predicate {a["pred"]}')
            return preds[a['pred']](), z3.simplify(undef)
        if op == 'select':
            c, mc = self.operand(env, a['cond'], Int(1))
            (x, mx), (y, my) = self.operand(env, a['yes'], a['ty']), self.operand(env, a['no'], a['ty'])
            if isinstance(x, Pointer):
                if not isinstance(y, Pointer) or x.obj != y.obj:
                    raise Unread(f'{where}: select between objects')
                return Pointer(x.obj, z3.If(c, x.off, y.off), z3.Or(mc, z3.If(c, x.undef, y.undef))), None
            if z3.is_bool(x):
                return z3.If(c, x, y), z3.Or(mc, z3.If(c, mx, my))
            return z3.If(c, x, y), z3.If(mc, z3.BitVecVal(-1, x.size()), z3.If(c, mx, my))
        if op == 'freeze':
            v, mv = self.operand(env, a['v'], a['ty'])
            if isinstance(v, Pointer):
                raise Unread(f'{where}: freeze of a pointer')
            if z3.is_bool(v):
                return z3.If(mv, z3.Bool(f'frozen#{next(fresh)}'), v), FALSE
            # Each undefined bit becomes some fixed value.
            chosen = z3.BitVec(f'frozen#{next(fresh)}', v.size())
            return (v & ~mv) | (chosen & mv), z3.BitVecVal(0, v.size())
        if op in ('zext', 'sext', 'trunc', 'bitcast'):
            v, mv = self.operand(env, a['v'], a['from'])
            to = resolve(a['ty'], self.m)
            if op == 'bitcast':
                if not isinstance(v, Pointer) or not isinstance(to, Ptr):
                    raise Unread(f'{where}: bitcast of a non-pointer')
                return v, None
            if not isinstance(to, Int):
                raise Unread(f'{where}: cast to {to}')
            if z3.is_bool(v):
                if op == 'trunc':
                    raise Unread(where)
                one = 1 if op == 'zext' else -1
                return (z3.If(v, z3.BitVecVal(one, to.bits), z3.BitVecVal(0, to.bits)),
                        z3.If(mv, z3.BitVecVal(one, to.bits), z3.BitVecVal(0, to.bits)))
            if op == 'trunc':
                if to.bits == 1:
                    return z3.Extract(0, 0, v) == 1, z3.Extract(0, 0, mv) == 1
                return z3.Extract(to.bits - 1, 0, v), z3.Extract(to.bits - 1, 0, mv)
            extend = z3.ZeroExt if op == 'zext' else z3.SignExt
            return extend(to.bits - v.size(), v), extend(to.bits - v.size(), mv)
        if op == 'alloca':
            return self.new_obj(st, cast(str, ins.name), self.ptrint(size_of(a['ty'], self.m)), a['align']), None
        if op == 'getelementptr':
            return self.gep(st, env, a['ty'], self.val(env, a['base'], None), a['idx'], a['inbounds'], where), None
        if op == 'load':
            p = self.val(env, a['p'], None)
            self.aligned(st, p, a.get('align') or align_of(a['ty'], self.m), where)
            return self.load(st, p, a['ty'], where)
        if op == 'store':
            p = self.val(env, a['p'], None)
            self.aligned(st, p, a.get('align') or align_of(a['ty'], self.m), where)
            v, mv = self.operand(env, a['v'], a['ty'])
            self.store(st, p, v, mv, a['ty'], where)
            return None, None
        raise Unread(f'{where}: {op} here')

    @staticmethod
    def undefined_bits(op: str, x: z3.BitVecRef, mx: z3.BitVecRef, y: z3.BitVecRef, my: z3.BitVecRef) -> z3.BitVecRef:
        """The undefined bits of `x op y`."""
        either, w = mx | my, x.size()
        if op == 'and':  # a defined 0 in either decides the bit
            return either & (mx | x) & (my | y)
        if op == 'or':  # and a defined 1
            return either & (mx | ~x) & (my | ~y)
        if op == 'xor':
            return either
        if op in ('add', 'sub', 'mul'):  # a bit reaches only those above it
            return smear(either)
        if op in ('shl', 'lshr', 'ashr'):  # the bits move, unless the amount is undefined
            moved = {'shl': mx << y, 'lshr': z3.LShR(mx, y), 'ashr': mx >> y}[op]
            return z3.If(my == 0, moved, z3.BitVecVal(-1, w))
        return all_if(either != 0, w)

    NEVER = ('@llvm.trap', '@__chk_fail', '@__stack_chk_fail', '@_ZSt21__glibcxx_assert_failPKciS0_S0_')

    def premises(self) -> list[Obligation]:
        """That each block entered is entered on some path whose premises
        can hold. Left out, each with its reason: a block that ends in
        `unreachable` (after a call that does not return, such as a
        refusal of a width the target cannot have) or reaches a trap,
        where reaching it is itself an obligation that fails."""
        out = []
        never = {(name, label) for name, label in self.reached if (block := self.function(name).blocks[label])[-1].op
                 == 'unreachable' or any(i.op in ('call', 'invoke') and i.args['callee'] in self.NEVER for i in block)}
        for (name, label), entries in self.reached.items():
            # Entered inside a call made from such a block: left out too.
            pcs = [pc for pc, calls in entries if not never & set(calls)]
            if (name, label) in never or not pcs:
                continue
            # What every path shares, then one of the paths' own.
            common = [h for h in pcs[0] if all(any(h.eq(g) for g in pc) for pc in pcs[1:])]
            own = z3.Or([z3.And([h for h in pc if not any(h.eq(g) for g in common)]) for pc in pcs])
            out.append(Obligation(f'{name} {label}: reached under premises that can hold', common, own,
                                  reachable=True))
        return out

    def may_be_one(self, x: str, y: str) -> bool:
        """Whether two objects of different names may be at one address. A
        pointer the caller gave, or one read from memory whose contents
        are unknown, may be null or any object's that escaped; an object
        the caller lends may be a global, or another it lends."""
        if x.startswith('*') or y.startswith('*'):
            return True
        caller = {o for o in (x, y) if o in self.lent}
        return bool(caller) and {x, y} <= self.lent | set(self.m.globals)

    def load(self, st: State, p: Pointer, ty: object, where: str) -> tuple:
        """The value at p and its undefined bits."""
        ty = resolve(ty, self.m)
        n = size_of(ty, self.m)
        self.inside(st, p, self.ptrint(n), where)
        if p.obj == 'null':  # a path already failed: any value
            if isinstance(ty, Ptr):
                return Pointer('null', self.ptrint(0), z3.BoolVal(True)), None
            anyv = self.val({}, ('undef',), ty)
            return anyv, self.mask({}, ('undef',), anyv)
        off = concrete(p.off)
        if isinstance(ty, Ptr):
            if (p.obj, off) in st.slots:
                return st.slots[(p.obj, off)], None
            if p.obj == UNINIT:
                return Pointer(UNINIT, self.ptrint(0), z3.BoolVal(True)), None
            if p.obj in self.m.globals and global_bytes(self.m, p.obj) is None and off == 0:
                return Pointer('*' + p.obj, self.ptrint(0)), None
            raise Unread(f'{where}: a pointer loaded from {p.obj}')
        if not isinstance(ty, Int):
            raise Unread(f'{where}: load of {ty}')
        self.no_pointer_bytes(st, p, off, n, where)
        mem, shadow = st.mem[p.obj], st.shadow[p.obj]
        parts = [z3.Select(mem, p.off + i) for i in range(n)]
        masks = [z3.Select(shadow, p.off + i) for i in range(n)]
        value = z3.Concat(*reversed(parts)) if n > 1 else parts[0]
        mask = z3.Concat(*reversed(masks)) if n > 1 else masks[0]
        if ty.bits % 8:
            if ty.bits != 1:
                raise Unread(f'{where}: load of {ty}')
            # A byte that is not 0 or 1 reads as no i1: undefined.
            return z3.simplify(z3.Extract(0, 0, value) == 1), z3.simplify(z3.Or(mask != 0, z3.UGT(value, 1)))
        return z3.simplify(value), z3.simplify(mask)

    def no_pointer_bytes(self, st: State, p: Pointer, off: int | None, n: int, where: str) -> None:
        """A pointer is kept whole in a slot, not as bytes: reading or
        writing its bytes as an integer is not modelled."""
        slots = [o for obj, o in st.slots if obj == p.obj]
        if slots and (off is None or any(o < off + n and off < o + self.m.pointer_bytes for o in slots)):
            raise Unread(f'{where}: the bytes of a pointer read or written as an integer')

    def store(self, st: State, p: Pointer, v: Value, mv: Value, ty: object, where: str) -> None:
        ty = resolve(ty, self.m)
        n = size_of(ty, self.m)
        self.inside(st, p, self.ptrint(n), where, write=True)
        if p.obj == 'null':  # a path already failed
            return
        off = concrete(p.off)
        if isinstance(v, Pointer):
            if off is None:
                raise Unread(f'{where}: a pointer stored at a computed place')
            st.slots[(p.obj, off)] = v
            # Its bytes are no characters: what a contract reads of them as
            # bytes is unknown and undefined (loads of them are refused).
            mem, shadow = st.mem[p.obj], st.shadow[p.obj]
            for i in range(n):
                mem = z3.Store(mem, p.off + i, z3.BitVec(f'pointer byte#{next(fresh)}', 8))
                shadow = z3.Store(shadow, p.off + i, z3.BitVecVal(0xFF, 8))
            st.mem[p.obj], st.shadow[p.obj] = mem, shadow
            return
        if not isinstance(ty, Int) or ty.bits == 1:
            raise Unread(f'{where}: store of {ty}')
        self.no_pointer_bytes(st, p, off, n, where)
        mem, shadow = st.mem[p.obj], st.shadow[p.obj]
        for i in range(n):
            mem = z3.Store(mem, p.off + i, z3.Extract(8 * i + 7, 8 * i, v))
            shadow = z3.Store(shadow, p.off + i, z3.Extract(8 * i + 7, 8 * i, mv))
        st.mem[p.obj], st.shadow[p.obj] = mem, shadow

    def fill(self, st: State, dst: Pointer, n: z3.BitVecRef, where: str, src: Pointer | None = None,
             byte: tuple | None = None) -> None:
        """memcpy from src, or memset to byte (a value and its mask), of n bytes at dst."""
        self.inside(st, dst, n, where, write=True)
        if dst.obj == 'null' or src is not None and src.obj == 'null':
            if src is not None:
                self.inside(st, src, n, where)
            return  # a path already failed
        i = z3.BitVec(f'i#{next(fresh)}', self.pw)
        hit = z3.And(z3.ULE(dst.off, i), z3.ULT(i - dst.off, n))
        if concrete(n) != 0 and any(obj == dst.obj for obj, _ in st.slots):
            raise Unread(f'{where}: a copy or fill over memory that holds a pointer')
        if src is not None:
            self.inside(st, src, n, where)
            if src.obj == dst.obj:
                self.oblige(st, f'{where}: no overlap', z3.Or(z3.ULE(dst.off + n, src.off), z3.ULE(src.off + n, dst.off)))
            if any(obj == src.obj for obj, _ in st.slots):
                raise Unread(f'{where}: a copy of memory that holds a pointer')
            value = z3.Select(st.mem[src.obj], i - dst.off + src.off)
            mask = z3.Select(st.shadow[src.obj], i - dst.off + src.off)
        else:
            value, mask = cast(tuple, byte)  # a fill without src has one
        st.mem[dst.obj] = z3.Lambda([i], z3.If(hit, value, z3.Select(st.mem[dst.obj], i)))
        st.shadow[dst.obj] = z3.Lambda([i], z3.If(hit, mask, z3.Select(st.shadow[dst.obj], i)))

    def lifetime(self, st: State, p: Pointer, size: z3.BitVecRef, start: bool, where: str) -> None:
        if concrete(p.off) != 0 or p.obj not in st.size or p.obj in self.m.globals or p.obj.startswith('*'):
            raise Unread(f'{where}: a lifetime of what is not a whole local')
        whole = concrete(size) in (2 ** 64 - 1, concrete(st.size[p.obj]))
        if not whole:
            raise Unread(f'{where}: a lifetime of part of an object')
        if start:
            # A local's bytes are undefined again when its lifetime starts.
            st.dead.discard(p.obj)
            st.shadow[p.obj] = z3.K(z3.BitVecSort(self.pw), z3.BitVecVal(0xFF, 8))
            st.slots = {k: v for k, v in st.slots.items() if k[0] != p.obj}
        else:
            st.dead.add(p.obj)

    def widen(self, n: z3.BitVecRef, st: State | None = None, where: str = '') -> z3.BitVecRef:
        """A size as wide as an address; a wider one must fit."""
        if n.size() > self.pw and st is not None:
            self.need(st, f'{where}: the size fits an address', z3.Extract(n.size() - 1, self.pw, n) == 0)
            return z3.Extract(self.pw - 1, 0, n)
        return n if n.size() == self.pw else z3.ZeroExt(self.pw - n.size(), n)

    def returned_i64(self, end: End, result: Pointer | None, what: str) -> tuple:
        """An eight-byte result and its undefined bits, as the ABI returns
        it: an i64 in a register, or into the memory at `result`."""
        if result is None and end.value is not None and end.value.size() == 64:
            return end.value, end.undef
        if result is not None and end.value is None:
            return self.load(end.st, result, Int(64), what)
        raise Unread(f'{what} is neither an i64 returned nor written to memory')

    def ghostly(self, name: str, seen: frozenset = frozenset()) -> bool:
        """A call that changes the contract's ghost at most, no memory: one
        that may stand in a loop with an invariant, whose cut makes the
        ghost anew. An external the contract models, or a function of the
        module that writes nothing and calls only such ones."""
        if name not in self.m.functions:
            return name in getattr(self.contract, 'externals', ())
        if name in seen or replaceable(self.m, name) is not None:
            return False
        for block in self.function(name).blocks.values():
            for ins in block:
                if ins.op in ('store', 'alloca') or ins.op in ('call', 'invoke') and not self.ghostly(
                        ins.args['callee'], seen | {name}):
                    return False
        return True

    def call(self, fn: Function, env: dict, ins: Instr, st: State, where: str, label: str) -> Iterator[End]:
        a = ins.args
        name = a['callee']
        why = replaceable(self.m, name)
        if why is not None:
            raise Unread(f'{where}: a call to {why}')
        operands = [self.operand(env, v, t) for t, v in a['args'] if v[0] != 'meta']
        args = [v for v, _ in operands]
        st = st.copy()
        self.attributes(st, operands, a['attrs'], where)
        if self.ghostly(name) and name not in self.m.functions:
            value, mask = self.contract.external(self, name, operands, st, where)  # type: ignore[attr-defined]
            yield End('ret', value, st, mask)
        elif name == '@llvm.experimental.noalias.scope.decl':
            yield End('ret', None, st)
        elif name.startswith('@llvm.lifetime.'):
            self.lifetime(st, args[1], args[0], name.startswith('@llvm.lifetime.start'), where)
            yield End('ret', None, st)
        elif name.startswith('@__cxa_free_exception'):
            yield End('ret', None, st)
        elif name.startswith(('@llvm.memcpy.', '@llvm.memset.', '@__memcpy_chk', '@__memset_chk')):
            dst, (n, mn) = args[0], operands[2]
            self.need(st, f'{where}: defined size', defined(n, mn))
            n = self.widen(n, st, where)
            if name.startswith('@__'):
                # The fortified copy ends the program when n passes the
                # size its fourth argument says the object has left.
                room, mroom = operands[3]
                self.need(st, f'{where}: defined object size', defined(room, mroom))
                self.oblige(st, f'{where}: the fortified size check passes', z3.ULE(n, self.widen(room, st, where)))
            if 'memcpy' in name:
                self.fill(st, dst, n, where, src=args[1])
            else:
                value, mask = operands[1]
                self.fill(st, dst, n, where, byte=(z3.Extract(7, 0, value), z3.Extract(7, 0, mask)))
            yield End('ret', dst if name.startswith('@__') else None, st)
        elif name.startswith('@llvm.objectsize.'):
            # What is left of the object past p, or what the compiler may
            # answer when it cannot tell: 0 for the least, -1 for the most.
            p, least = args[0], args[1]
            if p.obj != 'null':
                self.obj(st, p.obj)
            size = st.size.get(p.obj)
            width = ins.args['ty'].bits
            unknown = z3.If(least, z3.BitVecVal(0, width), z3.BitVecVal(-1, width))
            r = z3.BitVec(f'objectsize#{next(fresh)}', width)
            if size is not None and p.obj != 'null':
                left = z3.If(z3.ULE(p.off, size), size - p.off, self.ptrint(0))
                left = left if width == self.pw else z3.Extract(width - 1, 0, left)
                st.pc.append(z3.Or(r == left, r == unknown))
            else:
                st.pc.append(r == unknown)
            yield End('ret', r, st, z3.BitVecVal(0, width))
        elif name.split('.')[:2] in (['@llvm', 'umin'], ['@llvm', 'umax'], ['@llvm', 'smin'], ['@llvm', 'smax'],
                                     ['@llvm', 'usub'], ['@llvm', 'uadd']):
            (x, mx), (y, my) = operands
            kind = name.split('.')[1]
            if kind in ('usub', 'uadd') and name.split('.')[2] != 'sat':
                raise Unread(f'{where}: {name}')
            value = {'umin': lambda: z3.If(z3.ULT(x, y), x, y), 'umax': lambda: z3.If(z3.UGT(x, y), x, y),
                     'smin': lambda: z3.If(x < y, x, y), 'smax': lambda: z3.If(x > y, x, y),
                     'usub': lambda: z3.If(z3.UGE(x, y), x - y, z3.BitVecVal(0, x.size())),
                     'uadd': lambda: z3.If(z3.BVAddNoOverflow(x, y, False), x + y, z3.BitVecVal(-1, x.size()))}[kind]()
            yield End('ret', value, st, all_if((mx | my) != 0, x.size()))
        elif name.startswith('@llvm.assume'):
            (c, mc), = operands
            self.need(st, f'{where}: defined assumption', defined(c, mc))
            self.oblige(st, f'{where}: the assumption holds', c)
            yield End('ret', None, st)
        elif name.startswith('@llvm.expect.'):
            yield End('ret', args[0], st, operands[0][1])
        elif name == '@_ZSt21__glibcxx_assert_failPKciS0_S0_':
            self.oblige(st, f'{where}: a precondition of libstdc++ broken', z3.BoolVal(False))
        elif name in ('@llvm.trap', '@__chk_fail', '@__stack_chk_fail'):
            self.oblige(st, f'{where}: reached', z3.BoolVal(False))
        elif name in ('@puts', '@fputs'):
            st.events.append((name[1:], self.cstring(st, args[0])) + tuple(p.obj for p in args[1:]))
            yield End('ret', z3.BitVec(f'{name}#{next(fresh)}', 32), st)
        elif name == '@abort':
            yield End('abort', None, st)
        elif name in ('@_Znam', '@_Znaj', '@__cxa_allocate_exception'):
            # new[] aligns as __STDCPP_DEFAULT_NEW_ALIGNMENT__; an exception
            # object as the largest alignment.
            p = self.new_obj(st, name, self.widen(args[0], st, where), self.new_align if 'Zna' in name else 16)
            st.events.append((name[1:], p.obj, args[0]))
            yield End('ret', p, st)
        elif name == '@_ZNSt16invalid_argumentC1EPKc':
            st.events.append(('invalid_argument', self.cstring(st, args[1])))
            thrown = st.copy()
            yield End('ret', None, st)
            if ins.op == 'invoke':  # it may throw bad_alloc
                yield End('unwind', None, thrown)
        elif name == '@__cxa_throw':
            yield End('throw', args[1].obj, st)
        elif name in self.m.functions:
            callee = self.function(name)
            self.attributes(st, operands, [attrs for _, _, attrs in callee.params], where)
            st.calls += ((fn.name, label),)
            yield from self.run(name, args, st, [m for _, m in operands], top=False)
        else:
            raise Unread(f'{where}: a call to {name}')

    def attributes(self, st: State, operands: list, attrs: list, where: str) -> None:
        """What a call's parameter attributes ask of its arguments: each
        broken one is undefined behaviour."""
        for k, ((v, mask), found) in enumerate(zip(operands, attrs)):
            if 'noundef' in found:
                self.need(st, f'{where}: defined noundef argument {k}', defined(v, mask))
            if not isinstance(v, Pointer):
                continue
            if 'nonnull' in found and v.obj == 'null':
                self.oblige(st, f'{where}: a nonnull argument {k} is null', z3.BoolVal(False))
            if 'align' in found:
                self.aligned(st, v, found['align'], f'{where}: argument {k}')
            if 'dereferenceable' in found and v.obj != 'null':
                self.inside(st, v, self.ptrint(found['dereferenceable']), f'{where}: argument {k} dereferenceable')
