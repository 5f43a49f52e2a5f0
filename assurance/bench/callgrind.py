# SPDX-License-Identifier: MIT
"""Counts the instructions of one run of a program under valgrind's
callgrind: the same count on every run, unlike a time. Shared by the
instruction guard (assurance/bench/instructions.py) and the whole-process table
(assurance/bench/whole_process.py)."""

from __future__ import annotations

import re
import subprocess
import sys
import tempfile
from pathlib import Path

# The C library's start-up reads the environment: keep it the same.
ENVIRONMENT = {"LC_ALL": "C"}


def instructions(command: list[str], stdin: bytes = b"", valgrind: str = "valgrind") -> int:
    """Instructions of one run of command, its standard input given."""
    with tempfile.TemporaryDirectory() as scratch:
        out_file = Path(scratch, "callgrind.out")
        input_file = Path(scratch, "input")
        # A file, not a pipe: a pipe's reads would end where the writer's
        # writes happen to, and the count would change from run to run.
        input_file.write_bytes(stdin)
        with input_file.open("rb") as source:
            subprocess.run(
                [valgrind, "--tool=callgrind", f"--callgrind-out-file={out_file}", *command],
                stdin=source,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
                env=ENVIRONMENT,
                check=True,
            )
        match = re.search(r"^totals: (\d+)", out_file.read_text(), re.MULTILINE)
    if not match:
        sys.exit(f"callgrind gave no count for {' '.join(command)}")
    return int(match.group(1))
