# SPDX-License-Identifier: MIT
"""Runs a program through its console for each case of a table and checks
the exact bytes it writes and its exit status.

    python3 -m tests.e2e.harness --table NAME [--line-end lf|crlf] -- [EMULATOR...] PROGRAM
    python3 -m tests.e2e.harness --tables-of TARGET posix|windows

run from the top of the source tree, as every script that shares a module.
NAME is a table marked @table("NAME") in a family's cases.py
(tests/e2e/cases.py says more).

With --line-end crlf every "\\n" of the expected output must come out as
"\\r\\n", as a Windows console program in text mode writes it.
"""

from __future__ import annotations

import argparse
import io
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from typing import cast

from tests.e2e.cases import Captured, Case, ClosedPipe, HungUpTerminal, SizeLimit, ToFile, all_tables, tables_of
from tests.support.console import TIMEOUT_SECONDS, Console

# Pause between the chunks of an interactive case, so that each arrives in
# a read of its own.
CHUNK_PAUSE_SECONDS = 0.2


def expected_bytes(text: str, line_end: str) -> bytes:
    data = text.encode("latin-1")
    return data.replace(b"\n", b"\r\n") if line_end == "crlf" else data


@dataclass
class Outcome:
    status: int
    out: bytes
    err: bytes
    faults: list[str] = field(default_factory=list)


def run_closed(command: list[str], case: Case) -> Outcome:
    """Gives the whole input, then end of input."""
    # os.open, as the input may be a directory, to make reading fail.
    stdin = os.open(case.stdin_file, os.O_RDONLY) if case.stdin_file else None
    stdout = None
    limited = None
    where = case.stdout_to
    if isinstance(where, ToFile):
        stdout = os.open(where.path, os.O_WRONLY)
    elif isinstance(where, ClosedPipe):
        reader, stdout = os.pipe()
        os.close(reader)
    elif isinstance(where, HungUpTerminal):
        other_end, stdout = os.openpty()
        os.close(other_end)
    elif isinstance(where, SizeLimit):
        limited = tempfile.TemporaryFile()
        stdout = os.dup(limited.fileno())

    def prepare_child() -> None:
        if case.stdin_closed:
            os.close(0)
        if isinstance(where, ClosedPipe) and where.sigpipe_ignored:
            signal.signal(signal.SIGPIPE, signal.SIG_IGN)
        if isinstance(where, SizeLimit):
            if not where.kills:
                # Writes past the limit fail with EFBIG instead of killing.
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (where.size, where.size))

    try:
        result = subprocess.run(
            command,
            input=None if stdin is not None or case.stdin_closed else case.input_bytes(),
            stdin=stdin,
            stdout=subprocess.PIPE if stdout is None else stdout,
            stderr=subprocess.PIPE,
            timeout=TIMEOUT_SECONDS,
            check=False,
            preexec_fn=prepare_child,
        )
    finally:
        for descriptor in (stdin, stdout):
            if descriptor is not None:
                os.close(descriptor)
    out = result.stdout or b""
    if limited:
        limited.seek(0)
        out = limited.read()
        limited.close()
    return Outcome(result.returncode, out, result.stderr)


def run_open(command: list[str], case: Case, line_end: str) -> Outcome:
    """Waits for what must be shown before any input, then types the input
    chunk by chunk and never ends it: the program must answer and exit while
    its standard input is still open."""
    faults = []
    with Console(command) as console:
        shown_first = expected_bytes(case.shown_before_input, line_end)
        if not console.wait_for(lambda: console.out.startswith(shown_first)):
            faults.append(f"before any input, stdout showed {bytes(console.out)!r}, expected {shown_first!r}")
        for chunk in case.chunks if not faults else ():
            console.type(chunk.encode("latin-1"))
            time.sleep(CHUNK_PAUSE_SECONDS)
        status = console.end(kill=bool(faults))
        if console.timed_out and not faults:
            faults.append("still waiting for input that was already given")
    return Outcome(status, bytes(console.out), bytes(console.err), faults)


# qemu-user's own line when the program it runs dies by a signal that dumps
# core (SIGABRT): the emulator's, not the program's, output.
EMULATOR_REPORT = re.compile(rb"^qemu: uncaught target signal \d+ \([^)\n]*\) - [a-z ]+\n", re.MULTILINE)


def check(command: list[str], case: Case, line_end: str) -> list[str]:
    command = command + list(case.args)
    run = run_open(command, case, line_end) if case.keep_stdin_open else run_closed(command, case)
    faults = run.faults
    if run.status != case.status:
        faults.append(f"exit status {run.status}, expected {case.status}")
    want_out = expected_bytes(case.stdout, line_end)
    # Only what the harness can read back is checked.
    checked = isinstance(case.stdout_to, (Captured, SizeLimit))
    if checked and run.out != want_out:
        faults.append(f"stdout {run.out!r}\n      expected {want_out!r}")
    want_err = expected_bytes(case.stderr, line_end)
    err = EMULATOR_REPORT.sub(b"", run.err)
    if err != want_err:
        faults.append(f"stderr {err!r}\n      expected {want_err!r}")
    return faults


def main() -> int:
    tables = all_tables()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    if sys.argv[1:2] == ["--tables-of"]:
        # --tables-of TARGET posix|windows: the names of its tables, one a line.
        lister = argparse.ArgumentParser(prog="harness --tables-of")
        lister.add_argument("target")
        lister.add_argument("system", choices=("posix", "windows"))
        listed = lister.parse_args(sys.argv[2:])
        print("\n".join(tables_of(listed.target, listed.system)))
        return 0
    parser.add_argument("--table", required=True, choices=sorted(tables))
    parser.add_argument("--line-end", choices=("lf", "crlf"), default="lf")
    parser.add_argument("command", nargs="+", help="the program, after its emulator if any")
    options = parser.parse_args()

    passed = failed = 0
    for case in tables[options.table]():
        faults = check(options.command, case, options.line_end)
        if faults:
            failed += 1
            print(f"FAIL {case.name}")
            for fault in faults:
                print(f"    {fault}")
        else:
            passed += 1
            print(f"ok   {case.name}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    cast(io.TextIOWrapper, sys.stdout).reconfigure(line_buffering=True)
    os.environ.setdefault("WINEDEBUG", "-all")
    sys.exit(main())
