# SPDX-License-Identifier: MIT
"""python3 -m assurance.proof [--clang CLANG] [--tree DIR] FUNCTION...:
compiles the unchanged sources to LLVM IR in every build the proof
covers, reads the IR of each FUNCTION (a row of registry/covered.json
with a proof) and proves it against its contract. Exits 0 when every obligation is proven,
1 when one is not, 2 when the IR holds something the reader does not
model (README.md says what to do then), 3 when the sources do not
compile, and 4 when the prover itself fails (a fault of its own, never a
verdict)."""

from __future__ import annotations

import argparse
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

import registry.covered as covered

from . import conversions, frontend, power, reader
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
ROWS = {row['name']: row['proof'] for row in covered.proven()}
# Each row's contract, a class of this package named in the registry.
CONTRACT_MODULES = {'power': power, 'conversions': conversions, 'reader': reader}


def contract_of(function: str) -> type:
    module, _, name = ROWS[function]['contract'].partition('.')
    found = getattr(CONTRACT_MODULES.get(module), name, None)
    if found is None:
        print(f"registry/covered.json: {function}'s contract {ROWS[function]['contract']}"
              ' is no class of assurance/proof: write it, or leave the row without a proof', file=sys.stderr)
        raise SystemExit(4)  # a fault of the prover's own setting, never a verdict
    return found


CONTRACTS = {function: contract_of(function) for function in ROWS}
SOURCES = {function: row['source'] for function, row in ROWS.items()}
# The program whose compile command gives a function's shipped flags.
PROGRAMS = {function: row['program'] for function, row in ROWS.items()}
# The exit statuses.
PROVEN, NOT_PROVEN, REFUSED, NOT_COMPILED, CRASHED = 0, 1, 2, 3, 4
KINDS = ['optimised', 'front-end', 'shipped']
# The presets whose programs ship for x86-64 (the arm64 and armhf ones add
# only -mbranch-protection, which the reader's targets do not have).
SHIPPED = ['release', 'linux-packages']
# The front end's IR with no pass that may use undefined behaviour: only
# inlining, and promotion of locals to registers (frontend.py).
FRONT_END = ('-O1', '-Xclang', '-disable-llvm-passes')


@dataclass(frozen=True)
class Build:
    function: str
    source: str
    flags: tuple  # clang's flags
    arguments: tuple  # the contract's
    kind: str  # optimised, front-end, or shipped by PRESET
    names: bool = True  # whether clang keeps the values' names


def builds(functions: set[str], levels: list[str], kinds: list[str], shipped: dict,
           targets: list[str] | None = None) -> list[Build]:
    out = []
    chosen = {t: triple for t, triple in TARGETS.items() if targets is None or t in targets}
    # Those built with and without exceptions; the rest, with.
    convert = sorted(f for f in functions if ROWS[f]['exceptions'])
    plain = sorted(f for f in functions if not ROWS[f]['exceptions'])

    def every(kind: str, flags: tuple, target: str, names: bool = True, only: set | None = None) -> None:
        """Each function in flags that its row proves at their level; the
        conversions with and without exceptions."""
        pw = 32 if target == 'i686' else 64
        level = next(f for f in flags if f.startswith('-O'))
        for function in plain:
            if level in levels_of(function) and (only is None or function in only):
                out.append(Build(function, SOURCES[function], flags, arguments(function, True, pw), kind, names))
        for exceptions in (True, False):
            more = flags + (() if exceptions else ('-fno-exceptions',))
            for function in convert:
                if level in levels_of(function) and (only is None or function in only):
                    out.append(Build(function, SOURCES[function], more, arguments(function, exceptions, pw), kind, names))

    for level in levels if 'optimised' in kinds else []:
        for target, triple in chosen.items():
            flags: tuple[str, ...] = (level, f'--target={triple}')
            every('optimised', flags, target)
            if level != levels[0]:
                continue
            # The constant-evaluation branch, where nothing is thrown, and
            # which no optimiser runs: one level.
            for function in sorted(f for f in functions if ROWS[f]['constant']):
                out.append(Build(function, SOURCES[function], flags + tuple(CONSTANT),
                                 arguments(function, False, 32 if target == 'i686' else 64), 'optimised'))
            # libstdc++'s checks of its preconditions (a span's bounds), each
            # then an obligation: one level too.
            for function in convert:
                out.append(Build(function, SOURCES[function], flags + (ASSERTIONS,),
                                 arguments(function, True, 32 if target == 'i686' else 64), 'optimised'))
    if 'front-end' in kinds:
        # At -O1, or the one level a row is proven at: the front end's IR
        # differs with the macros the level defines.
        at = {f: FRONT_END[0] if FRONT_END[0] in levels_of(f) else levels_of(f)[0] for f in functions}
        for level in sorted(set(at.values())):
            for target, triple in chosen.items():
                every('front-end', (level,) + FRONT_END[1:] + (f'--target={triple}',), target,
                      only={f for f, chosen in at.items() if chosen == level})
    for preset, by_program in shipped.items() if 'shipped' in kinds else []:
        # As the preset compiles each program, for x86-64; the names of
        # the values discarded, as clang does by default.
        for function in sorted(f for f in functions if ROWS[f].get('shipped', True)):
            flags = tuple(by_program[PROGRAMS[function]]) + ('--target=x86_64-linux-gnu',)
            for exceptions in ((True, False) if ROWS[function]['exceptions'] else (True,)):
                more = flags + (() if exceptions else ('-fno-exceptions',))
                out.append(Build(function, SOURCES[function], more,
                                 arguments(function, exceptions, 64), f'shipped by {preset}', False))
    return out


