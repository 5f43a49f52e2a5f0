# SPDX-License-Identifier: MIT
"""Tables of end-to-end cases: what goes into a program's console and what
must come out, byte for byte, with "\\n" line ends (the harness turns them
into "\\r\\n" for Windows).

A table is a function marked @table("NAME", target="TARGET") that yields
cases, and system="posix" or "windows" where it holds for one system alone;
the test e2e.NAME runs it against the CMake target TARGET of the family
that builds it, whose CMakeLists.txt reads every @table line of its
cases.py (bitmax_e2e_tables). Here are what a case is and the tables of
bitdemo and maxpow; a family that builds programs of its own keeps their
tables in its own cases.py (tests/exceptions/cases.py)."""

from __future__ import annotations

import importlib
import signal
from dataclasses import dataclass
from pathlib import Path
from typing import Any, Callable, Iterator

from registry.programs import BITDEMO_OUTPUT, INT_MAX, INT_MIN, PROMPT, maxpow_answer, power, wrap32


# Where a program's standard output goes: one destination per case.


@dataclass(frozen=True)
class Captured:
    """A pipe the harness reads; what comes out is checked."""


@dataclass(frozen=True)
class ToFile:
    """This file, say /dev/full; what goes there is not checked."""

    path: str


@dataclass(frozen=True)
class ClosedPipe:
    """A pipe whose reader has gone before the program starts; with
    sigpipe_ignored, the program starts with SIGPIPE ignored, as a parent
    that ignores it leaves it, and a write there fails with EPIPE."""

    sigpipe_ignored: bool = False


@dataclass(frozen=True)
class HungUpTerminal:
    """A terminal whose other end has closed: every write fails."""


@dataclass(frozen=True)
class SizeLimit:
    """A file that takes this many bytes; what it holds is checked. Beyond
    the limit the write fails, or with kills the program is killed by
    SIGXFSZ, as under a shell's "ulimit -f"."""

    size: int
    kills: bool = False


Output = Captured | ToFile | ClosedPipe | HungUpTerminal | SizeLimit


@dataclass(frozen=True)
class Case:
    name: str
    stdout: str = ""
    stdin: str = ""
    stderr: str = ""  # exact; empty means nothing may be written there
    status: int = 0  # negative: killed by that signal
    args: tuple[str, ...] = ()
    # Interactive: the input goes in these chunks and is never ended, and
    # none of it is typed before this much output is on the screen.
    chunks: tuple[str, ...] = ()
    shown_before_input: str = ""
    stdin_file: str | None = None  # input from this file instead of stdin
    stdin_closed: bool = False  # no standard input at all
    stdout_to: Output = Captured()

    @property
    def keep_stdin_open(self) -> bool:
        return bool(self.chunks)

    def input_bytes(self) -> bytes:
        return self.stdin.encode("latin-1")


Table = Callable[[], Iterator[Case]]
# Every table by its name, the test's after "e2e.": the functions marked
# @table in the cases.py of any test family, such as this one.
TABLES: dict[str, Table] = {}
# The CMake target of each table, and its system if it holds for one alone.
RUNS_ON: dict[str, tuple[str, str | None]] = {}


def table(name: str, *, target: str, system: str | None = None) -> Callable[[Table], Table]:
    """Marks a function that yields cases as the table named name, run
    against the CMake target target, on system alone where one is named.
    CMake reads these arguments from the line itself: keep them literal, on
    that one line."""
    if system not in (None, "posix", "windows"):
        raise ValueError(f"table {name}: no system {system}")

    def register(function: Table) -> Table:
        if name in TABLES:
            raise ValueError(f"two tables are named {name}")
        TABLES[name] = function
        RUNS_ON[name] = (target, system)
        return function

    return register


def all_tables() -> dict[str, Table]:
    """The tables of every family: each tests/*/cases.py is read."""
    for found in sorted(Path(__file__).resolve().parents[1].glob("*/cases.py")):
        importlib.import_module(f"tests.{found.parent.name}.cases")
    return TABLES


def tables_of(target: str, system: str) -> list[str]:
    """The names of the tables run against target on system."""
    all_tables()
    return sorted(name for name, (runs_on, only) in RUNS_ON.items() if runs_on == target and only in (None, system))


# --- bitdemo ------------------------------------------------------------------


@table("bitdemo", target="bitdemo")
def bitdemo() -> Iterator[Case]:
    yield Case("writes 58 and 580", BITDEMO_OUTPUT)
    yield Case(
        "ignores arguments and input",
        BITDEMO_OUTPUT,
        stdin="123\n",
        args=("--help", "-8", "58"),
    )


