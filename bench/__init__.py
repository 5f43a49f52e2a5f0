# SPDX-License-Identifier: MIT
"""Benchmark scripts, run as modules from the top of the source tree."""
