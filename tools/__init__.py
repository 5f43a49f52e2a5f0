# SPDX-License-Identifier: MIT
"""Tools for working on the project, run as modules from the top of the tree."""
