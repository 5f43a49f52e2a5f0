# SPDX-License-Identifier: MIT
"""What the two programs write, and the 32-bit arithmetic maxpow must match:
shared by the end-to-end tests, the fuzzing oracle and the benchmarks."""

from __future__ import annotations

BITDEMO_LINES = ("00111010", "00000000000000000000001001000100")
BITDEMO_OUTPUT = "".join(line + "\n" for line in BITDEMO_LINES)

PROMPT = "Introduceti doua numere: "
NEGATIVE_EXPONENT = "Caz neconcludent!!!\n"

INT_MIN = -(2**31)
INT_MAX = 2**31 - 1


def wrap32(value: int) -> int:
    """The int that keeps the low 32 bits of value, in two's complement."""
    value &= 0xFFFFFFFF
    return value - 2**32 if value > INT_MAX else value


def power(x: int, y: int) -> int:
    """x to the power y >= 0, wrapped as y successive 32-bit products wrap it."""
    return wrap32(pow(x % 2**32, y, 2**32))


def maxpow_answer(a: int, b: int) -> str:
    """The whole standard output of maxpow for the numbers a and b."""
    out = f"{PROMPT}Max({a}, {b}): {max(a, b)}\n"
    if b < 0:
        return out + NEGATIVE_EXPONENT
    return out + f"{a} la puterea {b} este: {power(a, b)}\n"
