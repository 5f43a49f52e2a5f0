# SPDX-License-Identifier: MIT
"""Makes the release artifacts reproducible and checkable.

    python3 packaging/release.py normalize --epoch SECONDS ARTIFACT...
    python3 packaging/release.py source --epoch SECONDS --commit SHA --version VERSION --name NAME --out FILE [--repo DIR]
    python3 packaging/release.py sums DIR [ARRIVING...]

normalize rewrites .tar.gz, .zip and .deb files in place, so that their
bytes depend on their contents alone: members sorted by name, owner
root (0/0), modes 0755 for folders and programs and 0644 for the rest,
and every time SECONDS, in UTC, whenever the files were made. source writes the source
release: every file of the commit under NAME/, and NAME/SOURCE_RELEASE
recording the commit, its time and the artifacts' version, which a tree
without .git cannot work out (cmake/version.cmake). sums writes DIR/SHA256SUMS over every
other file in DIR and the files ARRIVING there.
"""

from __future__ import annotations

import argparse
import gzip
import hashlib
import io
import re
import subprocess
import sys
import tarfile
import time
import zipfile
from pathlib import Path

RECORD = "SOURCE_RELEASE"
SUMS = "SHA256SUMS"


def mode_of(is_dir: bool, mode: int) -> int:
    return 0o755 if is_dir or mode & 0o111 else 0o644


def gzip_bytes(data: bytes, epoch: int) -> bytes:
    out = io.BytesIO()
    # No file name, and the time of the release, in the gzip header.
    with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=epoch) as z:
        z.write(data)
    return out.getvalue()


def tar_bytes(members: list[tuple[tarfile.TarInfo, bytes | None]], epoch: int) -> bytes:
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.GNU_FORMAT) as t:
        for info, data in sorted(members, key=lambda m: m[0].name):
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            info.mtime = epoch
            info.mode = mode_of(info.isdir(), info.mode)
            info.pax_headers = {}
            t.addfile(info, io.BytesIO(data) if data is not None else None)
    return out.getvalue()


def read_tar(data: bytes) -> list[tuple[tarfile.TarInfo, bytes | None]]:
    members = []
    with tarfile.open(fileobj=io.BytesIO(data)) as t:
        for info in t.getmembers():
            if not (info.isfile() or info.isdir() or info.issym()):
                raise ValueError(f"{info.name}: neither a file, a folder nor a link")
            extracted = t.extractfile(info) if info.isfile() else None
            members.append((info, extracted.read() if extracted else None))
    return members


def normalize_tar_gz(data: bytes, epoch: int) -> bytes:
    return gzip_bytes(tar_bytes(read_tar(data), epoch), epoch)


def normalize_zip(data: bytes, epoch: int) -> bytes:
    # A zip stores local times; these are the epoch's in UTC, whatever the
    # time zone of the build. DOS times start in 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    out = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(data)) as old, zipfile.ZipFile(out, "w") as new:
        for info in sorted(old.infolist(), key=lambda i: i.filename):
            is_dir = info.is_dir()
            mode = mode_of(is_dir, info.external_attr >> 16)
            fresh = zipfile.ZipInfo(info.filename, date_time=stamp)
            fresh.create_system = 3  # Unix, so that the modes are read
            fresh.external_attr = ((0o040000 if is_dir else 0o100000) | mode) << 16 | (0x10 if is_dir else 0)
            fresh.compress_type = zipfile.ZIP_STORED if is_dir else zipfile.ZIP_DEFLATED
            new.writestr(fresh, old.read(info), compresslevel=9)
    return out.getvalue()


