# SPDX-License-Identifier: MIT
"""Whole-process cost of the release programs, in instructions counted by
valgrind's callgrind (the same count on every run), beside a minimal C
program that writes the same lines with puts: dynamically linked as the
platform does by default, and statically linked as the floor.

    python3 -m assurance.bench.whole_process [BUILD_DIR] [--markdown]    (default: build/release)

With --markdown the figures come as the rows of assurance/bench/README.md's table.

Every program is counted in the same minimal environment, which the C
library's start-up scans (assurance/bench/callgrind.py); the counts still depend a
little on the machine: compare figures from one run only.
"""

from __future__ import annotations

import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from assurance.bench.callgrind import instructions
from registry.programs import BITDEMO_LINES, PROMPT, maxpow_lines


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
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build/release", type=Path)
    parser.add_argument("--markdown", action="store_true", help="rows of assurance/bench/README.md's table")
    options = parser.parse_args()
    build = options.build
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
        if not options.markdown:
            print(f"{'program':<8} {'input':<13} {'instructions':>12} {'C dynamic':>10} {'ratio':>6}"
                  f" {'C static':>9} {'ratio':>6} {'peak KiB':>9} {'C dyn. KiB':>10} {'C st. KiB':>9}")
        counts = {}
        for name, text in rows:
            program, stdin = build / name, f"{text}\n".encode() if text else b""
            ours = instructions([str(program)], stdin)
            (dynamic, dynamic_kib), (static, static_kib) = references[name]
            counts[(name, text)] = ours
            peak = peak_kib(program, stdin)
            if options.markdown:
                cells = [f"`{name}`", f"`{text}`" if text else "", f"{ours:,}", f"{dynamic:,}",
                         f"{ours / dynamic:.2f}", f"{static:,}", f"{ours / static:.2f}", f"{peak:,} KiB",
                         f"{dynamic_kib:,} / {static_kib:,} KiB"]
                print(" ".join(["|"] + [f"{cell} |" if cell else "|" for cell in cells]))
                continue
            print(f"{name:<8} {text or '-':<13} {ours:>12,} {dynamic:>10,} {ours / dynamic:>6.2f}"
                  f" {static:>9,} {ours / static:>6.2f}"
                  f" {peak:>9,} {dynamic_kib:>10,} {static_kib:>9,}")
        if not options.markdown:
            ratio = counts[("maxpow", "3 2147483647")] / counts[("maxpow", "3 4")]
            print(f"\nmaxpow on the input '3 2147483647' costs {ratio:.4f} times the input '3 4'")
    return 0


if __name__ == "__main__":
    sys.exit(main())
