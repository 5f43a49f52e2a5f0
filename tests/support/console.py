# SPDX-License-Identifier: MIT
"""Runs a program as someone at its console does: input typed while it
runs, and what it writes read as it comes. Its standard input and output
are pipes (standard error a pipe of its own), or one pseudo-terminal for
all three, where output and errors mix as on a screen.

    with Console([PROGRAM, ...], terminal=False) as console:
        if console.wait_for(lambda: console.out.startswith(b"Prompt: ")):
            console.type(b"3 4\\n")
        status = console.end()  # console.timed_out: killed, out of time

Every run has TIMEOUT_SECONDS in all, from its start to its end, whatever
it waits for; past them the program is killed and console.timed_out says
so. The input is never ended: the program must finish on what it was given.
"""

from __future__ import annotations

import fcntl
import os
import select
import subprocess
import termios
import time
from typing import Callable

# Generous, for a program under an emulator on a busy machine: a program
# that works ends long before; only one that hangs waits this long.
TIMEOUT_SECONDS = 60.0


class Console:
    def __init__(self, command: list[str], terminal: bool = False, env: dict[str, str] | None = None,
                 cwd: str | None = None):
        self.deadline = time.monotonic() + TIMEOUT_SECONDS
        self.timed_out = False
        self.out = bytearray()  # on a terminal, everything shown
        self.err = bytearray()  # on a terminal, nothing
        if terminal:
            screen, user_end = os.openpty()

            def take_terminal() -> None:
                # As a login does: a session of its own, whose controlling
                # terminal this is.
                os.setsid()
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)

            try:
                self.process = subprocess.Popen(command, stdin=user_end, stdout=user_end, stderr=user_end,
                                                env=env, cwd=cwd, preexec_fn=take_terminal)
            finally:
                os.close(user_end)
            self.input = screen
            self.reading = {screen: self.out}
        else:
            self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, env=env, cwd=cwd)
            assert self.process.stdin and self.process.stdout and self.process.stderr
            self.input = self.process.stdin.fileno()
            self.reading = {self.process.stdout.fileno(): self.out, self.process.stderr.fileno(): self.err}

    def __enter__(self) -> Console:
        return self

    def __exit__(self, *_: object) -> None:
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if not self.process.stdin:
            os.close(self.input)
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            if stream:
                stream.close()

    def read(self) -> bool:
        """Waits for what the program writes next and keeps it; False once
        all its output has ended, or its time."""
        if not self.reading:
            return False
        remaining = self.deadline - time.monotonic()
        if remaining <= 0:
            self.timed_out = True
            return False
        ready, _, _ = select.select(list(self.reading), [], [], remaining)
        for descriptor in ready:
            try:
                data = os.read(descriptor, 4096)
            except OSError:  # a terminal whose last user has gone
                data = b""
            if data:
                self.reading[descriptor].extend(data)
            else:
                del self.reading[descriptor]
        return True

    def wait_for(self, shown: Callable[[], bool]) -> bool:
        """Reads until shown() holds; False if the output or the time ends
        first."""
        while not shown():
            if not self.read():
                return False
        return True

    def type(self, data: bytes) -> None:
        try:
            os.write(self.input, data)
        except OSError:
            # The program has stopped reading: its output and status say
            # what it did.
            pass

    def end(self, kill: bool = False) -> int:
        """Reads the rest of the output and waits for the program to end,
        killing it first with kill, or when its time is out. Its exit
        status; negative, the signal that ended it."""
        if kill:
            self.process.kill()
        while self.read():
            pass
        try:
            status = self.process.wait(timeout=max(self.deadline - time.monotonic(), 0))
        except subprocess.TimeoutExpired:
            self.timed_out = True
        if self.timed_out:
            self.process.kill()
            status = self.process.wait()
        return status