def installed_size(data_tar: list[tuple[tarfile.TarInfo, bytes | None]]) -> int:
    # As dpkg-gencontrol counts it, in KiB: each file rounded up, and 1 for
    # every folder and link, rather than the blocks of whatever file system
    # the package was staged on.
    return sum(-(-info.size // 1024) if info.isfile() else 1 for info, _ in data_tar)


def with_installed_size(control_tar: list[tuple[tarfile.TarInfo, bytes | None]], size: int) -> None:
    for info, data in control_tar:
        if info.name in ("control", "./control") and data is not None:
            text, count = re.subn(rb"(?m)^Installed-Size: \d+$", f"Installed-Size: {size}".encode(), data)
            if count != 1:
                raise ValueError("control: no Installed-Size line")
            control_tar.remove((info, data))
            info.size = len(text)
            control_tar.append((info, text))
            return
    raise ValueError("control.tar.gz: no control file")


def normalize_deb(data: bytes, epoch: int) -> bytes:
    # An ar archive: the member order is dpkg's own and stays; each
    # header's time, owner and mode are made fixed, and the tar members
    # inside are normalized as any tar is.
    magic = b"!<arch>\n"
    if not data.startswith(magic):
        raise ValueError("not an ar archive")
    members = []
    at = len(magic)
    while at < len(data):
        header = data[at : at + 60]
        size = int(header[48:58])
        members.append((header[:16].decode().strip(), data[at + 60 : at + 60 + size]))
        at += 60 + size + (size & 1)
    tars = {name: read_tar(gzip.decompress(body)) for name, body in members if name.endswith(".tar.gz")}
    if set(tars) != {"control.tar.gz", "data.tar.gz"}:
        raise ValueError(f"members {[name for name, _ in members]}: gzip-compressed control and data wanted")
    with_installed_size(tars["control.tar.gz"], installed_size(tars["data.tar.gz"]))
    out = bytearray(magic)
    for name, body in members:
        if name in tars:
            body = gzip_bytes(tar_bytes(tars[name], epoch), epoch)
        out += f"{name:<16}{epoch:<12}{0:<6}{0:<6}{100644:<8}{len(body):<10}`\n".encode()
        out += body
        if len(body) & 1:
            out += b"\n"
    return bytes(out)


def normalize(paths: list[Path], epoch: int) -> None:
    for path in paths:
        name = path.name
        if name.endswith(".tar.gz"):
            fix = normalize_tar_gz
        elif name.endswith(".zip"):
            fix = normalize_zip
        elif name.endswith(".deb"):
            fix = normalize_deb
        else:
            continue
        path.write_bytes(fix(path.read_bytes(), epoch))


def source(epoch: int, commit: str, version: str, name: str, out: Path, repo: Path) -> None:
    # The files of the commit itself, not of the work tree around it.
    tree = subprocess.run(
        ["git", "-C", str(repo), "archive", "--format=tar", commit], check=True, stdout=subprocess.PIPE
    ).stdout
    members = []
    for info, data in read_tar(tree):
        if info.name == "pax_global_header":
            continue
        info.name = f"{name}/{info.name}".rstrip("/")
        members.append((info, data))
    record = f"commit {commit}\ndate {epoch}\nversion {version}\n".encode()
    info = tarfile.TarInfo(f"{name}/{RECORD}")
    info.size, info.mtime = len(record), epoch
    members.append((info, record))
    top = tarfile.TarInfo(name)
    top.type, top.mtime = tarfile.DIRTYPE, epoch
    members.append((top, None))
    out.write_bytes(gzip_bytes(tar_bytes(members, epoch), epoch))


def sums(folder: Path, arriving: list[Path]) -> None:
    # CPack moves what it made into the folder only after its scripts have
    # run: those files are summed where they are, under the name they will
    # have.
    files = {path.name: path for path in folder.iterdir() if path.is_file() and path.name != SUMS}
    files.update((path.name, path) for path in arriving)
    lines = []
    for name, path in sorted(files.items()):
        lines.append(f"{hashlib.sha256(path.read_bytes()).hexdigest()}  {name}\n")
    (folder / SUMS).write_text("".join(lines))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    p = commands.add_parser("normalize")
    p.add_argument("--epoch", type=int, required=True)
    p.add_argument("artifacts", type=Path, nargs="+")
    p = commands.add_parser("source")
    p.add_argument("--epoch", type=int, required=True)
    p.add_argument("--commit", required=True)
    p.add_argument("--version", required=True)
    p.add_argument("--name", required=True)
    p.add_argument("--out", type=Path, required=True)
    p.add_argument("--repo", type=Path, default=Path("."))
    p = commands.add_parser("sums")
    p.add_argument("folder", type=Path)
    p.add_argument("arriving", type=Path, nargs="*")
    options = parser.parse_args()

    if options.command == "normalize":
        normalize(options.artifacts, options.epoch)
    elif options.command == "source":
        source(options.epoch, options.commit, options.version, options.name, options.out, options.repo)
    else:
        sums(options.folder, options.arriving)
    return 0


if __name__ == "__main__":
    sys.exit(main())
