# SPDX-License-Identifier: MIT
"""The end-to-end tables of negative_width.cpp, built with exceptions and
without (see CMakeLists.txt): VALUE WIDTH as its arguments, and decToNBin
given a negative width."""

from __future__ import annotations

import signal
from typing import Iterator

from tests.e2e.cases import Case, table
from registry.programs import INT_MIN

NEGATIVE_WIDTHS = ("-1", "-33", str(INT_MIN))


@table("binLib-exceptions", target="negative_width_exceptions")
def bin_lib_exceptions() -> Iterator[Case]:
    yield Case("a width of 8", "01000100\n", args=("580", "8"))
    for width in NEGATIVE_WIDTHS:
        yield Case(
            f"width {width}: std::invalid_argument",
            "std::invalid_argument: decToNBin: negative width\n",
            args=("580", width),
            status=1,
        )


@table("binLib-no-exceptions", target="negative_width_no_exceptions")
def bin_lib_no_exceptions() -> Iterator[Case]:
    yield Case("a width of 8", "01000100\n", args=("580", "8"))
    for width in NEGATIVE_WIDTHS:
        yield Case(
            f"width {width}: one line on stderr, then abort",
            stderr="decToNBin: negative width\n",
            args=("580", width),
            status=-signal.SIGABRT,
        )
