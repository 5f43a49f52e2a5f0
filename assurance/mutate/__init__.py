# SPDX-License-Identifier: MIT
"""Generated faults: every fault planted in the product code must make the
build or a test fail, unless it is listed as equivalent (equivalent.py).

    python3 -m assurance.mutate [--only TEXT]... [--jobs N]   the whole pass
    python3 -m assurance.mutate --check                       generate only, no builds
    python3 -m assurance.mutate --list                        print every fault's key

tree.py reads from a configured build what the tool must know of the tree,
tokenizer.py reads C++, generator.py makes the faults by rules, runner.py
plants them and runs the tests.
"""
