# SPDX-License-Identifier: MIT
"""python3 -m tools.proof [--clang CLANG] [--tree DIR] FUNCTION...:
compiles the unchanged sources to LLVM IR in every build the proof
covers, reads the IR of each FUNCTION (xpowy, decTo8Bin, decToNBin) and
proves it against its contract. Exits 0 when every obligation is proven,
1 when one is not, 2 when the IR holds something the reader does not
know (README.md says what to do then), and 3 when the sources do not
compile."""

from __future__ import annotations

import argparse
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor
from pathlib import Path

from . import conversions, power
from .ir import Unread, parse_module
from .prove import check
from .run import Machine

LEVELS = ['-O1', '-O2', '-O3', '-Os']
TARGETS = {'x86_64': 'x86_64-linux-gnu', 'i686': 'i686-linux-gnu'}
# std::is_constant_evaluated() answers true, so the IR is that of the
# branch taken in constant evaluation; and a broken precondition there
# traps (an obligation) instead of being assumed away.
CONSTANT = ['-D__builtin_is_constant_evaluated()=true', '-D__builtin_unreachable()=__builtin_trap()']
ASSERTIONS = '-D_GLIBCXX_ASSERTIONS'
CONTRACTS = {'xpowy': power.Power, 'decTo8Bin': conversions.EightDigits, 'decToNBin': conversions.NDigits}


def builds(functions: set[str], levels: list[str]) -> list[tuple[str, str, tuple, tuple]]:
    """(function, source, clang flags, contract arguments) for each build."""
    out = []
    for level in levels:
        for target, triple in TARGETS.items():
            flags = (level, f'--target={triple}')
            if 'xpowy' in functions:
                out.append(('xpowy', 'maxpow/1.cpp', flags, ()))
            for exceptions in (True, False):
                more = flags + (() if exceptions else ('-fno-exceptions',))
                if 'decTo8Bin' in functions:
                    out.append(('decTo8Bin', 'tools/proof/conversions.cpp', more, ()))
                if 'decToNBin' in functions:
                    out.append(('decToNBin', 'tools/proof/conversions.cpp', more,
                                (exceptions, 32 if target == 'i686' else 64)))
            if level != levels[0] or not functions & {'decTo8Bin', 'decToNBin'}:
                continue
            # The constant-evaluation branch, where nothing is thrown, and
            # which no optimiser runs: one level.
            if 'decTo8Bin' in functions:
                out.append(('decTo8Bin', 'tools/proof/conversions.cpp', flags + tuple(CONSTANT), ()))
            # libstdc++'s checks of its preconditions (a span's bounds), each
            # then an obligation: one level too.
            for function in sorted(functions & {'decTo8Bin', 'decToNBin'}):
                out.append((function, 'tools/proof/conversions.cpp', flags + (ASSERTIONS,),
                            (True, 32 if target == 'i686' else 64) if function == 'decToNBin' else ()))
    return out


def describe(function: str, flags: tuple) -> str:
    words = [flags[0], flags[1].split('=')[1].split('-')[0]]
    if function != 'xpowy':
        words.append('no exceptions' if '-fno-exceptions' in flags else 'exceptions')
    if CONSTANT[0] in flags:
        words.append('constant evaluation')
    if ASSERTIONS in flags:
        words.append("libstdc++'s assertions")
    return f'{function}, {" ".join(words)}'


def compile_ir(clang: str, tree: Path, source: str, flags: tuple, out: Path) -> str:
    subprocess.run([clang, '-std=c++20', '-S', '-emit-llvm', '-g0', '-fno-discard-value-names', f'-I{tree}',
                    *flags, '-o', str(out), str(tree / source)], check=True)
    return out.read_text()


def defined(text: str, function: str) -> str:
    """The linkage name of `function`'s one definition in `text`."""
    names = re.findall(rf'^define [^@]*(@_Z\w*\d{function}\w*)\(', text, re.M)
    if len(names) != 1:
        raise SystemExit(f'{len(names)} definitions of {function} in the IR')
    return names[0]


