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


def maxpow_lines(a: int, b: int, power_value: int | None = None) -> list[str]:
    """The lines maxpow writes after its prompt for the numbers a and b; the
    power is power(a, b) unless a reference of the caller's own gives it."""
    lines = [f"Max({a}, {b}): {max(a, b)}"]
    if b < 0:
        return lines + [NEGATIVE_EXPONENT.rstrip("\n")]
    return lines + [f"{a} la puterea {b} este: {power(a, b) if power_value is None else power_value}"]


def maxpow_answer(a: int, b: int, power_value: int | None = None) -> str:
    """The whole standard output of maxpow for the numbers a and b."""
    return PROMPT + "".join(line + "\n" for line in maxpow_lines(a, b, power_value))
