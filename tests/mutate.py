#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plants one fault at a time in the product code and runs the dev build's
tests on it: every planted fault must make the build or a test fail.

    tests/mutate.py [--only TEXT]

Works on a copy of the working tree in a scratch folder, so the tree itself
is never changed. Prints each fault that the tests miss; a fault marked
equivalent (nobody could observe it) is expected to be missed and is listed
with the reason. Exits with status 1 if an unmarked fault is missed. Slow
(a rebuild and a test run per fault): not part of CI.
"""

from __future__ import annotations

import argparse
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

BINLIB = "bitdemo/binLib.h"
BITDEMO = "bitdemo/1.cpp"
CITIRE = "maxpow/citireLib.h"
MAXPOW = "maxpow/1.cpp"


@dataclass(frozen=True)
class Mutant:
    file: str
    before: str  # must occur exactly once in the file
    after: str
    equivalent: str = ""  # why nobody could observe it, if nobody could


M = Mutant
MUTANTS = [
    # binLib.h: the digit table
    M(BINLIB, "bitiInt = 32;", "bitiInt = 33;"),
    M(BINLIB, "tabel.at(octet).at(7 - bit)", "tabel.at(octet).at(bit)"),
    M(BINLIB, "& 1U) != 0 ? '1' : '0'", "& 1U) == 0 ? '1' : '0'"),
    M(BINLIB, "bit < 8;", "bit < 7;"),
    M(BINLIB, "octet < tabel.size();", "octet < tabel.size() - 1;"),
    M(BINLIB, "(octet >> bit)", "(octet >> (bit + 1))"),
    # binLib.h: scrieOctet and decTo8Bin
    M(BINLIB, "biti & 0xFFU", "biti & 0x7FU"),
    M(BINLIB, ".data(), 8);", ".data(), 7);"),
    M(BINLIB, "    sirBinar[8] = '\\0';\n", ""),
    M(BINLIB, "sirBinar[8] = '\\0';", "sirBinar[7] = '\\0';"),
    M(BINLIB, "return sirBinar.data();", "return sirBinar.data() + 1;"),
    M(BINLIB, "scrieOctet(static_cast<std::uint32_t>(decNumber), sirBinar.data());",
      "scrieOctet(static_cast<std::uint32_t>(decNumber) >> 1U, sirBinar.data());"),
    # binLib.h: decToNBin
    M(BINLIB, "if (N < 0) {", "if (N <= 0) {"),
    M(BINLIB, "if (N < 0) {", "if (N < -1) {"),
    M(BINLIB, "[nrBiti + 1]", "[nrBiti + 2]"),
    M(BINLIB, "[nrBiti + 1]", "[nrBiti]"),
    M(BINLIB, "octet < bitiInt / 8;", "octet < bitiInt / 8 - 1;"),
    M(BINLIB, "biti >> (24U - 8U * octet)", "biti >> (16U - 8U * octet)"),
    M(BINLIB, "biti >> (24U - 8U * octet)", "biti >> (24U - 7U * octet)"),
    M(BINLIB, "cifre.data() + 8U * octet", "cifre.data() + 7U * octet"),
    M(BINLIB, "std::min(nrBiti, bitiInt)", "std::max(nrBiti, bitiInt)"),
    M(BINLIB, "std::min(nrBiti, bitiInt)", "std::min(nrBiti, bitiInt - 1)",
      "bit 31 of an int is its sign, so the digit comes out the same from either side"),
    M(BINLIB, "decNumber < 0 ? '1' : '0'", "decNumber <= 0 ? '1' : '0'"),
    M(BINLIB, "decNumber < 0 ? '1' : '0'", "decNumber < 0 ? '0' : '1'"),
    M(BINLIB, "    std::memset(p_sirBinar.get()", "    if (false) std::memset(p_sirBinar.get()"),
    M(BINLIB, "cifre.data() + (bitiInt - dinInt)", "cifre.data()"),
    M(BINLIB, "    p_sirBinar[nrBiti] = '\\0';\n", ""),
    M(BINLIB, "p_sirBinar[nrBiti] = '\\0';", "p_sirBinar[nrBiti] = '0';"),
    # bitdemo/1.cpp
    M(BITDEMO, "decTo8Bin(58,", "decTo8Bin(59,"),
    M(BITDEMO, "decToNBin(580, 32)", "decToNBin(581, 32)"),
    M(BITDEMO, "decToNBin(580, 32)", "decToNBin(580, 31)"),
    M(BITDEMO, "decToNBin(580, 32)", "decToNBin(32, 580)"),
    M(BITDEMO, "        std::puts(p_sirRezultat.get());\n", ""),
    M(BITDEMO, "        p_sirRezultat.reset();\n", "",
      "the string is released at the end of the block anyway, before anything else happens"),
    M(BITDEMO, "memorie insuficienta", "memorie insuficient"),
    M(BITDEMO, "memorie insuficienta\\n\", stderr);\n        return 1;",
      "memorie insuficienta\\n\", stderr);\n        return 2;"),
    M(BITDEMO, "std::fflush(stdout) != 0 || ", ""),
    M(BITDEMO, " || std::ferror(stdout) != 0", "",
      "on a file or pipe the 42 bytes wait in the buffer, so the final flush is the only write;"
      " a terminal that fails a write (hung up) fails the final flush too"),
    M(BITDEMO, "    return 0;\n}", "    return 1;\n}"),
    # citireLib.h: its interface
    M(CITIRE, "[[nodiscard]] inline NumarCitit", "inline NumarCitit"),
    # citireLib.h: white space and digits
    M(CITIRE, "c == ' ' ||", "c == '_' ||"),
    M(CITIRE, "c >= '\\t' && c <= '\\r'", "c > '\\t' && c <= '\\r'"),
    M(CITIRE, "c >= '\\t' && c <= '\\r'", "c >= '\\t' && c < '\\r'"),
    M(CITIRE, "c >= '\\t' && c <= '\\r'", "c >= '\\b' && c <= '\\r'"),
    M(CITIRE, "c >= '\\t' && c <= '\\r'", "c >= '\\t' && c <= 14"),
    M(CITIRE, "return c >= '0' && c <= '9';", "return c > '0' && c <= '9';"),
    M(CITIRE, "return c >= '0' && c <= '9';", "return c >= '0' && c < '9';"),
    M(CITIRE, "return c >= '0' && c <= '9';", "return c >= '/' && c <= '9';"),
    M(CITIRE, "return c >= '0' && c <= '9';", "return c >= '0' && c <= ':';"),
    M(CITIRE, "    while (citire_detail::esteSpatiu(c)) {", "    if (citire_detail::esteSpatiu(c)) {"),
    # citireLib.h: sign, end of a token, read errors
    M(CITIRE, "const bool cuSemn = c == '+' || c == '-';", "const bool cuSemn = c == '-';"),
    M(CITIRE, "const bool negativ = c == '-';", "const bool negativ = c == '+';"),
    M(CITIRE, "if (cuSemn) {", "if (negativ) {"),
    M(CITIRE, "if (!esteCifra(c)) {", "if (esteCifra(c)) {"),
    M(CITIRE, "c == EOF && !cuSemn ?", "c == EOF ?"),
    M(CITIRE, "c == EOF && !cuSemn ?", "!cuSemn ?"),
    M(CITIRE, "? StareCitire::sfarsit : StareCitire::faraCifre", "? StareCitire::faraCifre : StareCitire::sfarsit"),
    M(CITIRE, "            std::ungetc(c, flux_);\n", ""),
    M(CITIRE, "return std::ferror(flux_) != 0;", "return false;"),
    M(CITIRE, "if (c != EOF) {\n            std::ungetc", "if (c == EOF) {\n            std::ungetc"),
    M(CITIRE, "        if (flux.restituieSauEsec(c)) {\n            return {StareCitire::eroare, 0};\n        }\n", ""),
    M(CITIRE, "    if (flux.restituieSauEsec(c)) {\n        return {StareCitire::eroare, 0};\n    }\n",
      "    static_cast<void>(flux.restituieSauEsec(c));\n"),
    M(CITIRE, "        flockfile(flux_);\n", "",
      "one thread reads the stream, so nothing else could take the characters between two reads"),
    M(CITIRE, "        funlockfile(flux_);\n", "",
      "the lock is recursive and only ever taken again by the same thread"),
    # citireLib.h: the value and its range
    M(CITIRE, "if (modul <= modulMaxim) {", "if (modul < modulMaxim) {"),
    M(CITIRE, "modulMaxim = 2147483648U;", "modulMaxim = 2147483647U;"),
    M(CITIRE, "modulMaxim = 2147483648U;", "modulMaxim = 2147483649U;"),
    M(CITIRE, "modul = modul * 10U +", "modul = modul * 9U +"),
    M(CITIRE, "(c - '0')", "(c - '1')"),
    M(CITIRE, "if (modul > (negativ", "if (modul >= (negativ"),
    M(CITIRE, "negativ ? modulMaxim : modulMaxim - 1U", "negativ ? modulMaxim - 1U : modulMaxim"),
    M(CITIRE, "modulMaxim : modulMaxim - 1U", "modulMaxim : modulMaxim - 2U"),
    M(CITIRE, "negativ ? -valoare : valoare", "negativ ? valoare : -valoare"),
    # maxpow/1.cpp: main
    M(MAXPOW, "return x1 > x2 ? x1 : x2;", "return x1 < x2 ? x1 : x2;"),
    M(MAXPOW, "return x1 > x2 ? x1 : x2;", "return x1 >= x2 ? x1 : x2;",
      "when x1 equals x2 either one is the same int"),
    M(MAXPOW, "const int maxim = max2nr(a, b);", "const int maxim = max2nr(b, a);",
      "the larger of two ints does not depend on their order"),
    M(MAXPOW, '"Introduceti doua numere: "', '"Introduceti doua numere:"'),
    M(MAXPOW, '    std::printf("Introduceti doua numere: ");\n    std::fflush(stdout);\n',
      '    std::printf("Introduceti doua numere: ");\n'),
    M(MAXPOW, 'citesteSauRaporteaza("primul")', 'citesteSauRaporteaza("al doilea")'),
    M(MAXPOW, 'citesteSauRaporteaza("al doilea")', 'citesteSauRaporteaza("primul")'),
    M(MAXPOW, "            return numar.valoare;", "            return numar.valoare + 1;"),
    M(MAXPOW, "inainte de %s numar", "inainte de numar"),
    M(MAXPOW, '"maxpow: %s numar nu este un numar', '"maxpow: numar nu este un numar'),
    M(MAXPOW, "intre -2147483648 si 2147483647", "intre -2147483647 si 2147483647"),
    M(MAXPOW, "intrarea nu a putut fi citita", "intrarea nu a putut fi citit"),
    M(MAXPOW, "    if (!primul) {\n        return incheie(intrareGresita);\n    }\n", ""),
    M(MAXPOW, "    if (!alDoilea) {\n        return incheie(intrareGresita);\n    }\n", ""),
    M(MAXPOW, "return incheie(intrareGresita);\n    }\n    const std::optional<int> alDoilea",
      "return incheie(succes);\n    }\n    const std::optional<int> alDoilea"),
    M(MAXPOW, "return incheie(intrareGresita);\n    }\n    const int a",
      "return incheie(succes);\n    }\n    const int a"),
    M(MAXPOW, 'std::printf("Max(%d, %d): %d\\n", a, b, maxim);', 'std::printf("Max(%d, %d): %d\\n", b, a, maxim);'),
    M(MAXPOW, "xpowy(a, b);", "xpowy(b, a);"),
    M(MAXPOW, "    if (!putere) {\n        return incheie(exponentNegativ);\n    }\n", ""),
    M(MAXPOW, '"%d la puterea %d este: %d\\n", a, b,', '"%d la puterea %d este: %d\\n", b, a,'),
    M(MAXPOW, "    return incheie(succes);\n}", "    return incheie(exponentNegativ);\n}"),
    # maxpow/1.cpp: exit statuses and the final check
    M(MAXPOW, "succes = 0;", "succes = 1;"),
    M(MAXPOW, "exponentNegativ = 1;", "exponentNegativ = 0;"),
    M(MAXPOW, "intrareGresita = 2;", "intrareGresita = 3;"),
    M(MAXPOW, "iesireGresita = 3;", "iesireGresita = 2;"),
    M(MAXPOW, "std::fflush(stdout) != 0 || ", ""),
    M(MAXPOW, " || std::ferror(stdout) != 0", ""),
    M(MAXPOW, "        return iesireGresita;", "        return stare;"),
    M(MAXPOW, '        std::fputs("maxpow: iesirea nu a putut fi scrisa\\n", stderr);\n', ""),
    # maxpow/1.cpp: xpowy
    M(MAXPOW, "if (y < 0) {", "if (y <= 0) {"),
    M(MAXPOW, "if (y < 0) {", "if (y < -1) {"),
    M(MAXPOW, '        std::puts("Caz neconcludent!!!");\n', ""),
    M(MAXPOW, "std::uint32_t rezultat = 1;", "std::uint32_t rezultat = 0;"),
    M(MAXPOW, "exponent != 0;", "exponent > 1;"),
    M(MAXPOW, "static_cast<std::uint32_t>(y); exponent", "static_cast<std::uint32_t>(y) & 0x3FFFFFFFU; exponent"),
    M(MAXPOW, "(exponent & 1U) != 0", "(exponent & 2U) != 0"),
    M(MAXPOW, "(exponent & 1U) != 0", "(exponent & 1U) == 0"),
    M(MAXPOW, "rezultat *= baza;", "rezultat *= rezultat;"),
    M(MAXPOW, "        baza *= baza;\n", ""),
    M(MAXPOW, "exponent >>= 1U", "exponent >>= 2U"),
    M(MAXPOW, "auto baza = static_cast<std::uint32_t>(x);", "auto baza = static_cast<std::uint32_t>(y);"),
]


def run(command: list[str], cwd: Path) -> bool:
    return subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def copy_tree(source: Path, into: Path) -> None:
    listed = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=source, capture_output=True, check=True,
    ).stdout.decode().split("\0")
    for name in filter(None, listed):
        if (source / name).is_file():
            (into / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source / name, into / name)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", default="", help="plant only the faults whose file or text holds this")
    options = parser.parse_args()
    source = Path(__file__).resolve().parent.parent
    chosen = [m for m in MUTANTS if options.only in m.file + m.before + m.after]

    with tempfile.TemporaryDirectory() as scratch:
        tree = Path(scratch)
        copy_tree(source, tree)
        if not (run(["cmake", "--preset", "dev"], tree) and run(["cmake", "--build", "--preset", "dev"], tree)):
            sys.exit("the unchanged tree does not build")
        test = ["ctest", "--preset", "dev", "--stop-on-failure"]
        if not run(test, tree):
            sys.exit("the unchanged tree fails its tests")

        missed = []
        for mutant in chosen:
            path = tree / mutant.file
            original = path.read_text()
            if original.count(mutant.before) != 1:
                sys.exit(f"{mutant.file}: {mutant.before!r} must occur exactly once")
            path.write_text(original.replace(mutant.before, mutant.after))
            caught = not run(["cmake", "--build", "--preset", "dev"], tree) or not run(test, tree)
            path.write_text(original)
            verdict = "caught" if caught else ("equivalent" if mutant.equivalent else "MISSED")
            print(f"{verdict:<10} {mutant.file}: {mutant.before.strip()!r} -> {mutant.after.strip()!r}"
                  + (f"\n           ({mutant.equivalent})" if mutant.equivalent and not caught else ""),
                  flush=True)
            if not caught and not mutant.equivalent:
                missed.append(mutant)
        print(f"\n{len(chosen)} faults planted, {len(missed)} missed without being equivalent")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
