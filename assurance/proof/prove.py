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
import subprocess
from typing import Iterator

import z3

from .run import Obligation

TIMEOUT_MS = 60_000


def subterms(formulas: list) -> Iterator[z3.ExprRef]:
    """Each distinct term of the formulas, once; not those inside a
    quantifier, which may hold its variables."""
    seen: set[int] = set()
    # By a stack, not by recursion: a term may be thousands deep (the
    # digit table's bytes as a chain of stores).
    todo = list(formulas)
    while todo:
        t = todo.pop()
        if t.get_id() in seen:
            continue
        seen.add(t.get_id())
        yield t
        if not z3.is_quantifier(t):
            todo += t.children()


def abstract(formulas: list) -> tuple[list, bool]:
    formulas = [z3.simplify(f) for f in formulas]
    apps = {t.get_id(): t for t in subterms(formulas)
            if z3.is_app(t) and t.num_args() and t.decl().kind() == z3.Z3_OP_UNINTERPRETED}
    if not apps:
        return formulas, False
    pairs = [(t, z3.Const(f'{t.decl().name()}!{k}', t.sort())) for k, t in enumerate(apps.values())]
    return [z3.substitute(f, *pairs) for f in formulas], True


SOM = z3.With('simplify', som=True)
# Equalities first, while the power is still a function: a variable
# solved there can still make two of its applications one.
PRE = z3.Then('simplify', 'propagate-values', 'solve-eqs', 'simplify')


def by_cvc5(ob: Obligation) -> str | None:
    """Z3's terms written as SMT-LIB for cvc5, which solves integers
    linked to bit-vectors as sums of bits (Z3 4.8 does not finish)."""
    solver = z3.Solver()
    solver.add(*ob.hyps, z3.Not(ob.claim))
    # Z3 writes bv2int; SMT-LIB and cvc5 call it bv2nat.
    text = '(set-logic ALL)\n' + solver.to_smt2().replace('(bv2int ', '(bv2nat ')
    try:
        run = subprocess.run(['cvc5', '--solve-bv-as-int=sum', '--tlimit', str(TIMEOUT_MS), '--lang=smt2', '-'],
                             input=text, capture_output=True, text=True, check=False)
    except FileNotFoundError:
        return 'cvc5 is not installed (Debian package cvc5)'
    answer = run.stdout.strip()
    return None if answer == 'unsat' else f'cvc5 says {answer or run.stderr.strip()}'


def conjuncts(f: z3.BoolRef) -> Iterator[z3.BoolRef]:
    if z3.is_and(f):
        for part in f.children():
            yield from conjuncts(part)
    else:
        yield f


def ground(ob: Obligation) -> list[Obligation]:
    """An obligation with quantifiers as ones without, for Z3 gives up on
    them: each conjunct of the claim proven on its own, with its "for
    every k" proven for a k of its own; each "for every k" of the
    hypotheses taken at every index of an array the rest reads (each
    instance follows from it, so nothing unproven is assumed)."""
    hyps = [h for hyp in ob.hyps for h in conjuncts(hyp)]
    quantified = [h for h in hyps if z3.is_quantifier(h)]
    if not quantified and not any(z3.is_quantifier(c) for c in conjuncts(ob.claim)):
        return [ob]
    plain = [h for h in hyps if not z3.is_quantifier(h)]
    out = []
    for claim in conjuncts(ob.claim):
        while z3.is_quantifier(claim) and claim.is_forall():
            chosen = [z3.Const(f'{claim.var_name(i)}!{next(SKOLEM)}', claim.var_sort(i)) for i in range(claim.num_vars())]
            claim = z3.substitute_vars(claim.body(), *reversed(chosen))
        if any(q.num_vars() != 1 or not q.is_forall() for q in quantified):
            raise ValueError(f'{ob.label}: a quantifier of more than one variable, or an exists')
        at = indices(plain + [claim])
        instances = [z3.substitute_vars(q.body(), i) for q in quantified for i in at]
        out.append(Obligation(ob.label, plain + instances, claim, ob.splits, ob.whole))
    return out


def indices(formulas: list) -> list:
    """The indices at which the formulas read an array."""
    return list({t.arg(1).get_id(): t.arg(1) for t in subterms(formulas) if z3.is_select(t)}.values())


SKOLEM = itertools.count()


def reachable(ob: Obligation) -> str | None:
    """None unless the hyps and the claim are found to contradict. Each
    "for every k" of the hyps is taken at the indices the rest reads, one
    inside the claim is dropped, and each power is a variable: weaker
    premises, so that a contradiction found among them is one among the
    premises themselves. A solver that cannot tell leaves it reachable."""
    hyps = [h for hyp in ob.hyps for h in conjuncts(hyp)]
    plain = [h for h in hyps if not z3.is_quantifier(h)]
    dropped = [(q, z3.BoolVal(True)) for q in subterms([ob.claim]) if z3.is_quantifier(q) and q.is_forall()]
    own = z3.substitute(ob.claim, *dropped) if dropped else ob.claim
    at = indices(plain + [own])
    instances = [z3.substitute_vars(q.body(), i) for q in hyps if z3.is_quantifier(q) and q.is_forall()
                 and q.num_vars() == 1 for i in at]
    formulas, _ = abstract(plain + instances + [own])
    solver = z3.TryFor(z3.Then(SOM, 'propagate-values', 'solve-eqs', SOM, 'smt'), TIMEOUT_MS).solver()
    solver.add(*formulas)
    try:
        result = solver.check()
    except z3.Z3Exception:
        return None
    return 'no path reaches it: its premises contradict' if result == z3.unsat else None


def check(ob: Obligation) -> str | None:
    """None when `ob` holds on every path it was found on, else why not."""
    if ob.reachable:
        return reachable(ob)
    if ob.cvc5:
        return by_cvc5(ob)
    parts = ground(ob) if ob.whole else [ob]
    if parts != [ob]:
        return next((why for part in parts if (why := check(part)) is not None), None)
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
