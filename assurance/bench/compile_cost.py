# SPDX-License-Identifier: MIT
"""Compile time and code bloat of each way of doing the headers' jobs, as
{fmt}'s README measures them: 100 translation units, each doing the job 5
times, plus a main, compiled and linked by one compiler call (for the
module, after the two that compile it); best of 3, optimised (-O3
-DNDEBUG) and with no flags. The rows take turns, in a new random order
in each repetition.

    python3 -m assurance.bench.compile_cost [--compiler g++-12] [--module-compiler clang++-16]
                                  [--cpu N] [--units 100] [--repetitions 3] [--only TEXT]...
    python3 -m assurance.bench.compile_cost --quick [--compiler ...]

--quick builds each row once from one unit: not a measurement, but the
check that every row still builds and the tables still print, which the
bench preset's test bench.run.compile-cost runs in seconds.

The jobs: writing 58 in 8 binary digits and 580 in 32, and reading one
int from standard input. Compile time is the CPU time (user and system) of
the compiler calls and everything they start, pinned to one CPU with
taskset; the sizes are those of the program, and of a copy passed through
strip. Prints the tables in Markdown, for assurance/bench/README.md.

The module's row is built by --module-compiler, and names it when that is
not --compiler; without that compiler the row is left out, saying so on
standard error.
"""

from __future__ import annotations

import argparse
import os
import random
import resource
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from registry.api import module_unit

ROOT = Path(__file__).resolve().parents[2]
CALLS = 5


@dataclass(frozen=True)
class Way:
    """One row: a translation unit holds `prelude` once, then a function
    doing `call` CALLS times. In `call`, {v} is an int the function is
    given, different in each call (58 from main, then 59, ...)."""

    job: str  # "writing" or "reading"
    name: str  # as the table shows it, in Markdown
    prelude: str
    call: str
    libraries: tuple[str, ...] = ()
    # A module interface unit, from the tree's root, that the units import.
    module: str = ""


WRITE_TO_CHARS = """#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {
// to_chars leaves out leading zeros: they are put in front.
void scrie(unsigned value, std::size_t width)
{
    std::array<char, 33> text{};
    const auto end = std::to_chars(text.data(), text.data() + 32, value, 2).ptr;
    const auto length = static_cast<std::size_t>(end - text.data());
    std::array<char, 33> digits{};
    std::memset(digits.data(), '0', width - length);
    std::memcpy(digits.data() + width - length, text.data(), length);
    std::puts(digits.data());
}
}  // namespace
"""

WRITE_BINLIB = ("{{ std::array<char, 9> low8{{}}; std::puts(decTo8Bin({v}, low8));"
                " std::puts(decToNBin(10 * ({v}), 32).get()); }}")

WAYS = (
    Way("writing", "`bitdemo/binLib.h`",
        "#include <bitdemo/binLib.h>\n#include <array>\n#include <cstdio>\n", WRITE_BINLIB),
    # The import in place of the header's #include, as the README says.
    Way("writing", "our module (`import bitdemo_maxpow;`)",
        "import bitdemo_maxpow;\n#include <array>\n#include <cstdio>\n", WRITE_BINLIB,
        module="module/bitdemo_maxpow.cppm"),
    Way("writing", "`std::bitset<N>::to_string`",
        "#include <bitset>\n#include <cstdio>\n",
        "std::puts(std::bitset<8>(static_cast<unsigned>({v})).to_string().c_str());"
        " std::puts(std::bitset<32>(static_cast<unsigned>(10 * ({v}))).to_string().c_str());"),
    Way("writing", "`std::to_chars(…, 2)`", WRITE_TO_CHARS,
        "scrie(static_cast<unsigned>({v}) & 0xFFU, 8); scrie(static_cast<unsigned>(10 * ({v})), 32);"),
    Way("writing", "fmt's `{:08b}` (`fmt::print`)",
        "#include <fmt/core.h>\n",
        'fmt::print("{{:08b}}\\n", static_cast<unsigned char>({v}));'
        ' fmt::print("{{:032b}}\\n", static_cast<unsigned>(10 * ({v})));',
        ("-lfmt",)),
    Way("reading", "`maxpow/citireLib.h`",
        "#include <maxpow/citireLib.h>\n#include <cstdio>\n",
        "{{ const NumarCitit n = citesteNumar(stdin); suma += n.valoare + ({v}); }}"),
    Way("reading", '`scanf("%d")`',
        "#include <cstdio>\n",
        '{{ int n = 0; if (std::scanf("%d", &n) == 1) {{ suma += n + ({v}); }} }}'),
    Way("reading", "`std::cin >>`",
        "#include <iostream>\n",
        "{{ int n = 0; if (std::cin >> n) {{ suma += n + ({v}); }} }}"),
)

BUILDS = (("optimised (`-O3 -DNDEBUG`)", ("-O3", "-DNDEBUG")), ("no flags", ()))


def write_sources(way: Way, units: int, folder: Path) -> list[Path]:
    """The translation units and main: writing functions take the value,
    reading ones return what they read, so that nothing is left out."""
    files = []
    result = "void" if way.job == "writing" else "int"
    for unit in range(units):
        calls = "\n".join(f"    {way.call.format(v=f'v + {k}')}" for k in range(CALLS))
        body = calls if way.job == "writing" else f"    int suma = 0;\n{calls}\n    return suma;"
        source = folder / f"unit{unit}.cpp"
        source.write_text(f"{way.prelude}\n{result} job{unit}(int v);\n{result} job{unit}(int v)\n{{\n{body}\n}}\n")
        files.append(source)
    declared = "".join(f"{result} job{unit}(int v);\n" for unit in range(units))
    if way.job == "writing":
        body = "".join(f"    job{unit}(58);\n" for unit in range(units))
    else:
        body = ("    int suma = 0;\n" + "".join(f"    suma += job{unit}(0);\n" for unit in range(units))
                + "    return suma == 0 ? 0 : 1;\n")
    main = folder / "main.cpp"
    main.write_text(f"{declared}\nint main()\n{{\n{body}}}\n")
    files.append(main)
    return files


