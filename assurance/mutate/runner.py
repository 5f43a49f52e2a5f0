# SPDX-License-Identifier: MIT
"""The whole pass: each fault planted in turn in a scratch copy of the
tree, whose dev build (warnings not errors, GoogleTest's header
precompiled) is made once. A fault rebuilds only what includes its file,
runs the unit tests of that file first, side by side, and the end-to-end
tests of its programs only if those pass, stopping at the first failure.
The faults that pass every test are planted again in a build with
AddressSanitizer and UndefinedBehaviorSanitizer.

The unit tests are the ctest tests labelled `unit`, and the test labelled
`mutate` (mutate.check, which would read the planted fault) is left out; the programs each
product file is compiled into come from Ninja's record of the headers
each object read; the GoogleTest programs, whose header is precompiled,
are the executables that link a GTest:: target. A test that ctest judges
by its output (a pass or fail expression, a skip) runs through ctest; the
others run as their commands, which is quicker.
"""

from __future__ import annotations

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from . import tree as tree_
from .equivalent import EQUIVALENT
from .generator import Mutant, generate, key_problems


class Stopped(Exception):
    pass


def stop(_signal: int, _frame: object) -> None:
    raise Stopped


class Runner:
    """Runs commands in process groups of their own, so that a stopped pass
    or a timeout ends them and everything they started."""

    def __init__(self) -> None:
        self.running: list[subprocess.Popen[bytes]] = []

    def start(self, command: list[str], cwd: Path) -> subprocess.Popen[bytes]:
        process = subprocess.Popen(
            command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True,
        )
        self.running.append(process)
        return process

    def end(self, process: subprocess.Popen[bytes]) -> None:
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        process.wait()
        self.running.remove(process)

    def end_all(self) -> None:
        for process in list(self.running):
            self.end(process)

    def run(self, command: list[str], cwd: Path) -> bool:
        process = self.start(command, cwd)
        process.wait()
        self.end(process)
        return process.returncode == 0

    def all_pass(self, commands: list[tuple[list[str], Path, float]], jobs: int) -> tuple[bool, str]:
        """Runs the commands, `jobs` at a time, each within its time; stops
        at the first failure, which it names."""
        waiting = list(commands)
        active: dict[subprocess.Popen[bytes], tuple[str, float]] = {}
        failure = ""
        while (waiting or active) and not failure:
            while waiting and len(active) < jobs:
                command, cwd, allowed = waiting.pop(0)
                active[self.start(command, cwd)] = (" ".join(command), time.monotonic() + allowed)
            time.sleep(0.02)
            for process, (name, deadline) in list(active.items()):
                if process.poll() is not None:
                    del active[process]
                    self.end(process)
                    if process.returncode != 0:
                        failure = name
                elif time.monotonic() > deadline:
                    del active[process]
                    self.end(process)
                    failure = f"timeout: {name}"
        for process in list(active):
            self.end(process)
        return not failure, failure


@dataclass
class Test:
    name: str
    command: list[str]
    cwd: Path
    seconds: float = 0.0


# GoogleTest's header precompiled in every program that links GoogleTest,
# in whichever folder of the tree it is made.
SPEED_CMAKE = """
function(bitmax_mutate_pch directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            get_target_property(libraries ${target} LINK_LIBRARIES)
            if(libraries MATCHES "(^|;)GTest::")
                target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
            endif()
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        bitmax_mutate_pch("${subdirectory}")
    endforeach()
endfunction()
cmake_language(DEFER CALL bitmax_mutate_pch "${CMAKE_SOURCE_DIR}")
"""


# A fault that only writes out of bounds or shifts too far can pass every
# test and still be a fault: what the plain build misses is tried again in a
# build with AddressSanitizer, UndefinedBehaviorSanitizer and the checks of
# libstdc++ (an index past a std::span), as the sanitize preset runs the
# same tests.
SANITIZERS = "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
UNIT_LABEL = "unit"
OWN_LABEL = "mutate"  # this tool's own test, which generates the faults from the tree as it is
# A test with one of these is judged by ctest from its output, not by its
# exit status alone, so the pass runs it through ctest.
JUDGED_BY_CTEST = {"PASS_REGULAR_EXPRESSION", "FAIL_REGULAR_EXPRESSION", "SKIP_REGULAR_EXPRESSION",
                   "SKIP_RETURN_CODE", "WILL_FAIL"}


