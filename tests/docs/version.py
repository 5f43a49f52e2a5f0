# SPDX-License-Identifier: MIT
"""Fails when a document names another version than the project's, or the
artifacts would carry a version that says the wrong thing.

    python3 tests/docs/version.py VERSION [--artifacts VERSION --msi X.Y.Z]

run from the top of the source tree, with VERSION that of project() in
CMakeLists.txt, the one place the version is set, and the versions a build
gives its artifacts and its Windows installer (cmake/version.cmake). The
documents hold it as text, and must agree with it:

- CHANGELOG.md: its newest release, "## VERSION - YYYY-MM-DD" (above it
  only "## Unreleased");
- packaging/changelog.in, the packages' changelog: an entry for each
  release of CHANGELOG.md, newest first, with the same version and date;
- README.md, HACKING.md and packaging/README.md: every file name of an
  archive or package (bitdemo-maxpow_VERSION_amd64.deb, ...) is one that
  the newest release has, as the package presets of its commit make them
  (those of the tree where git cannot tell), and the major version that
  their find_package calls ask for;
- the manual pages' .Dd: the day (UTC) of the last commit that changed the
  page, where git can tell, and never before the newest release;
- the artifacts' version: VERSION when the "Unreleased" section of
  CHANGELOG.md holds no entry, else a snapshot VERSION+...; to dpkg and
  rpm (each where installed) it sorts after the newest release and before
  the next patch, minor and major ones, and the releases newest first; the
  installer's three numbers sort as well, a release X.Y.Z being
  X.Y.(1000 Z).
"""

from __future__ import annotations

import argparse
import datetime
import email.utils
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

RELEASE = re.compile(r"## (\d+\.\d+\.\d+) - (\d{4}-\d{2}-\d{2})")
PACKAGE_ENTRY = re.compile(r"bitdemo-maxpow \(([^)]*)\) unstable; urgency=\w+")
PACKAGE_TRAILER = re.compile(r" -- @BITMAX_PACKAGE_MAINTAINER@  (.*)")
FILE_NAME = re.compile(r"(?:lib)?bitdemo-maxpow(?:-dev)?[-_](\d+(?:\.\d+)+)[\w.+~-]*")
CROSS_ROW = re.compile(r'^\s*"(\S+) (\S+) (\S+) (\S+)"$', re.MULTILINE)
FIND_PACKAGE = re.compile(r"find_package\(bitdemo-maxpow (\d+)(?:\.\d+)*")
DOCUMENTS = ("README.md", "HACKING.md", "packaging/README.md")
PAGE_DATE = re.compile(r"^\.Dd (\w+ \d{1,2}, \d{4})$", re.MULTILINE)


def changelog_releases(problems: list[str]) -> list[tuple[str, str]]:
    """CHANGELOG.md's releases, newest first, as (version, date)."""
    releases = []
    for number, line in enumerate(Path("CHANGELOG.md").read_text(encoding="utf-8").splitlines(), 1):
        if not line.startswith("## "):
            continue
        release = RELEASE.fullmatch(line)
        if release:
            releases.append((release[1], release[2]))
        elif line != "## Unreleased" or releases:
            # A heading of another shape would hide a release from the check.
            problems.append(f"CHANGELOG.md:{number}: not '## Unreleased' (first) nor '## X.Y.Z - YYYY-MM-DD': {line}")
    return releases


def package_releases(problems: list[str]) -> list[tuple[str, str]]:
    """packaging/changelog.in's entries, newest first, as (version, date)."""
    releases = []
    for number, line in enumerate(Path("packaging/changelog.in").read_text(encoding="utf-8").splitlines(), 1):
        where = f"packaging/changelog.in:{number}"
        entry = PACKAGE_ENTRY.fullmatch(line)
        if entry:
            releases.append((entry[1], ""))
            continue
        trailer = PACKAGE_TRAILER.fullmatch(line)
        if not trailer:
            continue
        if not releases or releases[-1][1]:
            problems.append(f"{where}: a trailer line without its entry line")
            continue
        try:
            date = email.utils.parsedate_to_datetime(trailer[1]).date()
        except (TypeError, ValueError):
            problems.append(f"{where}: not a date: {trailer[1]}")
            continue
        # Written as the packages' tools write it, so a wrong weekday shows.
        written = email.utils.format_datetime(datetime.datetime.combine(date, datetime.time(), datetime.timezone.utc))
        if trailer[1] != written:
            problems.append(f"{where}: the date should read '{written}'")
        releases[-1] = (releases[-1][0], date.isoformat())
    return releases