def levels_of(function: str) -> list[str]:
    """The levels a row is proven at: all, unless it names them."""
    return list(ROWS[function].get('levels', LEVELS))


def arguments(function: str, exceptions: bool, pointer_bits: int) -> tuple:
    """The contract's arguments, those its row says it takes."""
    given = {'exceptions': exceptions, 'pointer bits': pointer_bits}
    return tuple(given[name] for name in ROWS[function]['takes'])


def describe(b: Build) -> str:
    level = next((f for f in b.flags if f.startswith('-O')), '')
    target = next(f for f in b.flags if f.startswith('--target=')).split('=')[1].split('-')[0]
    words = [b.kind if b.kind != 'optimised' else level, target]
    if ROWS[b.function]['exceptions']:
        words.append('no exceptions' if '-fno-exceptions' in b.flags else 'exceptions')
    if CONSTANT[0] in b.flags:
        words.append('constant evaluation')
    if ASSERTIONS in b.flags:
        words.append("libstdc++'s assertions")
    return f'{b.function}, {" ".join(words)}'


def kept(command: list[str]) -> list[str]:
    """The flags of a compile command that shape the code: optimisation,
    macros, code generation, the machine and the standard; not warnings,
    include paths, outputs or path maps."""
    out, skip = [], False
    for word in command[1:]:
        if skip:
            skip = False
        elif word in ('-o', '-c', '-MF', '-MT', '-MQ', '-I', '-isystem', '-include'):
            skip = True
        elif word.startswith(('-ffile-prefix-map', '-fdebug-prefix-map', '-fmacro-prefix-map', '-fdiagnostics')):
            continue
        elif word.startswith(('-O', '-D', '-U', '-f', '-m', '-std=')):
            out.append(word)
    return out


class NoFlags(Exception):
    """A shipped preset that does not compile the programs."""


def shipped_flags(clang: str, presets: list[str], cache: Path | None) -> dict:
    """{preset: {program source: its flags}}, read from the compile
    commands of each preset configured with clang++ (CMake and Ninja on
    the PATH), and kept in `cache` if given."""
    if cache is not None and cache.exists():
        return json.loads(cache.read_text())
    root = Path(__file__).resolve().parents[2]
    out = {}
    for preset in presets:
        with tempfile.TemporaryDirectory() as build:
            subprocess.run(['cmake', '--preset', preset, '-B', build, f'-DCMAKE_CXX_COMPILER={clang}',
                            '-DBUILD_TESTING=OFF', '-DCMAKE_EXPORT_COMPILE_COMMANDS=ON'],
                           cwd=root, check=True, stdout=subprocess.DEVNULL)
            commands = json.loads((Path(build) / 'compile_commands.json').read_text())
        out[preset] = {str(Path(c['file']).resolve().relative_to(root)): kept(shlex.split(c['command']))
                       for c in commands if Path(c['file']).resolve().is_relative_to(root)}
        missing = set(PROGRAMS.values()) - set(out[preset])
        if missing:
            raise NoFlags(f'the preset {preset} compiles no {", ".join(sorted(missing))}')
    if cache is not None:
        cache.write_text(json.dumps(out, indent=1))
    return out


