# SPDX-License-Identifier: MIT
"""End-to-end tests: the programs run through their console."""
