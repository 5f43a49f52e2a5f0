# SPDX-License-Identifier: MIT
"""Executed documentation: the README's and the manual pages' examples."""
