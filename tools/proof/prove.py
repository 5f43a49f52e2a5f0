# SPDX-License-Identifier: MIT
"""Discharges obligations with Z3. Before the solver sees one, each
application of an uninterpreted function (the power) becomes a variable of
its own, one per distinct simplified argument list: that only forgets what
the function is, so what is proven without it holds with it. Products of
variables are then left to Z3's rewriting (sum-of-monomials form, and
variables solved from their equalities) rather than to bit-blasting,
which does not finish on them. An obligation with splits is proven once
for each value of those variables."""

from __future__ import annotations

import itertools

import z3

from .run import Obligation

TIMEOUT_MS = 60_000


def abstract(formulas: list) -> tuple[list, bool]:
    formulas = [z3.simplify(f) for f in formulas]
    apps: dict[int, z3.ExprRef] = {}
    seen: set[int] = set()
    # By a stack, not by recursion: a term may be thousands deep (the
    # digit table's bytes as a chain of stores).
    todo = list(formulas)
    while todo:
        t = todo.pop()
        if t.get_id() in seen:
            continue
        seen.add(t.get_id())
        if z3.is_app(t) and t.num_args() and t.decl().kind() == z3.Z3_OP_UNINTERPRETED:
            apps[t.get_id()] = t
        todo += t.children()
    if not apps:
        return formulas, False
    pairs = [(t, z3.Const(f'{t.decl().name()}!{k}', t.sort())) for k, t in enumerate(apps.values())]
    return [z3.substitute(f, *pairs) for f in formulas], True


SOM = z3.With('simplify', som=True)
# Equalities first, while the power is still a function: a variable
# solved there can still make two of its applications one.
PRE = z3.Then('simplify', 'propagate-values', 'solve-eqs', 'simplify')


def check(ob: Obligation) -> str | None:
    """None when `ob` holds on every path it was found on, else why not."""
    for alternatives in ob.splits:
        solver = z3.Solver()
        solver.add(z3.Not(z3.Or(alternatives)))
        if solver.check() != z3.unsat:
            return f'the cases {alternatives} leave some out'
    for case in itertools.product(*ob.splits):
        formulas = ob.hyps + list(case) + [z3.Not(ob.claim)]
        for goal in [formulas] if ob.whole else PRE(z3.And(formulas)):
            if ob.whole:
                solver = z3.Solver()
                solver.set(timeout=TIMEOUT_MS)
            else:
                solver = z3.TryFor(z3.Then(SOM, 'propagate-values', 'solve-eqs', SOM, 'smt'), TIMEOUT_MS).solver()
            formulas, abstracted = (list(goal), False) if ob.whole else abstract(list(goal))
            solver.add(*formulas)
            try:
                result = solver.check()
            except z3.Z3Exception as e:
                return f'solver gave up ({e})'
            if result == z3.sat:
                return f'false{" where " + str(list(case)) if case else ""}: {solver.model()}' + (
                    ' (the power abstracted: a model of a weaker claim)' if abstracted else '')
            if result != z3.unsat:
                return f'not proven ({solver.reason_unknown()})'
    return None