@table("bitdemo-out-of-memory", target="bitdemo_fara_memorie")
def bitdemo_out_of_memory() -> Iterator[Case]:
    # Built with an allocator that always fails: the first line needs no
    # heap, the second does.
    yield Case(
        "reports the exhausted heap",
        "00111010\n",
        stderr="bitdemo: memorie insuficienta\n",
        status=1,
    )


@table("bitdemo-posix", target="bitdemo", system="posix")
def bitdemo_posix() -> Iterator[Case]:
    yield Case(
        "reports output that cannot be written",
        stdout_to=ToFile("/dev/full"),
        stderr="bitdemo: iesirea nu a putut fi scrisa\n",
        status=1,
    )
    # On a terminal each line is written as it is put, so the final flush
    # has nothing left to fail: only the stream's error flag tells.
    yield Case(
        "reports a terminal that has hung up",
        stdout_to=HungUpTerminal(),
        stderr="bitdemo: iesirea nu a putut fi scrisa\n",
        status=1,
    )
    yield Case(
        "ended by SIGPIPE, as Unix tools are, on a closed pipe",
        stdout_to=ClosedPipe(),
        status=-signal.SIGPIPE,
    )
    yield Case(
        "reports a closed pipe when SIGPIPE is ignored",
        stdout_to=ClosedPipe(sigpipe_ignored=True),
        stderr="bitdemo: iesirea nu a putut fi scrisa\n",
        status=1,
    )
    yield Case(
        "ended by SIGXFSZ, as Unix tools are, beyond the file-size limit",
        stdout_to=SizeLimit(0, kills=True),
        status=-signal.SIGXFSZ,
    )


@table("bitdemo-windows", target="bitdemo", system="windows")
def bitdemo_windows() -> Iterator[Case]:
    yield Case(
        "reports a closed pipe as output that cannot be written",
        stdout_to=ClosedPipe(),
        stderr="bitdemo: iesirea nu a putut fi scrisa\n",
        status=1,
    )


# --- maxpow -------------------------------------------------------------------

def power_by_loop(x: int, y: int) -> int:
    """The reference: y successive multiplications, each wrapped to 32 bits."""
    result = 1
    for _ in range(y):
        result = wrap32(result * x)
    return result


@table("maxpow-dialogue", target="maxpow")
def maxpow_dialogue() -> Iterator[Case]:
    table = [
        (3, 4, 81),
        (4, 3, 64),
        (5, 5, 3125),
        (0, 0, 1),
        (-2, 3, -8),
        (2, 31, -2147483648),
        (2, 32, 0),
        (10, 10, 1410065408),
    ]
    for a, b, expected in table:
        yield Case(f"{a} {b}", maxpow_answer(a, b, expected), stdin=f"{a} {b}\n")
    for a, b in ((-3, -7), (2, -1)):
        yield Case(
            f"{a} {b}: negative exponent, no power line",
            maxpow_answer(a, b),
            stdin=f"{a} {b}\n",
            status=1,
        )
    yield Case("numbers on separate lines", maxpow_answer(3, 4, 81), stdin="3\n\n  4\n")
    yield Case("Windows line ends in the input", maxpow_answer(3, 4, 81), stdin="3\r\n4\r\n")
    yield Case("no line end after the second number", maxpow_answer(3, 4, 81), stdin="3 4")
    yield Case("signs and glued numbers", maxpow_answer(-7, 2, 49), stdin="-7+2")
    yield Case("text after the second number is ignored", maxpow_answer(3, 4, 81), stdin="3 4abc\n")
    yield Case("extremes of the range", maxpow_answer(INT_MIN, INT_MAX, 0), stdin=f"{INT_MIN} {INT_MAX}\n")
    yield Case("ignores arguments", maxpow_answer(3, 4, 81), stdin="3 4\n", args=("5", "6", "--help"))


@table("maxpow-power", target="maxpow")
def maxpow_power() -> Iterator[Case]:
    bases = (0, 1, -1, 2, -2, 3, 10, INT_MIN, INT_MAX)
    for x in bases:
        for y in (0, 1, 31, 32, 33, 1000, 65537):
            yield Case(f"{x}^{y}", maxpow_answer(x, y, power_by_loop(x, y)), stdin=f"{x} {y}\n")
    for x in (-3, 7):
        yield Case(f"{x}^1000003", maxpow_answer(x, 1000003, power_by_loop(x, 1000003)), stdin=f"{x} 1000003\n")
    # Far beyond what successive multiplication could finish at once: the
    # highest bits an exponent can have, for even and odd bases.
    assert power(3, INT_MAX) == -1431655765
    for y in (2**30, 2**30 + 1, 2**30 + 31, INT_MAX):
        for x in (2, -2, 3, -3, INT_MAX, INT_MIN):
            yield Case(f"{x}^{y}", maxpow_answer(x, y, power(x, y)), stdin=f"{x} {y}\n")


