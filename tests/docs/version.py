# SPDX-License-Identifier: MIT
"""Fails when a document names another version than the project's.

    python3 tests/docs/version.py VERSION

run from the top of the source tree, with VERSION that of project() in
CMakeLists.txt, the one place the version is set. The documents hold it
as text, and must agree with it:

- CHANGELOG.md: its newest release, "## VERSION - YYYY-MM-DD" (above it
  only "## Unreleased");
- packaging/changelog.in, the packages' changelog: an entry for each
  release of CHANGELOG.md, newest first, with the same version and date;
- README.md, HACKING.md and packaging/README.md: every file name of an
  archive or package (bitdemo-maxpow_VERSION_amd64.deb, ...), and the
  major version that their find_package calls ask for;
- the manual pages' .Dd: the day (UTC) of the last commit that changed the
  page, where git can tell, and never before the newest release.
"""

from __future__ import annotations

import datetime
import email.utils
import re
import subprocess
import sys
from pathlib import Path

RELEASE = re.compile(r"## (\d+\.\d+\.\d+) - (\d{4}-\d{2}-\d{2})")
PACKAGE_ENTRY = re.compile(r"bitdemo-maxpow \(([^)]*)\) unstable; urgency=\w+")
PACKAGE_TRAILER = re.compile(r" -- @BITMAX_PACKAGE_MAINTAINER@  (.*)")
FILE_NAME = re.compile(r"(?:lib)?bitdemo-maxpow(?:-dev)?[-_](\d+(?:\.\d+)+)")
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
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    version = sys.argv[1]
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

    names = 0
    for document in DOCUMENTS:
        for number, line in enumerate(Path(document).read_text(encoding="utf-8").splitlines(), 1):
            for name in FILE_NAME.finditer(line):
                names += document == "README.md"
                if name[1] != version:
                    problems.append(f"{document}:{number}: {name[0]} names {name[1]}, the project's version is {version}")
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
    print(f"{version}: CHANGELOG.md, packaging/changelog.in, the file names of the README and the pages' dates agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
