#!/usr/bin/env python3
"""Runs a program through its console for each case of a table and checks
the exact bytes it writes and its exit status.

    harness.py --table NAME [--line-end lf|crlf] -- [EMULATOR...] PROGRAM

With --line-end crlf every "\\n" of the expected output must come out as
"\\r\\n", as a Windows console program in text mode writes it.
"""

from __future__ import annotations

import argparse
import os
import subprocess
import sys
import time

from cases import TABLES, Case

TIMEOUT_SECONDS = 60.0
# Pause between the chunks of an interactive case, so that each arrives in
# a read of its own.
CHUNK_PAUSE_SECONDS = 0.2


def expected_bytes(text: str, line_end: str) -> bytes:
    data = text.encode("latin-1")
    return data.replace(b"\n", b"\r\n") if line_end == "crlf" else data


def run_closed(command: list[str], case: Case) -> tuple[int, bytes, bytes]:
    """Gives the whole input, then end of input."""
    # os.open, as the input may be a directory, to make reading fail.
    stdin = os.open(case.stdin_file, os.O_RDONLY) if case.stdin_file else None
    stdout = os.open(case.stdout_file, os.O_WRONLY) if case.stdout_file else None
    try:
        result = subprocess.run(
            command,
            input=None if stdin is not None else case.input_bytes(),
            stdin=stdin,
            stdout=subprocess.PIPE if stdout is None else stdout,
            stderr=subprocess.PIPE,
            timeout=TIMEOUT_SECONDS,
            check=False,
        )
    finally:
        for descriptor in (stdin, stdout):
            if descriptor is not None:
                os.close(descriptor)
    return result.returncode, result.stdout or b"", result.stderr


def run_open(command: list[str], case: Case) -> tuple[int, bytes, bytes]:
    """Types the input chunk by chunk and never ends it: the program must
    answer and exit while its standard input is still open."""
    with subprocess.Popen(
        command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE
    ) as process:
        assert process.stdin and process.stdout and process.stderr
        try:
            for chunk in case.chunks:
                process.stdin.write(chunk.encode("latin-1"))
                process.stdin.flush()
                time.sleep(CHUNK_PAUSE_SECONDS)
            status = process.wait(timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            return -1, process.stdout.read(), b"still waiting for input that was already given\n"
        except BrokenPipeError:
            status = process.wait(timeout=TIMEOUT_SECONDS)
        out, err = process.stdout.read(), process.stderr.read()
        try:
            process.stdin.close()
        except BrokenPipeError:
            pass
    return status, out, err


def check(command: list[str], case: Case, line_end: str) -> list[str]:
    runner = run_open if case.keep_stdin_open else run_closed
    status, out, err = runner(command + list(case.args), case)
    faults = []
    if status != case.status:
        faults.append(f"exit status {status}, expected {case.status}")
    if case.stdout_file is None and out != expected_bytes(case.stdout, line_end):
        faults.append(f"stdout {out!r}\n      expected {expected_bytes(case.stdout, line_end)!r}")
    if err != expected_bytes(case.stderr, line_end):
        faults.append(f"stderr {err!r}\n      expected {expected_bytes(case.stderr, line_end)!r}")
    return faults


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", required=True, choices=sorted(TABLES))
    parser.add_argument("--line-end", choices=("lf", "crlf"), default="lf")
    parser.add_argument("command", nargs="+", help="the program, after its emulator if any")
    options = parser.parse_args()

    passed = failed = 0
    for case in TABLES[options.table]():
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
    sys.stdout.reconfigure(line_buffering=True)
    os.environ.setdefault("WINEDEBUG", "-all")
    sys.exit(main())