def bad_input(name: str, stdin: str, message: str) -> Case:
    return Case(name, PROMPT, stdin=stdin, stderr=f"maxpow: {message}\n", status=2)


@table("maxpow-bad-input", target="maxpow")
def maxpow_bad_input() -> Iterator[Case]:
    yield bad_input("no input at all", "", "intrarea s-a terminat inainte de primul numar")
    yield bad_input("input ends after one number", "3\n", "intrarea s-a terminat inainte de al doilea numar")
    yield bad_input("not a number", "abc\n", "primul numar nu este un numar intreg zecimal")
    yield bad_input("sign without digits", "3 -\n", "al doilea numar nu este un numar intreg zecimal")
    yield bad_input(
        "beyond the int range",
        "2147483648 1\n",
        "primul numar nu este intre -2147483648 si 2147483647",
    )
    yield bad_input(
        "far beyond the int range",
        "3 -99999999999999999999\n",
        "al doilea numar nu este intre -2147483648 si 2147483647",
    )


@table("maxpow-interactive", target="maxpow")
def maxpow_interactive() -> Iterator[Case]:
    # The prompt must be on the screen before the user types anything.
    typed: dict[str, Any] = {"shown_before_input": PROMPT}
    yield Case("answers once the line is typed", maxpow_answer(3, 4, 81), chunks=("3 4\n",), **typed)
    yield Case("numbers typed in pieces", maxpow_answer(12, 2, 144), chunks=("1", "2", "\n", "2\n"), **typed)
    yield Case(
        "negative exponent",
        maxpow_answer(-3, -7),
        chunks=("-3 -7\n",),
        status=1,
        **typed,
    )
    yield Case(
        "bad input",
        PROMPT,
        chunks=("3 x\n",),
        stderr="maxpow: al doilea numar nu este un numar intreg zecimal\n",
        status=2,
        **typed,
    )


@table("maxpow-posix", target="maxpow", system="posix")
def maxpow_posix() -> Iterator[Case]:
    yield Case(
        "reports output that cannot be written",
        stdin="3 4\n",
        stdout_to=ToFile("/dev/full"),
        stderr="maxpow: iesirea nu a putut fi scrisa\n",
        status=3,
    )
    yield Case(
        "reports bad input, then output that cannot be written",
        stdin="x\n",
        stdout_to=ToFile("/dev/full"),
        stderr="maxpow: primul numar nu este un numar intreg zecimal\n"
        "maxpow: iesirea nu a putut fi scrisa\n",
        status=3,
    )
    yield Case(
        "reports output that fails after the prompt",
        PROMPT,
        stdin="3 4\n",
        stdout_to=SizeLimit(len(PROMPT)),
        stderr="maxpow: iesirea nu a putut fi scrisa\n",
        status=3,
    )
    unreadable: tuple[tuple[str, dict[str, Any]], ...] = (
        ("a directory", {"stdin_file": "/"}),
        ("closed", {"stdin_closed": True}),
    )
    for name, where in unreadable:
        yield Case(
            f"reports input that cannot be read: {name}",
            PROMPT,
            stderr="maxpow: intrarea nu a putut fi citita\n",
            status=2,
            **where,
        )
    yield Case(
        "ended by SIGPIPE, as Unix tools are, on a closed pipe",
        stdin="3 4\n",
        stdout_to=ClosedPipe(),
        status=-signal.SIGPIPE,
    )
    yield Case(
        "reports a closed pipe when SIGPIPE is ignored",
        stdin="3 4\n",
        stdout_to=ClosedPipe(sigpipe_ignored=True),
        stderr="maxpow: iesirea nu a putut fi scrisa\n",
        status=3,
    )
    yield Case(
        "ended by SIGXFSZ, as Unix tools are, beyond the file-size limit",
        stdin="3 4\n",
        stdout_to=SizeLimit(0, kills=True),
        status=-signal.SIGXFSZ,
    )
    # On Linux a Ctrl-Z byte is a character like any other; on Windows it
    # ends the input (see maxpow_windows).
    yield bad_input("a Ctrl-Z byte is no digit", "3\x1a4\n", "al doilea numar nu este un numar intreg zecimal")


@table("maxpow-windows", target="maxpow", system="windows")
def maxpow_windows() -> Iterator[Case]:
    yield Case(
        "reports a closed pipe as output that cannot be written",
        stdin="3 4\n",
        stdout_to=ClosedPipe(),
        stderr="maxpow: iesirea nu a putut fi scrisa\n",
        status=3,
    )
    # Text mode: a Ctrl-Z byte ends the input, even from a pipe.
    yield bad_input("a Ctrl-Z byte ends the input", "3\x1a4\n", "intrarea s-a terminat inainte de al doilea numar")