def children_cpu() -> float:
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def compile_once(command: list[str]) -> tuple[float, float]:
    """CPU and wall seconds of one compiler call."""
    cpu, wall = children_cpu(), time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command[:8])} ... failed:\n{done.stderr[-3000:]}")
    return children_cpu() - cpu, time.monotonic() - wall


def compile_commands(way: Way, compiler: str, flags: tuple[str, ...], options: argparse.Namespace,
                     folder: Path) -> list[list[str]]:
    """One compiler call; for a module, Clang's three: the module's
    interface precompiled, its object compiled from that, then the units
    (which import it), main and that object. A build pays the first two
    once, so they count in the time."""
    sources = write_sources(way, options.units, folder)
    # Pinned for a measurement; --quick measures nothing, and runs beside other tests.
    pin = [] if options.quick else ["taskset", "-c", str(options.cpu)]
    start = [*pin, compiler, "-std=c++20", *flags]
    link = [*map(str, sources), "-o", str(folder / "program"), *way.libraries]
    if not way.module:
        return [[*start, f"-I{ROOT}", *link]]
    # The interface unit as CMake writes it from its template.
    interface = folder / Path(way.module).name
    interface.write_text(module_unit(ROOT / f"{way.module}.in"), encoding="utf-8")
    compiled, initializer = folder / f"{interface.stem}.pcm", folder / f"{interface.stem}.o"
    return [[*start, f"-I{ROOT}", "--precompile", str(interface), "-o", str(compiled)],
            [*start, "-c", str(compiled), "-o", str(initializer)],
            [*start, f"-fmodule-file={interface.stem}={compiled}", str(initializer), *link]]


def sizes(folder: Path) -> tuple[int, int]:
    """The program's size, and that of a stripped copy."""
    program, stripped = folder / "program", folder / "program.stripped"
    subprocess.run(["strip", "-o", str(stripped), str(program)], check=True)
    return program.stat().st_size, stripped.stat().st_size


def measure_build(ways: list[tuple[Way, str]], flags: tuple[str, ...], options: argparse.Namespace,
                  top: Path) -> list[tuple[float, float, int, int]]:
    """Best CPU and wall seconds, size and stripped size of each way, built
    by its compiler. The ways take turns, in a new random order in each
    repetition, so that a spell of load on the shared machine falls on all
    of them alike."""
    folders = [top / f"way{index}" for index in range(len(ways))]
    commands = []
    for (way, compiler), folder in zip(ways, folders):
        folder.mkdir()
        commands.append(compile_commands(way, compiler, flags, options, folder))
    times: list[list[tuple[float, float]]] = [[] for _ in ways]
    for _ in range(options.repetitions):
        for index in random.sample(range(len(ways)), len(ways)):
            calls = [compile_once(command) for command in commands[index]]
            times[index].append((sum(cpu for cpu, _ in calls), sum(wall for _, wall in calls)))
    results = []
    for folder, way_times in zip(folders, times):
        size, stripped = sizes(folder)
        results.append((min(cpu for cpu, _ in way_times), min(wall for _, wall in way_times), size, stripped))
    return results


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--compiler", default="g++-12")
    parser.add_argument("--module-compiler", default="clang++-16",
                        help="the compiler of the module's row: Clang 16 or later")
    parser.add_argument("--cpu", type=int, default=0, help="the CPU to pin the compiler to")
    parser.add_argument("--units", type=int, default=100)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--only", action="append", default=[], metavar="TEXT",
                        help="only the rows whose name holds this text (repeatable)")
    parser.add_argument("--quick", action="store_true",
                        help="one unit, built once: that every row builds, in seconds")
    options = parser.parse_args()
    if options.quick:
        options.units, options.repetitions = 1, 1
    for tool in ("taskset", "strip", options.compiler):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed")
    ways = []
    for way in WAYS:
        if options.only and not any(t in way.name for t in options.only):
            continue
        compiler = options.module_compiler if way.module else options.compiler
        if not shutil.which(compiler):
            print(f"compile_cost: row {way.name} skipped: {compiler} not found (Debian: clang-16)", file=sys.stderr)
            continue
        ways.append((way, compiler))

    compilers = [options.compiler, *sorted({c for _, c in ways} - {options.compiler})]
    versions = "; ".join(subprocess.run([c, "--version"], capture_output=True, text=True, check=True)
                         .stdout.splitlines()[0] for c in compilers)
    print(f"{versions}; {options.units} units of {CALLS} calls and a main; best of {options.repetitions};"
          f" {'--quick, not a measurement' if options.quick else f'pinned to CPU {options.cpu}'};"
          f" {os.cpu_count()} CPUs\n")
    for build, flags in BUILDS:
        print(f"{build}:\n")
        print("| job | method | compile time, s | binary size, KiB | stripped size, KiB |")
        print("|---|---|---|---|---|")
        with tempfile.TemporaryDirectory(prefix="compile-cost-") as top:
            results = measure_build(ways, flags, options, Path(top))
        for (way, compiler), (cpu, wall, size, stripped) in zip(ways, results):
            # A row is comparable only with those of the same compiler.
            name = way.name if compiler == options.compiler else f"{way.name}, {compiler}"
            print(f"| {way.job} | {name} | {cpu:.1f} | {size / 1024:,.0f} | {stripped / 1024:,.0f} |"
                  f"  <!-- wall {wall:.1f} s -->", flush=True)
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
