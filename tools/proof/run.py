# SPDX-License-Identifier: MIT
"""Runs a function of the IR on symbolic arguments, path by path, and
collects what must hold for it to be free of undefined behaviour: no
poison from a wrapping nsw or nuw operation, no shift of a whole word or
more, every access and every pointer inside its object, no unreachable
point reached. A loop with an invariant (from the contract) is cut there;
any other loop is followed round by round, and refused if it has not ended
after MAX_ROUNDS. Paths end in a return, a throw, an abort or an unwinding,
which the contract then judges."""

from __future__ import annotations

import itertools
from dataclasses import dataclass, field

import z3

from .ir import BINARY, Array, Function, Int, Module, Ptr, Struct, Unread, field_offset, global_bytes, parse_function, resolve, size_of

MAX_ROUNDS = 64
fresh = itertools.count()


@dataclass
class Pointer:
    obj: str
    off: z3.BitVecRef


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


@dataclass
class State:
    pc: list = field(default_factory=list)
    mem: dict = field(default_factory=dict)
    size: dict = field(default_factory=dict)
    slots: dict = field(default_factory=dict)
    events: list = field(default_factory=list)
    loop: tuple | None = None  # header, invariant, values at the cut, splits, body

    def copy(self) -> State:
        return State(list(self.pc), dict(self.mem), dict(self.size),
                     dict(self.slots), list(self.events), self.loop)


@dataclass
class End:
    kind: str  # ret, throw, abort or unwind
    value: object
    st: State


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


