# SPDX-License-Identifier: MIT
"""python3 -m tools.proof [--clang CLANG] FUNCTION...: compiles the
unchanged sources to LLVM IR in every build the proof covers, reads the
IR of each FUNCTION (xpowy, decTo8Bin, decToNBin) and proves it against
its contract. Exits 0 when every obligation is proven, 1 when one is not,
and 2 when the IR holds something the reader does not know (README.md
says what to do then)."""

from __future__ import annotations

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from . import conversions, power
from .ir import Unread, parse_module
from .prove import check
from .run import Machine

SLOW = float(os.environ.get('PROOF_SLOW', 'inf'))
LEVELS = os.environ.get('PROOF_LEVELS', '-O1 -O2 -O3 -Os').split()
TARGETS = {'x86_64': 'x86_64-linux-gnu', 'i686': 'i686-linux-gnu'}
# std::is_constant_evaluated() answers true, so the IR is that of the
# branch taken in constant evaluation; and a broken precondition there
# traps (an obligation) instead of being assumed away.
CONSTANT = ['-D__builtin_is_constant_evaluated()=true', '-D__builtin_unreachable()=__builtin_trap()']


def builds(function: str, root: Path) -> list[tuple[str, Path, list[str], object]]:
    """(description, source, clang flags, contract) for each build."""
    out = []
    for level in LEVELS:
        for target, triple in TARGETS.items():
            flags = [level, f'--target={triple}']
            if function == 'xpowy':
                out.append((f'{level} {target}', root / 'maxpow/1.cpp', flags, power.Power()))
                continue
            source = root / 'tools/proof/conversions.cpp'
            for exceptions in (True, False):
                more = [] if exceptions else ['-fno-exceptions']
                where = f'{level} {target} {"exceptions" if exceptions else "no exceptions"}'
                if function == 'decTo8Bin':
                    out.append((where, source, flags + more, conversions.EightDigits()))
                    out.append((where + ' constant evaluation', source, flags + more + CONSTANT,
                                conversions.EightDigits()))
                else:
                    out.append((where, source, flags + more,
                                conversions.NDigits(exceptions, 32 if target == 'i686' else 64)))
    return out


def prove_build(clang: str, root: Path, source: Path, flags: list[str], contract: object, scratch: Path,
                proven: dict) -> tuple[int, list[str]]:
    ll = scratch / 'out.ll'
    subprocess.run([clang, '-std=c++20', '-S', '-emit-llvm', '-g0', '-fno-discard-value-names', f'-I{root}',
                    *flags, '-o', str(ll), str(source)], check=True)
    text = ll.read_text()
    # The same code as a build already proven (the attributes and the
    # metadata aside) needs no second proof.
    key = hashlib.sha256((contract.key + '\n'.join(
        line for line in text.split('\n')
        if not line.startswith(('attributes #', '!', 'source_filename', '; ModuleID')))).encode()).hexdigest()
    if key in proven:
        return proven[key], []
    m = parse_module(text)
    machine = Machine(m, contract)
    for name, args, st in contract.runs(machine):
        for end in machine.run(name, args, st):
            contract.judge(machine, end)
    obligations = machine.obligations + contract.lemmas()
    failures = []
    for ob in obligations:
        started = time.monotonic()
        why = check(ob)
        if time.monotonic() - started > SLOW:
            print(f'  {time.monotonic() - started:.1f} s: {ob.label}', flush=True)
        if why is not None:
            failures.append(f'{ob.label}: {why}')
    if not failures:
        proven[key] = len(obligations)
    return len(obligations), failures


def main() -> int:
    parser = argparse.ArgumentParser(prog='python3 -m tools.proof', description=__doc__.split('\n\n')[0])
    parser.add_argument('--clang', default='clang++', help='the clang++ that writes the IR (default: clang++)')
    parser.add_argument('--tree', type=Path, default=Path(__file__).resolve().parents[2],
                        help='the source tree to read (default: the one holding this tool)')
    parser.add_argument('functions', nargs='+', choices=['xpowy', 'decTo8Bin', 'decToNBin'])
    options = parser.parse_args()
    started = time.monotonic()
    total, failed = 0, False
    proven: dict = {}
    with tempfile.TemporaryDirectory() as scratch:
        for function in options.functions:
            for where, source, flags, contract in builds(function, options.tree):
                try:
                    count, failures = prove_build(options.clang, options.tree, source, flags, contract, Path(scratch), proven)
                except Unread as e:
                    print(f'{function}, {where}: the reader cannot read the IR: {e}\n'
                          'See tools/proof/README.md, "When the IR changes".', file=sys.stderr)
                    return 2
                total += count
                for failure in failures:
                    print(f'{function}, {where}: NOT PROVEN: {failure}', file=sys.stderr)
                failed = failed or bool(failures)
                print(f'{function}, {where}: {count} obligations{" not all" if failures else ""} proven', flush=True)
    print(f'{total} obligations, {time.monotonic() - started:.1f} s')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
