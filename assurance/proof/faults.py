# SPDX-License-Identifier: MIT
"""python3 -m assurance.proof.faults [--clang CLANG] [--only NAME]: wrong
programs that the proof must not pass. Each row plants one fault in a
scratch copy of the sources and runs the proof of the one function it
breaks, at the fewest levels that show it, ending at its first
obligation not proven; the proof must end as the row says: 1, an obligation not proven, or 2, the IR refused. Never 0, and
never a crash of the prover. A row that needs a kind of build the prover
does not have yet is skipped, saying so. Exits 1 if a row ends otherwise."""

from __future__ import annotations

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from .mutants import copy_sources

ROOT = Path(__file__).resolve().parents[2]
OUTCOMES = {0: 'PROVEN', 1: 'not proven', 2: 'refused', 3: 'does not compile', 4: 'the prover crashed'}


@dataclass
class Fault:
    name: str
    file: str
    edits: list  # (text, its replacement), each text found exactly once
    function: str
    levels: str
    expect: int  # 1 not proven, 2 refused
    builds: str = 'optimised'  # the kind of build that shows it: optimised (at the levels), front-end, shipped
    targets: str = 'x86_64 i686'  # those of the optimised and front-end builds


BIN, POW, READ = 'bitdemo/binLib.h', 'maxpow/1.cpp', 'maxpow/citireLib.h'
START = '    std::uint32_t rezultat = 1;\n'
ZERO = "    sirBinar[8] = '\\0';\n"
LAST = "    sirBinar[nrBiti] = '\\0';\n"
FRONT_END, SHIPPED = 'front-end', 'shipped'
X86 = 'x86_64'
# The shipped builds of one preset are enough to show a fault of its flags.
PRESET = 'release'

