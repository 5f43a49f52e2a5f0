# SPDX-License-Identifier: MIT
"""python3 -m assurance.proof.mutants [--clang CLANG] [--only TEXT] [--resume LOG]: plants
each fault that assurance.mutate generates in the code the proof covers
(each row of registry/covered.json with a proof: the function and
the helpers it names),
one at a time in a scratch copy of the sources, and runs the proof on it:
optimised for x86-64 at one level first (-O2, or the first a row is
proven at), for speed, and every build if that passes. Lists each
fault the proof still passes that is not listed as equivalent
(assurance.mutate), or that crashes the prover, and exits 1 if there is
one. A fault outside what the proof reads (OUTSIDE) is not run."""

from __future__ import annotations

import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import registry.covered as covered
from assurance.mutate.equivalent import EQUIVALENT
from assurance.mutate.generator import Generator

ROOT = Path(__file__).resolve().parents[2]
# By file: the names whose faults are planted, and the functions proven.
COVERED: dict[str, tuple[set[str], list[str]]] = {}
# By file: the level of the quick first pass.
FIRST: dict[str, set[str]] = {}
for row in covered.proven():
    names, functions = COVERED.setdefault(row['file'], (set(), []))
    names.update(row['mutants'])
    functions.append(row['name'])
    levels = row['proof'].get('levels', ['-O2'])
    FIRST.setdefault(row['file'], set()).add('-O2' if '-O2' in levels else levels[0])
# What the proof compiles: the product's folders and its own sources.
FOLDERS = {file.split('/')[0] for file in COVERED}
PARTS = sorted(FOLDERS | {source for row in covered.proven() if (source := row['proof']['source']).split('/')[0] not in FOLDERS})
OUTCOMES = {0: 'PROVEN ANYWAY', 1: 'not proven', 2: 'refused by the reader', 3: 'does not compile'}


# Faults in what the proof does not read, each caught elsewhere
# (README.md, "What it does not cover"): keyed as assurance.mutate keys them.
OUTSIDE: dict[tuple[str, str, str, str], str] = {
    ('bitdemo/binLib.h', 'decTo8Bin', 'literal', f'9 -> {extent} in the declaration'):
        'another extent declares another function, which nothing defines: the compiler and unit.* catch it'
    for extent in (8, 10)
} | {
    ('maxpow/citireLib.h', function, 'statement', f'drop {statement}'):
        "Windows' code, which no build of the proof compiles: the windows preset's tests catch what can be seen"
    for function, statement in (('FluxBlocat::FluxBlocat', '_lock_file(flux_);'),
                                ('FluxBlocat::~FluxBlocat', '_unlock_file(flux_);'),
                                ('FluxBlocat::urmator', 'return _getc_nolock(flux_);'))
}


def copy_sources(tree: Path) -> None:
    """The sources the proof reads, copied into `tree`, to plant a fault in."""
    for part in PARTS:
        (tree / part).parent.mkdir(parents=True, exist_ok=True)
        if (ROOT / part).is_dir():
            shutil.copytree(ROOT / part, tree / part)
        else:
            shutil.copy(ROOT / part, tree / part)


def main() -> int:
    parser = argparse.ArgumentParser(prog='python3 -m assurance.proof.mutants', description=__doc__.split('\n\n')[0])
    parser.add_argument('--clang', default='clang++')
    parser.add_argument('--only', default='', help='the faults whose description holds TEXT')
    parser.add_argument('--resume', type=Path, help="skip the faults LOG, an earlier run's output, already gives")
    options = parser.parse_args()
    # A run that was stopped goes on from its output.
    done: set[str] = set()
    if options.resume:
        done = {line.split(': ', 1)[1] for line in options.resume.read_text(encoding='utf-8').splitlines() if ': ' in line}
    missed: list[str] = []
    counts: dict[str, int] = {}
    scratch_flags = tempfile.TemporaryDirectory()
    # The shipped presets' flags, read once for every fault.
    flags = Path(scratch_flags.name) / 'shipped-flags.json'
    subprocess.run([sys.executable, '-m', 'assurance.proof', '--clang', options.clang, '--write-shipped-flags', str(flags)],
                   cwd=ROOT, check=True)
    for file, (names, functions) in COVERED.items():
        source = (ROOT / file).read_text(encoding='utf-8')
        for mutant in Generator(file, source).generate():
            if mutant.function.split('::')[-1] not in names or options.only not in mutant.describe():
                continue
            if mutant.describe() in done:
                continue
            if mutant.key in OUTSIDE:
                counts['outside the proof, not run'] = counts.get('outside the proof, not run', 0) + 1
                print(f'outside the proof, not run: {mutant.describe()}', flush=True)
                continue
            with tempfile.TemporaryDirectory() as scratch:
                tree = Path(scratch)
                copy_sources(tree)
                (tree / file).write_text(source[:mutant.start] + mutant.replacement + source[mutant.end:], encoding='utf-8')
                every_level: list[str] = []
                quick = ['--builds=optimised', f'--levels={" ".join(sorted(FIRST[file]))}', '--targets=x86_64']
                for levels in (quick, every_level):
                    status = subprocess.run([sys.executable, '-m', 'assurance.proof', '--clang', options.clang, '--first-failure',
                                             '--shipped-flags', str(flags), '--tree', str(tree), *levels, *functions], cwd=ROOT,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
                    if status != 0:
                        break
            outcome = OUTCOMES.get(status, f'exit {status}')
            # A fault listed as one nobody could observe is proven, rightly.
            if status == 0 and mutant.key in EQUIVALENT:
                outcome = 'proven, listed as equivalent'
            counts[outcome] = counts.get(outcome, 0) + 1
            print(f'{outcome}: {mutant.describe()}', flush=True)
            if outcome == OUTCOMES[0] or status not in OUTCOMES:
                missed.append(mutant.describe())
    print(', '.join(f'{n} {outcome}' for outcome, n in counts.items()))
    return 1 if missed else 0


if __name__ == '__main__':
    sys.exit(main())
