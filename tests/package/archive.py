# SPDX-License-Identifier: MIT
"""Packs the build with CPack into a scratch folder, unpacks the archive
elsewhere and runs the programs from there, so that the archive is shown
to work on its own, with nothing from the build tree. The folder CPack
wrote into must hold what its SHA256SUMS lists, with those sums, and
nothing else: it is published whole.

    python3 -m tests.package.archive --build DIR --readme-at PATH [--holds PATH...] [--cpack CPACK]
                                     [--exe-suffix .exe] [--line-end lf|crlf] [-- EMULATOR...]
"""

from __future__ import annotations

import argparse
import hashlib
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

from tests.e2e.cases import TABLES
from tests.e2e.harness import check

TABLES_TO_RUN = {"bitdemo": "bitdemo", "maxpow": "maxpow-dialogue"}


def unpack(archive: Path, into: Path) -> Path:
    if archive.name.endswith(".zip"):
        with zipfile.ZipFile(archive) as z:
            z.extractall(into)
    else:
        with tarfile.open(archive) as t:
            # The "data" filter refuses links and paths out of the folder;
            # Pythons older than 3.12 may lack it.
            if hasattr(tarfile, "data_filter"):
                # mypy 1.0's typeshed predates the argument.
                t.extractall(into, filter="data")  # type: ignore[call-arg]
            else:
                t.extractall(into)
    (top,) = into.iterdir()  # the archive holds one top-level folder
    return top


def unlisted(folder: Path) -> list[str]:
    """What makes the folder differ from its SHA256SUMS: an entry it does not
    list (a folder among them), a file listed but missing, a wrong sum."""
    sums = folder / "SHA256SUMS"
    if not sums.is_file():
        return ["no SHA256SUMS"]
    listed = {}
    for line in sums.read_text().splitlines():
        digest, _, name = line.partition("  ")
        listed[name] = digest
    faults = [f"{p.name} is not in SHA256SUMS" for p in sorted(folder.iterdir())
              if p.name not in listed and p != sums]
    for name, digest in sorted(listed.items()):
        path = folder / name
        if not path.is_file():
            faults.append(f"SHA256SUMS lists {name}, which is not there")
        elif hashlib.sha256(path.read_bytes()).hexdigest() != digest:
            faults.append(f"SHA256SUMS has a wrong sum for {name}")
    return faults


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--readme-at", required=True, help="where the README must be, in the folder")
    parser.add_argument("--holds", nargs="+", default=[], help="other files the folder must hold")
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--exe-suffix", default="")
    parser.add_argument("--line-end", choices=("lf", "crlf"), default="lf")
    parser.add_argument("emulator", nargs="*")
    options = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        packed, unpacked = Path(scratch, "packed"), Path(scratch, "unpacked")
        unpacked.mkdir()
        subprocess.run(
            # The archive alone: the source release is the release workflow's.
            # Staged here, not in the build, where another test may stage.
            [options.cpack, "--config", str(options.build / "CPackConfig.cmake"), "-B", str(packed)]
            + ["-D", "CPACK_BITMAX_SOURCE_RELEASE=OFF", "-D", f"CPACK_BITMAX_STAGING={scratch}/staging"],
            check=True,
            stdout=subprocess.DEVNULL,
        )
        archives = [p for p in packed.iterdir() if p.name.endswith((".zip", ".tar.gz"))]
        if len(archives) != 1:
            print(f"FAIL expected one archive, found {[p.name for p in archives]}")
            return 1
        top = unpack(archives[0], unpacked)
        print(f"unpacked {archives[0].name}")

        faults: list[str] = []
        faults += unlisted(packed)
        name = archives[0].name.removesuffix(".zip").removesuffix(".tar.gz")
        if top.name != name:
            faults.append(f"the archive unpacks into {top.name}/, not {name}/")
        for path in [options.readme_at, *options.holds]:
            if not (top / path).is_file():
                faults.append(f"no {path} in the archive")
        for program, table in TABLES_TO_RUN.items():
            path = top / "bin" / (program + options.exe_suffix)
            if not path.is_file():
                faults.append(f"no bin/{path.name} in the archive")
                continue
            for case in TABLES[table]():
                for fault in check(options.emulator + [str(path)], case, options.line_end):
                    faults.append(f"{program}, {case.name}: {fault}")
    for fault in faults:
        print(f"FAIL {fault}")
    print(f"{0 if faults else 1} passed, {1 if faults else 0} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