class Pass:
    def __init__(self, tree: Path, jobs: int, runner: Runner, name: str = "dev", flags: str = ""):
        self.tree, self.jobs, self.runner = tree, jobs, runner
        self.build = tree / "build" / f"mutate-{name}"
        self.flags = flags
        self.targets_of: dict[str, set[str]] = {}
        self.unit: dict[str, Test] = {}
        self.e2e: list[Test] = []

    def configure(self) -> None:
        # Warnings stay warnings: a fault must be caught by a test or by an
        # error of the compiler, not by -Werror. Only a function that can end
        # without its value is an error, as running one is undefined.
        # For speed: GoogleTest's header precompiled, no debug information,
        # and the unit tests listed when they run rather than at each build.
        speed = self.tree / "mutate-speed.cmake"
        speed.write_text(SPEED_CMAKE)
        command = ["cmake", "--preset", "dev", "-B", str(self.build), "-DBITMAX_WARNINGS_AS_ERRORS=OFF",
                   f"-DCMAKE_CXX_FLAGS=-Werror=return-type {self.flags}", f"-DCMAKE_EXE_LINKER_FLAGS={self.flags}",
                   "-DCMAKE_CXX_FLAGS_DEBUG=-O0", f"-DCMAKE_PROJECT_INCLUDE={speed}",
                   # The lint checks the tree's form, which no fault changes, and
                   # would take minutes for each.
                   "-DBITMAX_LINT=OFF",
                   "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON", "-DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST"]
        if not self.runner.run(command, self.tree):
            sys.exit(f"the unchanged tree does not configure: {' '.join(command)}")

    def prepare(self, product: list[str]) -> None:
        command = ["ninja", "-C", str(self.build)]
        if not self.runner.run(command, self.tree):
            sys.exit(f"the unchanged tree does not build: {' '.join(command)}")
        self.find_targets(product)
        self.find_tests()
        for test in list(self.unit.values()) + self.e2e:
            began = time.monotonic()
            if not self.runner.run(test.command, test.cwd):
                sys.exit(f"the unchanged tree fails {test.name}")
            test.seconds = time.monotonic() - began

    def find_targets(self, product: list[str]) -> None:
        """Which executables each product file is compiled into."""
        deps = subprocess.run(["ninja", "-C", str(self.build), "-t", "deps"], capture_output=True,
                              text=True, check=True).stdout
        target = None
        for line in deps.splitlines():
            if line and not line.startswith(" "):
                found = re.search(r"CMakeFiles/([^/]+)\.dir/", line)
                target = found.group(1) if found else None
            elif target:
                path = os.path.normpath(os.path.join(str(self.build), line.strip()))
                for file in product:
                    if path == str(self.tree / file):
                        self.targets_of.setdefault(file, set()).add(target)

    def find_tests(self) -> None:
        shown = subprocess.run(["ctest", "--show-only=json-v1"], cwd=self.build, capture_output=True,
                               text=True, check=True).stdout
        for test in json.loads(shown)["tests"]:
            command = test["command"]
            properties = {p["name"]: p["value"] for p in test.get("properties", [])}
            cwd = Path(properties.get("WORKING_DIRECTORY", self.build))
            if OWN_LABEL in properties.get("LABELS", []):
                continue
            if UNIT_LABEL in properties.get("LABELS", []):
                # The whole test program at once: one start instead of one per test.
                self.unit[Path(command[0]).name] = Test(Path(command[0]).name, [command[0], "--gtest_brief=1"], cwd)
            elif JUDGED_BY_CTEST & properties.keys():
                name = re.sub(r"([][.+*?()^$|\\])", r"\\\1", test["name"])
                self.e2e.append(Test(test["name"], ["ctest", "--test-dir", str(self.build), "-R", f"^{name}$",
                                                    "--output-on-failure"], cwd))
            else:
                self.e2e.append(Test(test["name"], command, cwd))

    def verdict(self, mutant: Mutant) -> str:
        path = self.tree / mutant.file
        original = path.read_text(encoding="utf-8")
        path.write_text(original[:mutant.start] + mutant.replacement + original[mutant.end:], encoding="utf-8")
        try:
            return self.try_mutant(mutant)
        finally:
            path.write_text(original, encoding="utf-8")

    def try_mutant(self, mutant: Mutant) -> str:
        targets = self.targets_of.get(mutant.file, set())
        units = [self.unit[t] for t in sorted(targets) if t in self.unit]
        ninja = ["ninja", "-C", str(self.build)]
        if units:
            if not self.runner.run(ninja + [u.name for u in units], self.tree):
                return "compiler"
            passed, failure = self.runner.all_pass([self.timed(u) for u in units], self.jobs)
            if not passed:
                return f"unit ({failure})"
        # Every target, so that none still holds an earlier fault.
        if not self.runner.run(ninja, self.tree):
            return "compiler"
        own = [self.build / t for t in targets]
        chosen = [t for t in self.e2e if any(str(p) in " ".join(t.command) for p in own)
                  or not any(str(self.build / other) in " ".join(t.command) for other in self.all_programs())]
        passed, failure = self.runner.all_pass([self.timed(t) for t in chosen], self.jobs)
        return "" if passed else f"e2e ({failure})"

    def all_programs(self) -> set[str]:
        return {t for targets in self.targets_of.values() for t in targets}

    @staticmethod
    def timed(test: Test) -> tuple[list[str], Path, float]:
        # A fault that makes a program loop shows as a test far slower than
        # on the unchanged tree.
        return test.command, test.cwd, 20 + 10 * test.seconds