def unreleased_entries() -> bool:
    """Whether CHANGELOG.md's "Unreleased" section holds a list item."""
    text = Path("CHANGELOG.md").read_text(encoding="utf-8")
    section = re.search(r"^## Unreleased\n(.*?)(?=^## |\Z)", text, re.MULTILINE | re.DOTALL)
    return bool(section and re.search(r"^[-*] ", section[1], re.MULTILINE))


def git(*arguments: str) -> str | None:
    """What git prints, or None where it cannot answer."""
    try:
        return subprocess.run(["git", *arguments], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None


def release_commit(version: str) -> str | None:
    """The commit that gave CHANGELOG.md the release's heading, as
    packaging/README.md finds it."""
    found = git("log", "-1", "--format=%H", f"-S## {version} -", "--", "CHANGELOG.md")
    return found.strip() or None if found else None


def release_files(version: str) -> tuple[set[str], str]:
    """The file names that the release's package presets make, read at the
    release's commit, or in the tree where git cannot tell; and where they
    were read."""
    commit = release_commit(version)

    def read(path: str) -> str | None:
        if commit:
            return git("show", f"{commit}:{path}")
        return Path(path).read_text(encoding="utf-8") if Path(path).is_file() else None

    names: list[str] = []
    pending, seen = ["CMakePresets.json"], set()
    while pending:
        path = pending.pop()
        text = read(path)
        if path in seen or text is None:
            continue
        seen.add(path)
        data = json.loads(text)
        pending += [str(Path(path).parent / included) for included in data.get("include", [])]
        names += [preset["name"] for preset in data.get("packagePresets", [])]
    # Debian's architecture names, and the processors that name the archives.
    processors = {row[0]: row[2] for row in CROSS_ROW.findall(read("cmake/linux-cross.cmake") or "")}
    base, files = f"bitdemo-maxpow-{version}", {"SHA256SUMS"}
    for name in names:
        arch = name.rpartition("-")[2]
        if name == "release":
            files |= {f"{base}.tar.gz", f"{base}-linux-x86_64.tar.gz", f"{base}-linux-x86_64.buildinfo"}
        elif name == "windows":
            files |= {f"{base}-windows-x86_64.{kind}" for kind in ("zip", "msi", "buildinfo")}
        elif name == "linux-packages":
            files |= {f"bitdemo-maxpow_{version}_amd64.deb", f"libbitdemo-maxpow-dev_{version}_all.deb",
                      f"{base}-1.x86_64.rpm", f"bitdemo-maxpow_{version}_amd64.buildinfo"}
        elif name.startswith("linux-packages-"):
            files |= {f"bitdemo-maxpow_{version}_{arch}.deb", f"bitdemo-maxpow_{version}_{arch}.buildinfo"}
        elif name.startswith("release-") and arch in processors:
            files |= {f"{base}-linux-{processors[arch]}.{kind}" for kind in ("tar.gz", "buildinfo")}
    return files, f"the presets of {commit[:12]}" if commit else "the presets of the tree"


def ordered(older: str, newer: str) -> list[str]:
    """The tools, dpkg and rpm where installed, that do not sort older
    before newer (or equal, for an equal pair)."""
    wrong = []
    if shutil.which("dpkg"):
        relation = "eq" if older == newer else "lt"
        if subprocess.run(["dpkg", "--compare-versions", older, relation, newer]).returncode != 0:
            wrong.append("dpkg")
    if shutil.which("rpm"):
        answer = subprocess.run(["rpm", "--eval", f'%{{lua: print(rpm.vercmp("{older}", "{newer}"))}}'],
                                capture_output=True, text=True).stdout.strip()
        if answer != ("0" if older == newer else "-1"):
            wrong.append("rpm")
    return wrong


def msi_numbers(version: str) -> tuple[int, int, int]:
    """A release's three numbers for Windows Installer: X.Y.(1000 Z)."""
    major, minor, patch = (int(number) for number in version.split("."))
    return major, minor, 1000 * patch


def artifact_versions(problems: list[str], version: str, artifacts: str, msi: str,
                      releases: list[tuple[str, str]]) -> None:
    snapshot = unreleased_entries()
    if snapshot and artifacts == version:
        problems.append(f"CHANGELOG.md: 'Unreleased' holds entries, but the artifacts would carry {version},"
                        " the release's version, not a snapshot's")
    elif snapshot and not artifacts.startswith(f"{version}+"):
        problems.append(f"the artifacts' version {artifacts} is not a snapshot after {version} ({version}+...)")
    elif not snapshot and artifacts != version:
        problems.append(f"CHANGELOG.md: 'Unreleased' holds no entry, but the artifacts would carry {artifacts},"
                        f" not {version}")
    major, minor, patch = (int(number) for number in version.split("."))
    later = [f"{major}.{minor}.{patch + 1}", f"{major}.{minor + 1}.0", f"{major + 1}.0.0"]
    # Newest first in CHANGELOG.md: each release after the one below it.
    pairs = [(older, newer) for (newer, _), (older, _) in zip(releases, releases[1:])]
    pairs += [(version, artifacts)] + [(artifacts, next_one) for next_one in later]
    for older, newer in pairs:
        for tool in ordered(older, newer):
            problems.append(f"{tool} does not sort {older} {'as' if older == newer else 'before'} {newer}")

    numbers = tuple(int(number) for number in msi.split(".")) if re.fullmatch(r"\d+\.\d+\.\d+", msi) else ()
    if len(numbers) != 3 or numbers[0] > 255 or numbers[1] > 255 or numbers[2] > 65535:
        problems.append(f"the installer's version {msi} is not three numbers up to 255.255.65535")
        return
    shipped = msi_numbers(version)
    if not (shipped < numbers if snapshot else shipped == numbers):
        problems.append(f"the installer's version {msi} is not {'after ' if snapshot else ''}{version}'s,"
                        f" {'.'.join(map(str, shipped))}")
    for next_one in later:
        if not numbers < msi_numbers(next_one):
            problems.append(f"the installer's version {msi} is not before {next_one}'s")


def last_change(page: Path) -> datetime.date | None:
    """The UTC day of the last commit that changed page, or None outside a
    git checkout or before the page's first commit. The author's time, as
    a rebase keeps it."""
    try:
        found = subprocess.run(["git", "log", "-1", "--format=%at", "--", str(page)],
                               capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None
    if not found:
        return None
    return datetime.datetime.fromtimestamp(int(found), datetime.timezone.utc).date()


def page_dates(problems: list[str], newest_release: str | None) -> None:
    for page in sorted(Path("man").glob("*.1")):
        written = PAGE_DATE.search(page.read_text(encoding="utf-8"))
        if not written:
            problems.append(f"{page}: no '.Dd Month D, YYYY' line")
            continue
        date = datetime.datetime.strptime(written[1], "%B %d, %Y").date()
        changed = last_change(page)
        if changed and date != changed:
            problems.append(f"{page}: .Dd {written[1]}, but the page last changed on {changed}"
                            f" (.Dd {changed:%B} {changed.day}, {changed.year})")
        if newest_release and date.isoformat() < newest_release:
            problems.append(f"{page}: .Dd {written[1]} is before the newest release, {newest_release}")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("version")
    parser.add_argument("--artifacts", help="the artifacts' version (VERSION when not given)")
    parser.add_argument("--msi", help="the installer's version (VERSION's when not given)")
    options = parser.parse_args()
    version = options.version
    problems: list[str] = []

    releases = changelog_releases(problems)
    if not releases:
        problems.append("CHANGELOG.md: no release ('## X.Y.Z - YYYY-MM-DD')")
    elif releases[0][0] != version:
        problems.append(f"CHANGELOG.md: the newest release is {releases[0][0]}, the project's version is {version}")
    packages = package_releases(problems)
    if packages != releases:
        problems.append("packaging/changelog.in: its entries (version, date) are "
                        f"{packages}, CHANGELOG.md's releases {releases}")

    page_dates(problems, releases[0][1] if releases else None)

    if re.fullmatch(r"\d+\.\d+\.\d+", version):
        artifacts = options.artifacts or version
        msi = options.msi or ".".join(map(str, msi_numbers(version)))
        artifact_versions(problems, version, artifacts, msi, releases)
    else:
        problems.append(f"{version}: not X.Y.Z")

    files, source = release_files(version)
    names = 0
    for document in DOCUMENTS:
        for number, line in enumerate(Path(document).read_text(encoding="utf-8").splitlines(), 1):
            for name in FILE_NAME.finditer(line):
                names += document == "README.md"
                # An archive's folder, unpacked, is its name without the suffix.
                whole = name[0].rstrip(".")
                if name[1] != version:
                    problems.append(f"{document}:{number}: {whole} names {name[1]}, the project's version is {version}")
                elif not {whole, f"{whole}.tar.gz", f"{whole}.zip"} & files:
                    problems.append(f"{document}:{number}: {whole}: {version} has no such file ({source})")
            for request in FIND_PACKAGE.finditer(line):
                if request[1] != version.split(".")[0]:
                    problems.append(f"{document}:{number}: {request[0]} asks for another major version than {version}")
    if not names:
        # The file names were renamed: the pattern above must follow them.
        problems.append("README.md: no archive or package file name (bitdemo-maxpow-X.Y.Z...)")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{version}: CHANGELOG.md, packaging/changelog.in, the file names of the README ({source})"
          f" and the pages' dates agree; the artifacts' version is {options.artifacts or version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
