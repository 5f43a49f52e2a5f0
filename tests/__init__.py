# SPDX-License-Identifier: MIT
"""The project's tests; tests.e2e is shared with the benchmarks and fuzzing."""