class Machine:
    def __init__(self, m: Module, contract: object) -> None:
        self.m, self.contract = m, contract
        self.pw = m.pointer_bytes * 8
        self.obligations: list[Obligation] = []
        self.functions: dict[str, Function] = {}

    def ptrint(self, n: int) -> z3.BitVecRef:
        return z3.BitVecVal(n, self.pw)

    def oblige(self, st: State, label: str, claim: z3.BoolRef) -> None:
        splits = st.loop[3] if st.loop else []
        self.obligations.append(Obligation(label, list(st.pc), claim, splits))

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
            if data is None:  # external: its declared size, contents unknown
                st.mem[name] = z3.Array(f'{name}#{next(fresh)}', z3.BitVecSort(self.pw), z3.BitVecSort(8))
                st.size[name] = self.ptrint(size_of(self.m.globals[name][0], self.m))
            else:
                formula = self.contract.table(name, data, self.pw)
                st.mem[name] = self.bytes_array(data) if formula is None else formula
                st.size[name] = self.ptrint(len(data))
        elif name.startswith('*'):
            st.mem[name] = z3.Array(f'{name}#{next(fresh)}', z3.BitVecSort(self.pw), z3.BitVecSort(8))
            st.size[name] = None
        else:
            raise Unread(f'no object {name}')

    def new_obj(self, st: State, name: str, size: z3.BitVecRef) -> Pointer:
        name = f'{name}#{next(fresh)}'
        st.mem[name] = z3.Array(name, z3.BitVecSort(self.pw), z3.BitVecSort(8))
        st.size[name] = size
        return Pointer(name, self.ptrint(0))

    def bytes_array(self, data: list[int]) -> z3.ArrayRef:
        arr = z3.K(z3.BitVecSort(self.pw), z3.BitVecVal(0, 8))
        for k, b in enumerate(data):
            if b:
                arr = z3.Store(arr, self.ptrint(k), z3.BitVecVal(b, 8))
        return arr

    def inside(self, st: State, p: Pointer, n: z3.BitVecRef, label: str, write: bool = False) -> None:
        self.obj(st, p.obj)
        size = st.size[p.obj]
        if size is None or write and (p.obj in self.m.globals or p.obj.startswith('*')):
            self.oblige(st, f'{label}: {"a write to a global" if size is not None else "an unknown object"} {p.obj}',
                        z3.BoolVal(False))
            return
        self.oblige(st, f'{label}: inside {p.obj}', z3.And(z3.ULE(n, size), z3.ULE(p.off, size - n)))

    def cstring(self, st: State, p: Pointer) -> str:
        off = concrete(p.off)
        data = global_bytes(self.m, p.obj) if p.obj in self.m.globals else None
        if off is None or data is None or 0 not in data[off:]:
            raise Unread(f'a string that is not a constant: {p.obj}')
        return bytes(data[off:data.index(0, off)]).decode('latin-1')

    # Values.
    def val(self, env: dict, v: tuple, ty: object) -> object:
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
        if kind == 'undef':  # any value: a variable of its own each time it is read
            ty = resolve(ty, self.m)
            if not isinstance(ty, Int) or ty.bits == 1:
                raise Unread(f'undef of type {ty}')
            return z3.BitVec(f'undef#{next(fresh)}', ty.bits)
        if kind == 'gep':
            _, inbounds, base_ty, (_, base), idx = v
            return self.gep(None, env, base_ty, self.val(env, base, None), idx, False, '')
        raise Unread(f'operand {v}')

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
        for k, (ity, iv) in enumerate(idx):
            ty = resolve(ty, self.m) if k else ty
            if k and isinstance(ty, Struct) and iv[0] == 'int':
                step, ty = self.ptrint(field_offset(ty, iv[1], self.m)), ty.fields[iv[1]]
            elif k == 0 or isinstance(ty, Array):
                ty = ty if k == 0 else ty.of
                i = self.index(env, ity, iv)
                step = i * size_of(ty, self.m)
                wide = wide + z3.SignExt(self.pw, i) * size_of(ty, self.m) - z3.SignExt(self.pw, step)
            else:
                raise Unread(f'{label}: getelementptr into {ty}')
            off, wide = off + step, wide + z3.SignExt(self.pw, step)
        p = Pointer(base.obj, z3.simplify(off))
        if inbounds and st is not None:
            self.obj(st, p.obj)
            size = st.size[p.obj]
            self.oblige(st, f'{label}: inbounds, inside {p.obj}', z3.BoolVal(False) if size is None else
                        z3.And(wide >= 0, wide <= z3.ZeroExt(self.pw, size)))
        return p

    # Execution.
    def run(self, name: str, args: list, st: State):
        fn = self.function(name)
        if len(args) != len(fn.params):
            raise Unread(f'{name} takes {len(fn.params)} arguments')
        env = {p[1]: a for p, a in zip(fn.params, args)}
        yield from self.enter(fn, env, fn.entry, None, st, {}, back_edges(fn))

    def enter(self, fn: Function, env: dict, label: str, pred: str | None, st: State, rounds: dict, backs: set):
        block = fn.blocks[label]
        phis = list(itertools.takewhile(lambda i: i.op == 'phi', block))
        values = {}
        for i in phis:
            src = dict(i.args['in']).get(pred)
            if src is None:
                raise Unread(f'{fn.name} {label}: phi without {pred}')
            values[i.name] = self.val(env, src, i.args['ty'])
        header = any(b == label for _, b in backs)
        if header and (pred, label) in backs and st.loop and st.loop[0] == label:
            inv, cut = st.loop[1:3]
            self.oblige(st, f'{fn.name} {label}: invariant kept', inv.holds(values))
            self.oblige(st, f'{fn.name} {label}: the loop ends', z3.ULT(inv.rank(values), inv.rank(cut)))
            return
        inv = self.contract.invariant(fn.name, label, env, values) if header else None
        if inv is not None:
            if st.loop:
                raise Unread(f'{fn.name} {label}: a loop inside a loop')
            self.oblige(st, f'{fn.name} {label}: invariant on entry', inv.holds(values))
            values, splits = inv.cut(values)
            st = st.copy()
            st.pc += [inv.holds(values)] + inv.facts(values)
            tails = [t for t, h in backs if h == label]
            st.loop = (label, inv, values, splits, set().union(*[loop_body(fn, t, label) for t in tails]))
        elif header:
            rounds = dict(rounds)
            rounds[label] = rounds.get(label, 0) + 1
            if rounds[label] > MAX_ROUNDS:
                raise Unread(f'{fn.name} {label}: a loop with no invariant runs past {MAX_ROUNDS} rounds')
        env = dict(env)
        env.update(values)
        yield from self.go(fn, env, label, len(phis), st, rounds, backs)

    def go(self, fn: Function, env: dict, label: str, at: int, st: State, rounds: dict, backs: set):
        block = fn.blocks[label]
        for k in range(at, len(block)):
            ins = block[k]
            a, where = ins.args, f'{fn.name} {label}: {ins.text}'
            if st.loop and label in st.loop[4] and ins.op in ('store', 'call', 'invoke', 'alloca'):
                raise Unread(f'{where}: memory or a call in a loop with an invariant')
            if ins.op == 'br':
                if 'to' in a:
                    yield from self.enter(fn, env, a['to'], label, st, rounds, backs)
                    return
                c = z3.simplify(self.val(env, a['cond'], Int(1)))
                for cond, to in ((c, a['yes']), (z3.Not(c), a['no'])):
                    if z3.is_false(z3.simplify(cond)):
                        continue
                    branch = st.copy()
                    branch.pc.append(cond)
                    yield from self.enter(fn, env, to, label, branch, rounds, backs)
                return
            if ins.op == 'ret':
                yield End('ret', None if a['v'] is None else self.val(env, a['v'], a['ty']), st)
                return
            if ins.op == 'unreachable':
                self.oblige(st, f'{where}: reached', z3.BoolVal(False))
                return
            if ins.op == 'resume':
                yield End('unwind', None, st)
                return
            if ins.op in ('call', 'invoke'):
                for end in self.call(fn, env, ins, st, where):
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
                    if ins.op == 'invoke':
                        yield from self.enter(fn, env2, a['normal'], label, end.st, rounds, backs)
                    else:
                        yield from self.go(fn, env2, label, k + 1, end.st, rounds, backs)
                return
            value = self.step(env, ins, st, where)
            if ins.name:
                env[ins.name] = value

    def step(self, env: dict, ins, st: State, where: str) -> object:
        a, op = ins.args, ins.op
        if op == 'landingpad':
            return None
        if op in BINARY:
            x, y = self.val(env, a['lhs'], a['ty']), self.val(env, a['rhs'], a['ty'])
            if z3.is_bool(x):
                ops = {'and': z3.And, 'or': z3.Or, 'xor': z3.Xor}
                if op not in ops or a['flags']:
                    raise Unread(f'{where}: {op} on i1')
                return ops[op](x, y)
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
                self.oblige(st, f'{where}: no division by zero', y != 0)
            if op in ('sdiv', 'srem'):
                self.oblige(st, f'{where}: no INT_MIN / -1', z3.Not(z3.And(x == 1 << (w - 1), y == -1)))
            for flag in sorted(flags):
                if (op, flag) not in checks:
                    raise Unread(f'{where}: flag {flag}')
                self.oblige(st, f'{where}: no {flag} wrap', checks[(op, flag)]())
            return {'add': lambda: x + y, 'sub': lambda: x - y, 'mul': lambda: x * y,
                    'and': lambda: x & y, 'or': lambda: x | y, 'xor': lambda: x ^ y,
                    'shl': lambda: x << y, 'lshr': lambda: z3.LShR(x, y), 'ashr': lambda: x >> y,
                    'udiv': lambda: z3.UDiv(x, y), 'sdiv': lambda: x / y, 'urem': lambda: z3.URem(x, y),
                    'srem': lambda: z3.SRem(x, y)}[op]()
        if op == 'icmp':
            x, y = self.val(env, a['lhs'], a['ty']), self.val(env, a['rhs'], a['ty'])
            if isinstance(x, Pointer) or isinstance(y, Pointer):
                if x.obj != y.obj:
                    if a['pred'] in ('eq', 'ne'):
                        return z3.BoolVal(a['pred'] == 'ne')
                    raise Unread(f'{where}: order of two objects')
                x, y = x.off, y.off
            preds = {'eq': lambda: x == y, 'ne': lambda: x != y, 'ult': lambda: z3.ULT(x, y),
                     'ule': lambda: z3.ULE(x, y), 'ugt': lambda: z3.UGT(x, y), 'uge': lambda: z3.UGE(x, y),
                     'slt': lambda: x < y, 'sle': lambda: x <= y, 'sgt': lambda: x > y, 'sge': lambda: x >= y}
            if a['pred'] not in preds:
                raise Unread(f'{where}: predicate {a["pred"]}')
            return preds[a['pred']]()
        if op == 'select':
            c = self.val(env, a['cond'], Int(1))
            x, y = self.val(env, a['yes'], a['ty']), self.val(env, a['no'], a['ty'])
            if isinstance(x, Pointer):
                if not isinstance(y, Pointer) or x.obj != y.obj:
                    raise Unread(f'{where}: select between objects')
                return Pointer(x.obj, z3.If(c, x.off, y.off))
            return z3.If(c, x, y)
        if op in ('zext', 'sext', 'trunc', 'bitcast'):
            v, to = self.val(env, a['v'], a['from']), resolve(a['ty'], self.m)
            if op == 'bitcast':
                if not isinstance(v, Pointer) or not isinstance(to, Ptr):
                    raise Unread(f'{where}: bitcast of a non-pointer')
                return v
            if not isinstance(to, Int):
                raise Unread(f'{where}: cast to {to}')
            if z3.is_bool(v):
                if op == 'trunc':
                    raise Unread(where)
                return z3.If(v, z3.BitVecVal(1 if op == 'zext' else -1, to.bits), z3.BitVecVal(0, to.bits))
            if op == 'trunc':
                return z3.Extract(0, 0, v) == 1 if to.bits == 1 else z3.Extract(to.bits - 1, 0, v)
            return (z3.ZeroExt if op == 'zext' else z3.SignExt)(to.bits - v.size(), v)
        if op == 'alloca':
            return self.new_obj(st, ins.name, self.ptrint(size_of(a['ty'], self.m)))
        if op == 'getelementptr':
            return self.gep(st, env, a['ty'], self.val(env, a['base'], None), a['idx'], a['inbounds'], where)
        if op == 'load':
            return self.load(st, self.val(env, a['p'], None), a['ty'], where)
        if op == 'store':
            self.store(st, self.val(env, a['p'], None), self.val(env, a['v'], a['ty']), a['ty'], where)
            return None
        raise Unread(f'{where}: {op} here')

    def load(self, st: State, p: Pointer, ty: object, where: str) -> object:
        ty = resolve(ty, self.m)
        n = size_of(ty, self.m)
        self.inside(st, p, self.ptrint(n), where)
        if isinstance(ty, Ptr):
            off = concrete(p.off)
            if (p.obj, off) in st.slots:
                return st.slots[(p.obj, off)]
            if p.obj in self.m.globals and self.m.globals[p.obj][2] is None and off == 0:
                return Pointer('*' + p.obj, self.ptrint(0))
            raise Unread(f'{where}: a pointer loaded from {p.obj}')
        if not isinstance(ty, Int):
            raise Unread(f'{where}: load of {ty}')
        mem = st.mem[p.obj]
        parts = [z3.Select(mem, p.off + i) for i in range(n)]
        return z3.simplify(z3.Concat(*reversed(parts)) if n > 1 else parts[0])

    def store(self, st: State, p: Pointer, v: object, ty: object, where: str) -> None:
        ty = resolve(ty, self.m)
        n = size_of(ty, self.m)
        self.inside(st, p, self.ptrint(n), where, write=True)
        if isinstance(v, Pointer):
            off = concrete(p.off)
            if off is None:
                raise Unread(f'{where}: a pointer stored at a computed place')
            st.slots[(p.obj, off)] = v
            return
        if not isinstance(ty, Int) or ty.bits == 1:
            raise Unread(f'{where}: store of {ty}')
        mem = st.mem[p.obj]
        for i in range(n):
            mem = z3.Store(mem, p.off + i, z3.Extract(8 * i + 7, 8 * i, v))
        st.mem[p.obj] = mem

    def call(self, fn: Function, env: dict, ins, st: State, where: str):
        a = ins.args
        name = a['callee']
        args = [self.val(env, v, t) for t, v in a['args']]
        st = st.copy()
        if name.startswith(('@llvm.lifetime.', '@__cxa_free_exception')):
            yield End('ret', None, st)
        elif name.startswith(('@llvm.memcpy.', '@llvm.memset.')):
            dst, n = args[0], args[2]
            n = n if n.size() == self.pw else z3.ZeroExt(self.pw - n.size(), n)
            self.inside(st, dst, n, where, write=True)
            i = z3.BitVec(f'i#{next(fresh)}', self.pw)
            hit = z3.And(z3.ULE(dst.off, i), z3.ULT(i - dst.off, n))
            if name.startswith('@llvm.memcpy.'):
                src = args[1]
                self.inside(st, src, n, where)
                if src.obj == dst.obj:
                    self.oblige(st, f'{where}: no overlap', z3.Or(z3.ULE(dst.off + n, src.off), z3.ULE(src.off + n, dst.off)))
                byte = z3.Select(st.mem[src.obj], i - dst.off + src.off)
            else:
                byte = args[1]
            st.mem[dst.obj] = z3.Lambda([i], z3.If(hit, byte, z3.Select(st.mem[dst.obj], i)))
            yield End('ret', None, st)
        elif name.split('.')[:2] in (['@llvm', 'umin'], ['@llvm', 'umax'], ['@llvm', 'smin'], ['@llvm', 'smax']):
            x, y = args
            less = {'umin': z3.ULT(x, y), 'umax': z3.UGT(x, y), 'smin': x < y, 'smax': x > y}[name.split('.')[1]]
            yield End('ret', z3.If(less, x, y), st)
        elif name == '@_ZSt21__glibcxx_assert_failPKciS0_S0_':
            self.oblige(st, f'{where}: a precondition of libstdc++ broken', z3.BoolVal(False))
        elif name == '@llvm.trap':
            self.oblige(st, f'{where}: reached', z3.BoolVal(False))
        elif name in ('@puts', '@fputs'):
            st.events.append((name[1:], self.cstring(st, args[0])) + tuple(p.obj for p in args[1:]))
            yield End('ret', z3.BitVec(f'{name}#{next(fresh)}', 32), st)
        elif name == '@abort':
            yield End('abort', None, st)
        elif name in ('@_Znam', '@_Znaj', '@__cxa_allocate_exception'):
            p = self.new_obj(st, name, args[0])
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
            yield from self.run(name, args, st)
        else:
            raise Unread(f'{where}: a call to {name}')