def relevant(text: str, name: str) -> str:
    """The IR that a proof of `name` reads: its definition, those of the
    functions it calls, the globals they name, and the target. Builds
    equal in these need one proof."""
    m = parse_module(text)
    seen, todo, parts = set(), [name], [m.target]
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        if n in m.functions:
            header, body = m.functions[n]
            parts += [header, *body]
        parts.append(m.lines.get(n, ''))
        for line in parts[-1:] if n not in m.functions else body:
            todo += re.findall(r'@[-\w.$]+', line)
    # Attribute groups and metadata are numbered anew in each file.
    return re.sub(r'(, )?![\w.]+ !\d+|#\d+', '', '\n'.join(parts))


def prove(function: str, arguments: tuple, text: str) -> tuple[int, list[str], str | None]:
    """Obligations, those not proven, and what the reader could not read."""
    try:
        m = parse_module(text)
        contract = CONTRACTS[function](*arguments)
        machine = Machine(m, contract)
        for name, args, st in contract.runs(machine):
            for end in machine.run(name, args, st):
                contract.judge(machine, end)
    except Unread as e:
        return 0, [], str(e)
    obligations = machine.obligations + contract.lemmas()
    return len(obligations), [f'{ob.label}: {why}' for ob in obligations if (why := check(ob))], None


def main() -> int:
    parser = argparse.ArgumentParser(prog='python3 -m tools.proof', description=__doc__.split('\n\n')[0])
    parser.add_argument('--clang', default='clang++', help='the clang++ that writes the IR (default: clang++)')
    parser.add_argument('--tree', type=Path, default=Path(__file__).resolve().parents[2],
                        help='the source tree to read (default: the one holding this tool)')
    parser.add_argument('--levels', default=' '.join(LEVELS), help=f'the optimisation levels (default: {" ".join(LEVELS)})')
    parser.add_argument('functions', nargs='+', choices=sorted(CONTRACTS))
    options = parser.parse_args()
    started = time.monotonic()
    jobs = builds(set(options.functions), options.levels.split())
    sources = sorted({(source, flags) for _, source, flags, _ in jobs})
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(os.cpu_count()) as threads:
        try:
            texts = dict(zip(sources, threads.map(
                lambda sf: compile_ir(options.clang, options.tree, sf[0], sf[1], Path(scratch) / f'{sources.index(sf)}.ll'),
                sources)))
        except subprocess.CalledProcessError:
            print('clang++ could not compile the sources', file=sys.stderr)
            return 3
    keys, unique = [], {}
    for function, source, flags, arguments in jobs:
        text = texts[(source, flags)]
        name = defined(text, function)
        key = hashlib.sha256(repr((function, arguments, relevant(text, name))).encode()).hexdigest()
        keys.append(key)
        unique.setdefault(key, (function, arguments, text))
    with ProcessPoolExecutor(os.cpu_count()) as processes:
        results = dict(zip(unique, processes.map(prove, *zip(*unique.values()))))
    status, total, shown = 0, 0, set()
    for (function, _, flags, _), key in zip(jobs, keys):
        count, failures, unread = results[key]
        where = describe(function, flags)
        if unread is not None:
            print(f'{where}: the reader cannot read the IR: {unread}\n'
                  'See tools/proof/README.md, "When the IR changes".', file=sys.stderr)
            status = 2
            continue
        for failure in failures:
            print(f'{where}: NOT PROVEN: {failure}', file=sys.stderr)
        status = status or (1 if failures else 0)
        same = ' (the same IR as a build above)' if key in shown else ''
        shown.add(key)
        total += 0 if same else count
        print(f'{where}: {count} obligations{", not all," if failures else ""} proven{same}')
    print(f'{total} obligations, in {len(unique)} proofs of {len(jobs)} builds, {time.monotonic() - started:.1f} s')
    return status


if __name__ == '__main__':
    sys.exit(main())
