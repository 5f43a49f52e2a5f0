# SPDX-License-Identifier: MIT
"""The registry of the headers' public API, api.json beside this file: a
row per function and type a user may name. From it:

    python3 -m registry.api --write            writes REFERENCE.md
    python3 -m registry.api --check            fails where REFERENCE.md is not as --write writes it
    python3 -m registry.api --headers          fails where a header and its rows disagree:
                                               a public name with no row, a row with no
                                               declaration, a signature not in the header

run from the top of the source tree. CMake reads the same JSON
(cmake/api.cmake) for the module's exports and the tests' uses of each
row.
"""

from __future__ import annotations

import argparse
import importlib.util
import json
import re
import sys
from dataclasses import dataclass
from pathlib import Path
from typing import Any

TOP = Path(__file__).resolve().parent.parent
REGISTRY = TOP / "registry" / "api.json"
REFERENCE = TOP / "REFERENCE.md"
KINDS = ("function", "struct", "enum")


@dataclass(frozen=True)
class Entry:
    header: str
    name: str
    kind: str
    signature: str
    row: dict[str, Any]

    def members(self) -> list[dict[str, str]]:
        members: list[dict[str, str]] = self.row.get("members", [])
        return members


def headers() -> list[dict[str, Any]]:
    found: list[dict[str, Any]] = json.loads(REGISTRY.read_text(encoding="utf-8"))["headers"]
    return found


def entries() -> list[Entry]:
    every = []
    for header in headers():
        for row in header["entries"]:
            if row["kind"] not in KINDS:
                raise ValueError(f"{REGISTRY.name}: {row['name']} is a {row['kind']}, not one of {', '.join(KINDS)}")
            every.append(Entry(header["file"], row["name"], row["kind"], row["signature"], row))
    return every


def properties(signature: str) -> list[str]:
    """What a function's declaration promises, read off its signature."""
    return [word for word in ("constexpr", "noexcept", "[[nodiscard]]") if word in signature]


def module_unit(template: Path) -> str:
    """The module's interface unit as cmake/api.cmake writes it from its
    template: an export of each public name."""
    exports = "".join(f"export using ::{entry.name};\n" for entry in entries())
    return template.read_text(encoding="utf-8").replace("@BITMAX_API_EXPORTS@", exports)


def reference() -> str:
    """REFERENCE.md, as --write writes it."""
    lines = [
        "<!-- SPDX-License-Identifier: MIT -->",
        "<!-- Written by `python3 -m registry.api --write` from registry/api.json: edit that, not this. -->",
        "# Reference of the headers",
        "",
        "Every function and type that the two headers offer a user, from the",
        "registry the tests hold the headers to ([registry/api.json](registry/api.json)).",
        "Nothing else in them is public: the names in their `_detail`",
        "namespaces are internal. `import bitdemo_maxpow;` exports each name",
        "below ([the module](README.md#as-a-c20-module)).",
        "",
    ]
    for header in headers():
        lines += [f"- [`{header['file']}`](#{anchor(header['file'])}): "
                  + ", ".join(f"[`{row['name']}`](#{anchor(row['name'])})" for row in header["entries"])]
    for header in headers():
        lines += [
            "",
            f"## {header['file']}",
            "",
            f"`#include <{header['file']}>`, C++{header['standard']} or later; CMake target `{header['target']}`.",
            "",
            header["about"],
        ]
        for entry in (entry for entry in entries() if entry.header == header["file"]):
            row = entry.row
            declaration = entry.signature
            if entry.kind == "enum":
                declaration += " { " + ", ".join(member["name"] for member in entry.members()) + " }"
            lines += ["", f"### {entry.name}", "", "```cpp", declaration + ";", "```", ""]
            if entry.kind == "function":
                promised = properties(entry.signature)
                lines += ["| | |", "|---|---|",
                          f"| returns | {row['returns']} |",
                          f"| reads and writes | {row['writes']} |",
                          f"| fails | {row['fails']} |",
                          f"| declared | {', '.join(f'`{word}`' for word in promised) if promised else 'none of `constexpr`, `noexcept`, `[[nodiscard]]`'} |"]
            else:
                title = "value" if entry.kind == "enum" else "member"
                prefix = f"{entry.name}::" if entry.kind == "enum" else ""
                lines += [f"| {title} | meaning |", "|---|---|"]
                lines += [f"| `{prefix}{member['name']}` | {member['meaning']} |" for member in entry.members()]
    return "\n".join(lines) + "\n"


def anchor(title: str) -> str:
    """GitHub's anchor of a heading."""
    return re.sub(r"[^\w\- ]", "", title.lower()).replace(" ", "-")


@dataclass(frozen=True)
class Declared:
    name: str
    kind: str
    members: tuple[str, ...]