def consteval_branch(clang: str, tree: Path, b: Build) -> None:
    """Refuses an `if consteval` in the tree's own code: the macro that
    makes the constant build's IR that of constant evaluation reaches
    std::is_constant_evaluated() only, so no build holds that branch."""
    text = subprocess.run([clang, '-E', '-std=c++20', f'-I{tree}', *b.flags, str(tree / b.source)],
                          check=True, capture_output=True, text=True).stdout
    ours = False
    for line in text.splitlines():
        if marker := re.match(r'# \d+ "([^"]*)"', line):
            ours = Path(marker[1]).resolve().is_relative_to(tree.resolve())
        elif ours and (found := re.search(r'\bif\s*!?\s*consteval\b', line)):
            raise Unread(f'{b.source}: `{found[0]}`, a branch of constant evaluation no build reads: {line.strip()[:120]}')


def compile_ir(clang: str, tree: Path, b: Build, out: Path) -> str:
    if CONSTANT[0] in b.flags:
        consteval_branch(clang, tree, b)
    names = ['-fno-discard-value-names'] if b.names else []
    subprocess.run([clang, '-S', '-emit-llvm', '-g0', '-std=c++20', *names, f'-I{tree}', *b.flags,
                    '-o', str(out), str(tree / b.source)], check=True)
    if b.kind == 'front-end':
        # opt beside the clang that wrote the IR, of the same version.
        opt = str(Path(os.path.realpath(shutil.which(clang) or clang)).parent / 'opt')
        # At -Os each function is optsize, where the inliner's threshold is
        # low: a high one inlines every call of the module, as at -O1.
        subprocess.run([opt, '-passes=inline', '-inline-threshold=10000', '-S', '-o', str(out), str(out)], check=True)
        out.write_text(frontend.mark_uninitialised(out.read_text()))
        subprocess.run([opt, '-passes=sroa', '-S', '-o', str(out), str(out)], check=True)
    return out.read_text()


def defined(text: str, function: str) -> str:
    """The linkage name of `function`'s one definition in `text`."""
    names = re.findall(rf'^define [^@]*(@_Z\w*\d{function}\w*)\(', text, re.M)
    if len(names) != 1:
        raise Unread(f'{len(names)} definitions of {function} in the IR')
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


def prove(function: str, arguments: tuple, text: str, first: bool = False) -> tuple[int, list[str], str | None]:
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
    obligations = machine.obligations + contract.lemmas() + machine.premises()
    failures = []
    for ob in obligations:
        if why := check(ob):
            failures.append(f'{ob.label}: {why}')
            if first:  # the verdict is known
                break
    return len(obligations), failures, None


def main() -> int:
    parser = argparse.ArgumentParser(prog='python3 -m assurance.proof', description=__doc__.split('\n\n')[0])
    parser.add_argument('--clang', default='clang++', help='the clang++ that writes the IR (default: clang++)')
    parser.add_argument('--tree', type=Path, default=Path(__file__).resolve().parents[2],
                        help='the source tree to read (default: the one holding this tool)')
    parser.add_argument('--levels', default=' '.join(LEVELS), help=f'the optimisation levels (default: {" ".join(LEVELS)})')
    parser.add_argument('--builds', default=' '.join(KINDS),
                        help=f'which kinds of build: {", ".join(KINDS)} (default: all)')
    parser.add_argument('--first-failure', action='store_true',
                        help='end each proof at its first obligation not proven (for the tables of faults)')
    parser.add_argument('--targets', default=' '.join(TARGETS),
                        help=f'the targets of the optimised and front-end builds (default: {" ".join(TARGETS)})')
    parser.add_argument('--shipped', default=' '.join(SHIPPED), help=f'the presets that ship (default: {" ".join(SHIPPED)})')
    parser.add_argument('--shipped-flags', type=Path,
                        help="a file that keeps the shipped presets' flags: read if it exists, else written")
    parser.add_argument('--write-shipped-flags', type=Path, metavar='FILE',
                        help="only configure the shipped presets and write their flags to FILE")
    parser.add_argument('functions', nargs='*', metavar='FUNCTION', help=f'any of {", ".join(sorted(CONTRACTS))}')
    options = parser.parse_args()
    if options.write_shipped_flags:
        options.write_shipped_flags.unlink(missing_ok=True)
        try:
            shipped_flags(options.clang, options.shipped.split(), options.write_shipped_flags)
        except (subprocess.CalledProcessError, NoFlags) as e:
            print(f'CMake could not configure the shipped presets with clang++: {e}', file=sys.stderr)
            return NOT_COMPILED
        return PROVEN
    if not options.functions or set(options.functions) - set(CONTRACTS):
        parser.error(f'name one or more of {", ".join(sorted(CONTRACTS))}')
    kinds = options.builds.split()
    if set(kinds) - set(KINDS):
        parser.error(f'--builds takes {", ".join(KINDS)}')
    if set(options.targets.split()) - set(TARGETS):
        parser.error(f'--targets takes {", ".join(TARGETS)}')
    try:
        return prove_all(options, kinds)
    except Exception:  # noqa: BLE001 - a fault of the prover's own, told apart from a verdict
        traceback.print_exc()
        print('the prover crashed: this is a fault of assurance/proof, not a verdict on the code', file=sys.stderr)
        return CRASHED


