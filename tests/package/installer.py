# SPDX-License-Identifier: MIT
"""Makes the Windows installer with CPack, as the shipped version (twice,
the second in another time zone and umask, which must give the same bytes)
and as a newer one, and goes through what a user does with them under
Wine: install, run the programs from Program Files, install another build
of the same version, upgrade, try to go back, remove.

    python3 -m tests.package.installer --build DIR --version VERSION --msi-version X.Y.Z [--cpack CPACK] [--msiinfo MSIINFO] -- WINE

VERSION is the artifacts' version, X.Y.Z the installer's three numbers
(cmake/version.cmake).

WINEPREFIX names the Wine prefix to install into.
"""

from __future__ import annotations

import argparse
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from tests.e2e.cases import TABLES
from tests.e2e.harness import check

NAME = "bitdemo-maxpow"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
TABLES_TO_RUN = {"bitdemo": "bitdemo", "maxpow": "maxpow-dialogue"}
INSTALLED = ("README.md", "LICENSE.txt", "bin/bitdemo.exe", "bin/maxpow.exe")


class Installer:
    def __init__(self, wine: list[str], build: Path, cpack: str, msiinfo: str, scratch: Path):
        self.wine, self.build, self.cpack, self.msiinfo, self.scratch = wine, build, cpack, msiinfo, scratch

    def make(self, version: tuple[str, str], build: str = "", elsewhere: bool = False) -> str:
        """The .msi of this version (the artifacts', the installer's), as a
        name in the scratch folder; elsewhere, in another time zone and with
        another umask."""
        out = self.scratch / f"{version[0]}{build}"
        environment, umask = dict(os.environ), -1
        if elsewhere:
            # A zone of its own that needs no time zone database.
            environment["TZ"] = "XST-13:45"
            umask = 0o022 if current_umask() == 0o002 else 0o002
        subprocess.run(
            [self.cpack, "--config", str(self.build / "CPackConfig.cmake"), "-G", "External",
             "-B", str(out), "-D", f"CPACK_PACKAGE_VERSION={version[0]}",
             "-D", f"CPACK_WIXL_PRODUCT_VERSION={version[1]}"],
            check=True,
            stdout=subprocess.DEVNULL,
            env=environment,
            umask=umask,
        )
        (msi,) = out.glob("*.msi")
        # msiexec would take a Unix path for a switch: give it one relative
        # to the folder it runs in.
        return str(msi.relative_to(self.scratch))

    def package_code(self, msi: str) -> str:
        """The code by which Windows tells one package from another."""
        summary = subprocess.run(
            [self.msiinfo, "suminfo", msi], cwd=self.scratch, capture_output=True, text=True, check=True
        ).stdout
        found = re.search(r"^Revision number \(UUID\): (\S+)$", summary, re.MULTILINE)
        return found.group(1) if found else ""

    def msiexec(self, *arguments: str) -> int:
        return subprocess.run(
            self.wine + ["msiexec", *arguments, "/qn"], cwd=self.scratch, stdin=subprocess.DEVNULL
        ).returncode

    def registered(self) -> dict[str, str]:
        """The product codes under which Windows lists the project as
        installed, each with its version."""
        listing = subprocess.run(
            self.wine + ["reg", "query", UNINSTALL_KEY, "/s"],
            capture_output=True, text=True, errors="replace", check=True,
        ).stdout
        products = {}
        for entry in re.split(r"\r?\n(?=HKEY_)", listing.strip()):
            key, *lines = entry.splitlines() or [""]
            fields = (line.split(maxsplit=2) for line in lines)  # name, type, value
            values = {f[0]: f[2] for f in fields if len(f) == 3}
            if values.get("DisplayName") == NAME:
                products[key.split("\\")[-1]] = values.get("DisplayVersion", "")
        return products


def current_umask() -> int:
    umask = os.umask(0o022)
    os.umask(umask)
    return umask


def newer(msi_version: str) -> tuple[str, str]:
    """The next major release, which is newer than any snapshot too."""
    major = int(msi_version.split(".")[0]) + 1
    return f"{major}.0.0", f"{major}.0.0"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--msiinfo", default="msiinfo")
    parser.add_argument("--version", required=True, help="the artifacts' version")
    parser.add_argument("--msi-version", required=True, help="the installer's version")
    parser.add_argument("wine", nargs="+")
    options = parser.parse_args()
    folder = Path(os.environ["WINEPREFIX"], "drive_c", "Program Files", NAME)

    faults = []

    def expect(condition: bool, fault: str) -> None:
        if not condition:
            faults.append(fault)

    with tempfile.TemporaryDirectory() as scratch:
        installer = Installer(options.wine, options.build, options.cpack, options.msiinfo, Path(scratch))
        # What an earlier run that failed half-way may have left.
        for product in installer.registered():
            installer.msiexec("/x", product)

        # Windows lists a product by the installer's version.
        shipped, later = (options.version, options.msi_version), newer(options.msi_version)
        shipped_msi, later_msi = installer.make(shipped), installer.make(later)
        # Made seconds later, in another zone: the same bytes.
        rebuilt_msi = installer.make(shipped, "-rebuilt", elsewhere=True)
        expect(Path(scratch, shipped_msi).read_bytes() == Path(scratch, rebuilt_msi).read_bytes(),
               f"two builds of {shipped[0]}'s .msi differ")
        # Windows takes two packages with one code for the same package;
        # Wine does not check, so the codes are compared here.
        codes = [installer.package_code(msi) for msi in (shipped_msi, later_msi)]
        expect(all(codes) and codes[0] != codes[1], f"package codes of {shipped[0]} and {later[0]}: {codes}")
        try:
            expect(installer.msiexec("/i", shipped_msi) == 0, f"msiexec /i of {shipped[0]} failed")
            for name in INSTALLED:
                expect((folder / name).is_file(), f"no Program Files\\{NAME}\\{name} after installing")
            expect(list(installer.registered().values()) == [shipped[1]],
                   f"installed, Windows lists {installer.registered()}, not {shipped[1]} alone")
            for program, table in TABLES_TO_RUN.items():
                path = folder / "bin" / f"{program}.exe"
                for case in TABLES[table]() if path.is_file() else ():
                    for fault in check(options.wine + [str(path)], case, "crlf"):
                        faults.append(f"{program} in Program Files, {case.name}: {fault}")

            # Another build of the same version: at most one of them installed.
            installer.msiexec("/i", rebuilt_msi)
            expect(list(installer.registered().values()) == [shipped[1]],
                   f"after a rebuild of {shipped[0]}, Windows lists {installer.registered()}")

            expect(installer.msiexec("/i", later_msi) == 0, f"msiexec /i of {later[0]} failed")
            expect(list(installer.registered().values()) == [later[1]],
                   f"after the upgrade Windows lists {installer.registered()}, not {later[1]} alone")
            expect(all((folder / name).is_file() for name in INSTALLED), "files missing after the upgrade")

            expect(installer.msiexec("/i", shipped_msi) != 0, f"{shipped[0]} installed over {later[0]}")
            expect(list(installer.registered().values()) == [later[1]],
                   f"after going back Windows lists {installer.registered()}, not {later[1]} alone")

            expect(installer.msiexec("/x", later_msi) == 0, "msiexec /x failed")
            expect(not folder.exists(), f"Program Files\\{NAME} is still there after msiexec /x")
            expect(not installer.registered(), f"removed, Windows still lists {installer.registered()}")
        finally:
            for product in installer.registered():
                installer.msiexec("/x", product)

    for fault in faults:
        print(f"FAIL {fault}")
    print("installed, ran, upgraded and removed" if not faults else f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
