# SPDX-License-Identifier: MIT
"""Fuzzing scripts, run as modules from the top of the source tree."""