def prove_all(options: argparse.Namespace, kinds: list[str]) -> int:
    started = time.monotonic()
    shipped = {}
    if 'shipped' in kinds:
        try:
            shipped = shipped_flags(options.clang, options.shipped.split(), options.shipped_flags)
        except (subprocess.CalledProcessError, NoFlags) as e:
            print(f'CMake could not configure the shipped presets with clang++: {e}', file=sys.stderr)
            return NOT_COMPILED
    jobs = builds(set(options.functions), options.levels.split(), kinds, shipped, options.targets.split())
    compiles = sorted({(b.source, b.flags, b.kind, b.names) for b in jobs})
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(os.cpu_count()) as threads:
        try:
            texts = dict(zip(compiles, threads.map(
                lambda c: compile_ir(options.clang, options.tree, Build('', c[0], c[1], (), c[2], c[3]),
                                     Path(scratch) / f'{compiles.index(c)}.ll'), compiles)))
        except subprocess.CalledProcessError:
            print('clang++ could not compile the sources', file=sys.stderr)
            return NOT_COMPILED
        except Unread as e:
            print(f'the reader cannot read the IR: {e}\nSee assurance/proof/README.md, "When the IR changes".', file=sys.stderr)
            return REFUSED
    keys: list[str] = []
    unique: dict[str, tuple[str, tuple, str]] = {}
    unreadable: dict[str, str] = {}
    for b in jobs:
        text = texts[(b.source, b.flags, b.kind, b.names)]
        try:
            key = hashlib.sha256(repr((b.function, b.arguments, relevant(text, defined(text, b.function)))).encode()).hexdigest()
        except Unread as e:
            key = f'unread {len(unreadable)}'
            unreadable[key] = str(e)
        keys.append(key)
        if key not in unreadable:
            unique.setdefault(key, (b.function, b.arguments, text))
    with ProcessPoolExecutor(os.cpu_count()) as processes:
        results = dict(zip(unique, processes.map(prove, *zip(*unique.values()), [options.first_failure] * len(unique)))) \
            if unique else {}
    results.update({key: (0, [], why) for key, why in unreadable.items()})
    failed = refused = False
    total, shown = 0, set()
    for b, key in zip(jobs, keys):
        count, failures, unread = results[key]
        where = describe(b)
        if unread is not None:
            print(f'{where}: the reader cannot read the IR: {unread}\n'
                  'See assurance/proof/README.md, "When the IR changes".', file=sys.stderr)
            refused = True
            continue
        for failure in failures:
            print(f'{where}: NOT PROVEN: {failure}', file=sys.stderr)
        failed = failed or bool(failures)
        same = ' (the same IR as a build above)' if key in shown else ''
        shown.add(key)
        total += 0 if same else count
        print(f'{where}: {count} obligations{", not all," if failures else ""} proven{same}')
    print(f'{total} obligations, in {len(unique)} proofs of {len(jobs)} builds, {time.monotonic() - started:.1f} s')
    return NOT_PROVEN if failed else REFUSED if refused else PROVEN


if __name__ == '__main__':
    sys.exit(main())