def declared(header: dict[str, Any], flags: list[str]) -> list[Declared]:
    """The public names that `header` declares, read by libclang: functions,
    structs, classes and enums at namespace scope outside its internal
    namespaces, with their members. The header's ABI namespaces are inline,
    and so transparent to a user."""
    from clang import cindex

    index = cindex.Index.create()
    path = TOP / header["file"]
    unit = index.parse(str(path), args=["-x", "c++", f"-std=c++{max(header['standard'], 20)}", f"-I{TOP}", *flags])
    errors = [d for d in unit.diagnostics if d.severity >= cindex.Diagnostic.Error]
    if errors:
        raise ValueError(f"{header['file']} does not parse: {errors[0]}")
    kinds = {cindex.CursorKind.FUNCTION_DECL: "function", cindex.CursorKind.STRUCT_DECL: "struct",
             cindex.CursorKind.CLASS_DECL: "struct", cindex.CursorKind.ENUM_DECL: "enum",
             cindex.CursorKind.FUNCTION_TEMPLATE: "function", cindex.CursorKind.CLASS_TEMPLATE: "struct",
             cindex.CursorKind.VAR_DECL: "variable", cindex.CursorKind.TYPE_ALIAS_DECL: "alias",
             cindex.CursorKind.TYPEDEF_DECL: "alias"}
    found: dict[str, Declared] = {}

    def walk(cursor: Any, scope: str) -> None:
        for child in cursor.get_children():
            if child.location.file is None or Path(child.location.file.name).resolve() != path:
                continue
            if child.kind == cindex.CursorKind.NAMESPACE:
                if child.spelling in header["internal"]:
                    continue
                inner = scope if child.spelling in header["abi"] else f"{scope}{child.spelling}::"
                walk(child, inner)
            elif child.kind in kinds:
                members = tuple(m.spelling for m in child.get_children()
                                if m.kind in (cindex.CursorKind.ENUM_CONSTANT_DECL, cindex.CursorKind.FIELD_DECL,
                                              cindex.CursorKind.CXX_METHOD))
                name = scope + child.spelling
                known = found.get(name)
                found[name] = Declared(name, kinds[child.kind],
                                       tuple(dict.fromkeys((known.members if known else ()) + members)))

    walk(unit.cursor, "")
    return list(found.values())


def check_headers() -> list[str]:
    problems = []
    text = {header["file"]: " ".join((TOP / header["file"]).read_text(encoding="utf-8").split())
            for header in headers()}
    for header in headers():
        rows = {row["name"]: row for row in header["entries"]}
        names: dict[str, Declared] = {}
        # Each exception setting declares decToNBin in an ABI namespace of its own.
        exception_settings: tuple[list[str], ...] = ([], ["-fno-exceptions"])
        for flags in exception_settings:
            for found in declared(header, flags):
                names[found.name] = found
        for name, found in names.items():
            row = rows.get(name)
            if row is None:
                problems.append(f"{header['file']} declares the public {found.kind} {name}, which has no row"
                                f" in registry/api.json")
                continue
            if row["kind"] != found.kind:
                problems.append(f"registry/api.json: {name} is a {row['kind']}, but {header['file']} declares a {found.kind}")
            listed = [member["name"] for member in row.get("members", [])]
            if found.kind != "function" and list(found.members) != listed:
                problems.append(f"registry/api.json: the members of {name} are {', '.join(listed) or 'none'},"
                                f" but {header['file']} declares {', '.join(found.members) or 'none'}")
        for name, row in rows.items():
            if name not in names:
                problems.append(f"registry/api.json: {header['file']} declares no public {name}")
            if row["kind"] == "function" and " ".join(row["signature"].split()) not in text[header["file"]]:
                problems.append(f"registry/api.json: the signature of {name} is not {header['file']}'s:"
                                f" {row['signature']}")
    return problems


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    action = parser.add_mutually_exclusive_group(required=True)
    action.add_argument("--write", action="store_true", help="write REFERENCE.md")
    action.add_argument("--check", action="store_true", help="fail where REFERENCE.md is not as --write writes it")
    action.add_argument("--headers", action="store_true", help="fail where a header and its rows disagree")
    options = parser.parse_args()
    if options.write:
        REFERENCE.write_text(reference(), encoding="utf-8")
        return 0
    if options.check:
        if REFERENCE.read_text(encoding="utf-8") != reference():
            print("REFERENCE.md is not as registry/api.json makes it: run python3 -m registry.api --write")
            return 1
        print("REFERENCE.md is as registry/api.json makes it")
        return 0
    if importlib.util.find_spec("clang") is None:
        print("skipped: this Python has no libclang (Debian, Ubuntu: python3-clang-14)")
        return 77
    problems = check_headers()
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"Every public name of the headers has its row in registry/api.json: {', '.join(e.name for e in entries())}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