FAULTS = [
    # The faults the proof passed once, one each.
    Fault('a mutable global that max2nr changes and xpowy starts from', POW, [
        ('int max2nr(int x1, int x2)\n{\n', 'int inceput = 1;\n\nint max2nr(int x1, int x2)\n{\n    ++inceput;\n'),
        (START, '    auto rezultat = static_cast<std::uint32_t>(inceput);\n')], 'xpowy', '-O1', 1),
    Fault('the digit table a writable inline global', BIN, [
        ('inline constexpr auto cifreleOctetului', 'inline auto cifreleOctetului')], 'decTo8Bin', '-O1', 1),
    Fault('xpowy starting from a [[gnu::weak]] helper', POW, [
        ('std::optional<int> xpowy(int x, int y)\n{\n',
         '[[gnu::weak]] std::uint32_t unu()\n{\n    return 1;\n}\n\nstd::optional<int> xpowy(int x, int y)\n{\n'),
        (START, '    std::uint32_t rezultat = unu();\n')], 'xpowy', '-O1', 2),
    Fault("decTo8Bin's last digit and zero byte one misaligned 16-bit store", BIN, [
        (ZERO, '    if (std::is_constant_evaluated()) {\n' + ZERO.replace('    ', '        ') + '    } else {\n'
         '        *reinterpret_cast<std::uint16_t*>(&sirBinar[7]) = static_cast<unsigned char>(sirBinar[7]);\n'
         '    }\n')], 'decTo8Bin', '-O1', 1),
    Fault('the zero byte written only inside an assert (NDEBUG)', BIN, [
        ('#include <cstring>\n', '#include <cassert>\n#include <cstring>\n'),
        (ZERO, "    assert((sirBinar[8] = '\\0') == '\\0');\n")], 'decTo8Bin', '-O1', 1, SHIPPED),
    Fault('a wrong zero byte under _FORTIFY_SOURCE', BIN, [
        (LAST, "#ifdef _FORTIFY_SOURCE\n    sirBinar[nrBiti] = '0';\n#else\n" + LAST + '#endif\n')],
        'decToNBin', '-O1', 1, SHIPPED),
    Fault('a local read after its scope ends', BIN, [
        ('    binLib_detail::scrieOctet(static_cast<std::uint32_t>(decNumber), sirBinar.first<8>());\n',
         '    const char* cifre = nullptr;\n    {\n        std::array<char, 8> octet{};\n'
         '        binLib_detail::scrieOctet(static_cast<std::uint32_t>(decNumber), octet);\n'
         '        cifre = octet.data();\n    }\n'
         '    for (std::size_t i = 0; i < 8; ++i) {\n        sirBinar[i] = cifre[i];\n    }\n')],
        'decTo8Bin', '-O1', 1, FRONT_END),
    Fault('one wrong byte in the digit table', BIN, [
        ('    return tabel;\n', "    tabel.at(200).at(3) = '1';\n    return tabel;\n")], 'decTo8Bin', '-O1', 1),
    Fault('a local read uninitialised when y is 0', POW, [
        (START, '    std::uint32_t rezultat;\n    if (y > 0) {\n        rezultat = 1;\n    }\n')],
        'xpowy', '-O1', 1, FRONT_END),
    Fault('a store into the constant digit table', BIN, [
        ('        std::memcpy(sirBinar.data()', '        const_cast<char&>(cifre[0]) = cifre[0];\n'
         '        std::memcpy(sirBinar.data()')], 'decTo8Bin', '-O1', 1, FRONT_END),
    # Our own.
    Fault("a signed overflow in xpowy's product", POW, [
        (START, '    int rezultat = 1;\n'),
        ('        rezultat *= 1U + (exponent & 1U) * (baza - 1U);\n',
         '        rezultat *= static_cast<int>(1U + (exponent & 1U) * (baza - 1U));\n')], 'xpowy', '-O1', 1),
    Fault("xpowy's flag byte 3 for a negative y", POW, [
        ('#include <optional>\n', '#include <bit>\n#include <optional>\n'),
        ('        std::puts("Caz neconcludent!!!");\n        return std::nullopt;\n',
         '        std::puts("Caz neconcludent!!!");\n'
         '        return std::bit_cast<std::optional<int>>(std::uint64_t{3} << 32U);\n')], 'xpowy', '-O1', 1),
    Fault("decTo8Bin's buffer given its own address for one value", BIN, [
        (ZERO, ZERO + '    if (!std::is_constant_evaluated() && decNumber == 77) {\n'
         '        char* const sir = sirBinar.data();\n'
         '        std::memcpy(sirBinar.data(), &sir, sizeof sir);\n    }\n')], 'decTo8Bin', '-O1', 1),
    Fault('the zero byte skipped where a mutable global points to the buffer', BIN, [
        ('}  // namespace binLib_detail\n', 'inline char* ultimul = nullptr;\n}  // namespace binLib_detail\n'),
        (ZERO, '    if (std::is_constant_evaluated() || sirBinar.data() != binLib_detail::ultimul) {\n'
         + ZERO.replace('    ', '        ') + '    }\n')], 'decTo8Bin', '-O1', 1),
    Fault('a digit wrong in constant evaluation alone', BIN, [
        ('            sirBinar[i] = cifre[i];\n',
         "            sirBinar[i] = biti == 1000U && i == 0 ? '0' : cifre[i];\n")], 'decTo8Bin', '-O1', 1),
    Fault('a digit wrong in an if consteval branch', BIN, [
        (ZERO, ZERO + '    if consteval {\n        if (decNumber == 1000) {\n'
         "            sirBinar[0] = '0';\n        }\n    }\n")], 'decTo8Bin', '-O1', 2),
    Fault("the zero byte skipped where the buffer lent is the library's own", BIN, [
        ('}  // namespace binLib_detail\n', 'inline char pufer[9];\n}  // namespace binLib_detail\n'),
        (ZERO, '    if (std::is_constant_evaluated() || sirBinar.data() != binLib_detail::pufer) {\n'
         + ZERO.replace('    ', '        ') + '    }\n')], 'decTo8Bin', '-O1', 1),
    Fault("decToNBin's zero byte one past its string", BIN, [
        (LAST, "    p_sirBinar[nrBiti + 1] = '\\0';\n")], 'decToNBin', '-O1', 1),
    Fault('a digit table row past the 256', BIN, [
        ('[biti & 0xFFU]', '[biti & 0x1FFU]')], 'decTo8Bin', '-O1', 1),
    # The reader's, each shown by one target (a proof takes minutes): the
    # first four are those an experiment found first.
    Fault('+2147483648 accepted', READ, [
        ('(negativ ? modulMaxim : modulMaxim - 1U)', 'modulMaxim')], 'citesteNumar', '-Os', 1, targets=X86),
    Fault("'\\r' no longer white space", READ, [
        ("(c >= '\\t' && c <= '\\r')", "(c >= '\\t' && c <= '\\f')")], 'citesteNumar', '-Os', 1, targets=X86),
    Fault('the saturation test < in place of <=', READ, [
        ('if (modul <= modulMaxim)', 'if (modul < modulMaxim)')], 'citesteNumar', '-Os', 1, targets=X86),
    Fault('a sign then the end reported as the end', READ, [
        ('c == EOF && !cuSemn ? StareCitire::sfarsit', 'c == EOF ? StareCitire::sfarsit')], 'citesteNumar', '-Os', 1, targets=X86),
    Fault('EOF pushed back', READ, [('        if (c != EOF) {\n            std::ungetc', '        if (true) {\n            std::ungetc')],
          'citesteNumar', '-Os', 1, targets=X86),
    Fault('the error indicator cleared', READ, [
        ('        if (c != EOF) {\n', '        std::clearerr(flux_);\n        if (c != EOF) {\n')], 'citesteNumar', '-Os', 2, targets=X86),
    Fault('a run of more than 100 blanks cut short', READ, [
        ('    while (citire_detail::esteSpatiu(c)) {\n',
         '    int blanks = 0;\n    while (citire_detail::esteSpatiu(c) && ++blanks <= 100) {\n')],
        'citesteNumar', '-Os', 1, targets=X86),
    Fault('a byte read past the numeral', READ, [
        ('    } while (esteCifra(c));\n', '    } while (esteCifra(c));\n    if (c == \'x\') {\n        c = flux.urmator();\n    }\n')],
        'citesteNumar', '-Os', 1, targets=X86),
    Fault('the lock released before the last read', READ, [
        ('    if (cuSemn) {\n', '    if (cuSemn) {\n        funlockfile(intrare);\n')], 'citesteNumar', '-Os', 1, targets=X86),
    Fault("the newline after a number kept for stdin's next reader", READ, [
        ('        if (c != EOF) {\n', "        if (flux_ == stdin && c == '\\n') {\n            return false;\n        }\n"
         '        if (c != EOF) {\n')], 'citesteNumar', '-Os', 1, targets=X86),
    Fault('eroare where the push-back clears the EOF indicator the caller left', READ, [
        ('            std::ungetc(c, flux_);\n            return false;\n',
         '            const bool sfarsitVechi = std::feof(flux_) != 0;\n            std::ungetc(c, flux_);\n'
         '            return sfarsitVechi && std::feof(flux_) == 0;\n')], 'citesteNumar', '-Os', 1, targets=X86),
    Fault('a digit the front end reads uninitialised', READ, [
        ('    std::uint64_t modul = 0;\n', '    std::uint64_t modul;\n    if (c != \'0\') {\n        modul = 0;\n    }\n')],
        'citesteNumar', '-Os', 1, FRONT_END, X86),
]