def copy_tree(source: Path, into: Path) -> None:
    listed = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=source, capture_output=True, check=True,
    ).stdout.decode().split("\0")
    for name in filter(None, listed):
        if (source / name).is_file():
            (into / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source / name, into / name)


def full_pass(source: Path, only: list[str], jobs: int) -> int:
    began = time.monotonic()
    runner = Runner()
    scratch = tempfile.mkdtemp(prefix="mutate-")
    try:
        tree = Path(scratch)
        copy_tree(source, tree)
        first = Pass(tree, jobs, runner)
        first.configure()
        try:
            read = tree_.read(tree, first.build, jobs)
            mutants = generate(read)
        except (tree_.TreeError, ValueError) as error:
            sys.exit(str(error))
        problems = key_problems(mutants, EQUIVALENT)
        for problem in problems:
            print(problem, flush=True)
        if problems:
            return 1
        mutants = [m for m in mutants if not only or any(t in " ".join(m.key) for t in only)]
        counts = {"caught": 0, "sanitizers": 0, "compiler": 0, "equivalent": 0, "missed": 0, "wrongly listed": 0}
        survivors = mutants
        for name, flags in (("dev", ""), ("sanitize", SANITIZERS)):
            if not survivors:
                break
            run = first if name == "dev" else Pass(tree, jobs, runner, name, flags)
            if run is not first:
                run.configure()
            run.prepare(read.product)
            print(f"{name}: unchanged tree built and tested, {time.monotonic() - began:.0f} s into the pass"
                  f" ({len(run.unit)} unit test programs, {len(run.e2e)} other tests);"
                  f" {len(survivors)} faults to plant", flush=True)
            survivors = [m for m in survivors if not plant(run, m, name, counts)]
        counts["missed"] = sum(1 for m in survivors if m.key not in EQUIVALENT)
        counts["equivalent"] = len(survivors) - counts["missed"]
        for mutant in survivors:
            reason = EQUIVALENT.get(mutant.key)
            print(f"{'equivalent' if reason else 'MISSED':<10} {mutant.describe()}"
                  + (f"\n           ({reason})" if reason else ""), flush=True)
    finally:
        # A second Ctrl-C must not cut the cleaning short.
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        runner.end_all()
        shutil.rmtree(scratch, ignore_errors=True)
    minutes = (time.monotonic() - began) / 60
    print(f"\n{len(mutants)} faults planted: {counts['caught']} caught by the tests,"
          f" {counts['sanitizers']} more by the tests under the sanitizers,"
          f" {counts['compiler']} rejected by the compiler, {counts['equivalent']} equivalent,"
          f" {counts['missed']} missed, {counts['wrongly listed']} listed as equivalent but caught;"
          f" {minutes:.1f} minutes")
    return 1 if counts["missed"] or counts["wrongly listed"] else 0


def plant(run: Pass, mutant: Mutant, name: str, counts: dict[str, int]) -> bool:
    """Plants one fault; tells whether the compiler or a test caught it."""
    verdict = run.verdict(mutant)
    if verdict == "compiler":
        counts["compiler"] += 1
    elif verdict:
        counts["caught" if name == "dev" else "sanitizers"] += 1
    label = verdict.split(" ")[0] if verdict else "survives"
    print(f"{name:<8} {label:<9} {mutant.describe()}"
          + (f"\n           by {verdict}" if verdict not in ("", "compiler") else ""), flush=True)
    if verdict and mutant.key in EQUIVALENT:
        counts["wrongly listed"] += 1
        by = "the compiler" if verdict == "compiler" else verdict
        print(f"  listed as equivalent but caught by {by}: the entry must go from equivalent.py:"
              f" {mutant.key}", flush=True)
    return bool(verdict)
