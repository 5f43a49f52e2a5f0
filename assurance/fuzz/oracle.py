# SPDX-License-Identifier: MIT
"""Replays inputs through maxpow and compares its console with a model.

    python3 -m assurance.fuzz.oracle PROGRAM DIR...

Every regular file of each DIR is one standard input. The model reads the
two numbers with its own code and predicts the exact stdout, the shape of
stderr and the exit status; any difference is printed and makes the exit
status 1.
"""

from __future__ import annotations

import os
import signal
import subprocess
import sys
from pathlib import Path

from registry.programs import INT_MAX, INT_MIN, PROMPT, maxpow_answer

WHITE_SPACE = b" \t\n\v\f\r"
DIGITS = b"0123456789"
# Generous, as a sanitizer build on a busy machine starts slowly.
TIMEOUT_SECONDS = 10.0
# Sanitizer reports must end the run, as a crash, and not look like output.
SANITIZER_ENV = {
    "ASAN_OPTIONS": "abort_on_error=1:symbolize=0:detect_leaks=1",
    "UBSAN_OPTIONS": "halt_on_error=1:abort_on_error=1",
}


def read_number(data: bytes, pos: int) -> tuple[int | None, int]:
    """Reads one number as "%d" does; returns (None, pos) when none is there
    or it does not fit in an int."""
    while pos < len(data) and data[pos] in WHITE_SPACE:
        pos += 1
    start = pos
    if pos < len(data) and data[pos] in b"+-":
        pos += 1
    digits_start = pos
    while pos < len(data) and data[pos] in DIGITS:
        pos += 1
    if pos == digits_start:
        return None, pos
    # Leading zeros add nothing; beyond ten digits no number fits an int.
    significant = data[digits_start:pos].lstrip(b"0") or b"0"
    if len(significant) > 10:
        return None, pos
    magnitude = int(significant)
    value = -magnitude if data[start:digits_start] == b"-" else magnitude
    if not INT_MIN <= value <= INT_MAX:
        return None, pos
    return value, pos


def expected(data: bytes) -> tuple[int, bytes]:
    """Exit status and stdout the program must give for this input."""
    x, pos = read_number(data, 0)
    if x is None:
        return 2, PROMPT.encode()
    y, _ = read_number(data, pos)
    if y is None:
        return 2, PROMPT.encode()
    return (1 if y < 0 else 0), maxpow_answer(x, y).encode()


def problems(program: str, data: bytes) -> list[str]:
    """Differences between the program's console and the model's."""
    want_status, want_out = expected(data)
    try:
        run = subprocess.run(
            [program],
            input=data,
            capture_output=True,
            timeout=TIMEOUT_SECONDS,
            env={**os.environ, **SANITIZER_ENV},
            check=False,
        )
    except subprocess.TimeoutExpired:
        return [f"no exit within {TIMEOUT_SECONDS} s"]

    found = []
    if run.returncode < 0:
        name = signal.strsignal(-run.returncode) or "a signal"
        found.append(f"killed by {name}, expected exit status {want_status}")
    elif run.returncode != want_status:
        found.append(f"exit status {run.returncode}, expected {want_status}")
    if run.stdout != want_out:
        found.append(f"stdout {run.stdout!r}, expected {want_out!r}")
    if want_status == 2:
        # The message wording is free, but it must be one line of maxpow's.
        one_line = run.stderr.endswith(b"\n") and run.stderr.count(b"\n") == 1
        if not (one_line and run.stderr.startswith(b"maxpow: ")):
            found.append(f"stderr {run.stderr!r}, expected one line starting 'maxpow: '")
    elif run.stderr:
        found.append(f"stderr {run.stderr!r}, expected nothing")
    return found


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, folders = sys.argv[1], sys.argv[2:]
    missing = [d for d in folders if not Path(d).is_dir()]
    if missing:
        print(f"oracle: no folder {', '.join(missing)}", file=sys.stderr)
        return 2
    inputs = sorted(f for d in folders for f in Path(d).iterdir() if f.is_file())
    mismatches = 0
    for path in inputs:
        data = path.read_bytes()
        found = problems(program, data)
        if found:
            mismatches += 1
            print(f"MISMATCH {path}\n  input {data!r}")
            for line in found:
                print(f"  {line}")
    print(f"oracle: {len(inputs)} inputs replayed, {mismatches} mismatches")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