def plant(fault: Fault, tree: Path) -> None:
    copy_sources(tree)
    source = (tree / fault.file).read_text(encoding='utf-8')
    for text, replacement in fault.edits:
        if source.count(text) != 1:
            raise SystemExit(f'{fault.name}: {text!r} is in {fault.file} {source.count(text)} times, not once')
        source = source.replace(text, replacement)
    (tree / fault.file).write_text(source, encoding='utf-8')


def main() -> int:
    parser = argparse.ArgumentParser(prog='python3 -m assurance.proof.faults', description=__doc__.split('\n\n')[0])
    parser.add_argument('--clang', default='clang++')
    parser.add_argument('--only', default='', help='the rows whose name holds TEXT')
    parser.add_argument('--shipped-flags', type=Path, help="the shipped presets' flags, as the proof's fixture wrote them")
    options = parser.parse_args()
    usage = ' '.join(subprocess.run([sys.executable, '-m', 'assurance.proof', '--help'], cwd=ROOT,
                                    capture_output=True, text=True).stdout.split())
    wrong, skipped, started = [], [], time.monotonic()
    # The shipped preset's flags, found once (a CMake configure) for every row.
    scratch_flags = Path(tempfile.mkdtemp())
    flags = options.shipped_flags or scratch_flags / 'shipped.json'
    for fault in FAULTS:
        if options.only not in fault.name:
            continue
        if not re.search(rf'--builds .*\b{fault.builds}\b', usage):
            skipped.append(fault.name)
            print(f'SKIP {fault.name}: needs the {fault.builds} build, which the prover does not have yet')
            continue
        shipped = [f'--shipped={PRESET}', f'--shipped-flags={flags}'] if fault.builds == SHIPPED else []
        began = time.monotonic()
        with tempfile.TemporaryDirectory() as scratch:
            plant(fault, Path(scratch))
            ran = subprocess.run([sys.executable, '-m', 'assurance.proof', '--clang', options.clang, '--tree', scratch,
                                  '--first-failure', f'--levels={fault.levels}', f'--builds={fault.builds}',
                                  f'--targets={fault.targets}',
                                  *shipped, fault.function],
                                 cwd=ROOT, capture_output=True, text=True)
        crashed = 'Traceback' in ran.stderr or 'the prover crashed' in ran.stderr
        got = 'the prover crashed' if crashed else OUTCOMES.get(ran.returncode, f'exit {ran.returncode}')
        ok = ran.returncode == fault.expect and not crashed
        print(f'{"ok  " if ok else "FAIL"} {fault.name}: {got}' + ('' if ok else f', expected {OUTCOMES[fault.expect]}')
              + f' ({time.monotonic() - began:.0f} s)', flush=True)
        if not ok:
            wrong.append(fault.name)
            print('\n'.join(f'       {line[:300]}' for line in ran.stderr.strip().splitlines()[-3:] if line.strip()))
    shutil.rmtree(scratch_flags)
    print(f'{len(wrong)} rows ended otherwise, {len(skipped)} skipped, in {time.monotonic() - started:.0f} s')
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
