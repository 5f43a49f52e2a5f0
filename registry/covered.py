# SPDX-License-Identifier: MIT
"""The registry of covered functions, covered.json beside this file: one
row per product function that the proof, the fuzzers, the benchmarks or
the exhaustive sweeps cover, read by each of them for its list and by
docs.covered for the documents' lists."""

from __future__ import annotations

import json
from pathlib import Path
from typing import Any

REGISTRY = Path(__file__).resolve().parent / "covered.json"
# Every row has each key, null or empty where nothing covers it, as
# cmake/covered.cmake requires too.
KEYS = ("name", "file", "kind", "proof", "mutants", "fuzz", "instructions", "benchmarks", "exhaustive")


class RegistryError(ValueError):
    pass


def rows() -> list[dict[str, Any]]:
    """Every row, in the registry's order."""
    functions: list[dict[str, Any]] = json.loads(REGISTRY.read_text(encoding="utf-8"))["functions"]
    for row in functions:
        missing = [key for key in KEYS if key not in row]
        if missing:
            raise RegistryError(f"{REGISTRY.name}: the row of {row.get('name', '?')} has no {', '.join(missing)}"
                                " (null or empty where nothing covers it)")
    return functions


def fuzz_targets() -> dict[str, dict[str, str]]:
    targets: dict[str, dict[str, str]] = json.loads(REGISTRY.read_text(encoding="utf-8"))["fuzz"]
    return targets


def proven() -> list[dict[str, Any]]:
    """The rows with a proof contract."""
    return [row for row in rows() if row["proof"]]


def names(kind: str) -> list[str]:
    """The functions of one list that the documents may name: proof,
    conversions, fuzz (every fuzzed one), fuzz:TARGET, instructions,
    exhaustive, all."""
    every = rows()
    if kind == "all":
        chosen = every
    elif kind == "conversions":
        chosen = [row for row in every if row["kind"] == "conversion"]
    elif kind == "fuzz":
        chosen = [row for row in every if row["fuzz"]]
    elif kind.startswith("fuzz:"):
        chosen = [row for row in every if row["fuzz"] == kind[5:]]
    elif kind in ("proof", "instructions", "exhaustive"):
        chosen = [row for row in every if row[kind]]
    else:
        raise KeyError(f"no list '{kind}' in {REGISTRY.name}")
    return [row["name"] for row in chosen]
