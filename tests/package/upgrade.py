# SPDX-License-Identifier: MIT
"""Upgrades an installed release's .msi to a newer one under Wine, as a
user does: install old.msi, then new.msi, which must replace it (one
product listed, with the new version, its programs running from Program
Files); old.msi must then refuse to go back; new.msi removes it all.

    python3 -m tests.package.upgrade --old VERSION --new VERSION --folder DIR [--msiinfo MSIINFO] -- WINE

DIR holds old.msi and new.msi; WINEPREFIX names the Wine prefix. Run by
.ci/upgrades, which builds the old one from the commit of its release.
"""

from __future__ import annotations

import argparse
import os
import re
import subprocess
import sys
from pathlib import Path

from tests.e2e.cases import TABLES
from tests.e2e.harness import check
from tests.package.installer import NAME, Installer


def product_version(msiinfo: str, msi: Path) -> str:
    """The version Windows lists the product by: the Property table's."""
    table = subprocess.run([msiinfo, "export", str(msi), "Property"], capture_output=True, text=True,
                           check=True).stdout
    found = re.search(r"^ProductVersion\t(\S+)", table, re.MULTILINE)
    return found.group(1) if found else ""


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--old", required=True, help="the release installed first")
    parser.add_argument("--new", required=True, help="the version that replaces it")
    parser.add_argument("--folder", type=Path, required=True)
    parser.add_argument("--msiinfo", default="msiinfo")
    parser.add_argument("wine", nargs="+")
    options = parser.parse_args()
    installed = Path(os.environ["WINEPREFIX"], "drive_c", "Program Files", NAME)
    installer = Installer(options.wine, Path(), "", options.msiinfo, options.folder)
    old, new = (product_version(options.msiinfo, options.folder / f"{which}.msi") for which in ("old", "new"))
    print(f"{options.old}: ProductVersion {old}; {options.new}: ProductVersion {new}")

    faults = []

    def expect(condition: bool, fault: str) -> None:
        if not condition:
            faults.append(fault)

    try:
        expect(installer.msiexec("/i", "old.msi") == 0, f"msiexec /i of {options.old} failed")
        expect(list(installer.registered().values()) == [old],
               f"{options.old} installed, Windows lists {installer.registered()}")
        expect(installer.msiexec("/i", "new.msi") == 0, f"msiexec /i of {options.new} over {options.old} failed")
        expect(list(installer.registered().values()) == [new],
               f"after the upgrade Windows lists {installer.registered()}, not {new} alone")
        program = installed / "bin" / "bitdemo.exe"
        expect(program.is_file(), f"no {program} after the upgrade")
        for case in TABLES["bitdemo"]() if program.is_file() else ():
            for fault in check(options.wine + [str(program)], case, "crlf"):
                faults.append(f"bitdemo after the upgrade, {case.name}: {fault}")
        expect(installer.msiexec("/i", "old.msi") != 0, f"{options.old} installed over {options.new}")
        expect(list(installer.registered().values()) == [new],
               f"after going back Windows lists {installer.registered()}, not {new} alone")
        expect(installer.msiexec("/x", "new.msi") == 0, "msiexec /x failed")
        expect(not installed.exists(), f"Program Files\\{NAME} is still there after msiexec /x")
    finally:
        for product in installer.registered():
            installer.msiexec("/x", product)

    for fault in faults:
        print(f"FAIL {fault}")
    print(f"{options.old} upgraded to {options.new}" if not faults else f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
