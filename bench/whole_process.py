# SPDX-License-Identifier: MIT
"""Whole-process cost of the release programs, in instructions counted by
valgrind's callgrind (the same count on every run), beside a minimal C
program that writes the same lines with puts: dynamically linked as the
platform does by default, and statically linked as the floor.

    python3 -m bench.whole_process [BUILD_DIR]     (default: build/release)

Every program is counted in the same minimal environment, which the C
library's start-up scans (bench/callgrind.py); the counts still depend a
little on the machine: compare figures from one run only.
"""

from __future__ import annotations

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from bench.callgrind import instructions
from tests.support.programs import BITDEMO_LINES, PROMPT, maxpow_lines


def reference_source(prompt: str, lines: list[str]) -> str:
    body = "".join(f'    puts("{line}");\n' for line in lines)
    prefix = f'    fputs("{prompt}", stdout);\n' if prompt else ""
    return f"#include <stdio.h>\nint main(void)\n{{\n{prefix}{body}    return 0;\n}}\n"


def build_reference(folder: Path, name: str, source: str, static: bool) -> Path:
    c_file = folder / f"{name}.c"
    c_file.write_text(source)
    program = folder / (name + ("-static" if static else ""))
    command = ["cc", "-O2", str(c_file), "-o", str(program)] + (["-static"] if static else [])
    subprocess.run(command, check=True)
    return program


def peak_kib(program: Path, stdin: bytes | Path) -> int:
    """Peak resident memory of one run, its input given as bytes or as a
    file. GNU time forks from a small process, so the figure is not inflated
    by the pages of this Python process."""
    command = ["/usr/bin/time", "-f", "%M", str(program)]
    if isinstance(stdin, Path):
        with stdin.open("rb") as source:
            result = subprocess.run(
                command, stdin=source, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True
            )
    else:
        result = subprocess.run(
            command, input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True
        )
    return int(result.stderr.split()[-1])


def main() -> int:
    build = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    for tool in ("valgrind", "cc", "/usr/bin/time"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed (Debian packages valgrind, gcc, time)")

    with tempfile.TemporaryDirectory() as folder:
        scratch = Path(folder)
        sources = {
            "bitdemo": reference_source("", list(BITDEMO_LINES)),
            "maxpow": reference_source(PROMPT, maxpow_lines(3, 4)),
        }
        # Each reference is built and measured once: (instructions, peak KiB),
        # dynamic then static.
        references = {}
        for name, source in sources.items():
            references[name] = [
                (instructions([str(c_program)]), peak_kib(c_program, b""))
                for c_program in (
                    build_reference(scratch, name, source, static=False),
                    build_reference(scratch, name, source, static=True),
                )
            ]
        rows = [("bitdemo", ""), ("maxpow", "3 4"), ("maxpow", "3 2147483647")]
        print(f"{'program':<8} {'input':<13} {'instructions':>12} {'C dynamic':>10} {'ratio':>6}"
              f" {'C static':>9} {'ratio':>6} {'peak KiB':>9} {'C dyn. KiB':>10} {'C st. KiB':>9}")
        counts = {}
        for name, text in rows:
            program, stdin = build / name, f"{text}\n".encode() if text else b""
            ours = instructions([str(program)], stdin)
            (dynamic, dynamic_kib), (static, static_kib) = references[name]
            counts[(name, text)] = ours
            print(f"{name:<8} {text or '-':<13} {ours:>12,} {dynamic:>10,} {ours / dynamic:>6.2f}"
                  f" {static:>9,} {ours / static:>6.2f}"
                  f" {peak_kib(program, stdin):>9,} {dynamic_kib:>10,} {static_kib:>9,}")
        ratio = counts[("maxpow", "3 2147483647")] / counts[("maxpow", "3 4")]
        print(f"\nmaxpow on the input '3 2147483647' costs {ratio:.4f} times the input '3 4'")
    return 0


if __name__ == "__main__":
    sys.exit(main())
