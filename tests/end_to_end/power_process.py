"""Runs the power program under test and captures what it does.

A run is a process of its own, in a session of its own: at its time limit the
whole session is killed, whatever it is doing (a program that keeps writing
is stopped as surely as one that waits), and the test fails with the output
so far.
"""

import dataclasses
import os
import selectors
import signal
import subprocess
import time

import pytest

TIME_LIMIT = 30.0  # seconds; a first start under Wine or qemu is slow, not this slow


@dataclasses.dataclass
class Outcome:
    out: bytes
    err: bytes
    status: int  # the exit status, or -N when signal N ended the program


def _kill_session(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass  # it ended as the limit came


def _shown(output, most=4000):
    output = output or b""
    if len(output) <= most:
        return repr(output)
    return f"{output[:most]!r}... ({len(output)} bytes in all)"


def _stopped_at_limit(limit, out, err):
    pytest.fail(
        f"stopped at its time limit of {limit} s\n"
        f"standard output so far: {_shown(out)}\n"
        f"standard error so far: {_shown(err)}",
        pytrace=False,
    )


class Program:
    """The program under test: its path after its launcher's words, if any."""

    def __init__(self, command, windows=False, wasi=False):
        self.command = list(command)
        self.windows = windows
        self.wasi = wasi

    @staticmethod
    def environment(exponent_digits=None):
        """This process's environment, with PRINTF_EXPONENT_DIGITS as given."""
        environment = dict(os.environ)
        environment.pop("PRINTF_EXPONENT_DIGITS", None)
        if exponent_digits is not None:
            environment["PRINTF_EXPONENT_DIGITS"] = exponent_digits
        return environment

    def run(self, stdin_bytes, *, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            close_in_child=(), exponent_digits=None, time_limit=TIME_LIMIT):
        """Runs the program once with all of stdin_bytes on a pipe.

        stdin and stdout are where standard input comes from and output goes:
        a pipe, written or read here, or a file object or descriptor (then
        stdin_bytes is None). close_in_child names descriptors closed in the
        child just before the program starts.
        """

        def close_descriptors():
            for descriptor in close_in_child:
                os.close(descriptor)

        with subprocess.Popen(
            self.command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
            env=self.environment(exponent_digits), start_new_session=True,
            preexec_fn=close_descriptors if close_in_child else None,
        ) as process:
            try:
                out, err = process.communicate(stdin_bytes, timeout=time_limit)
            except subprocess.TimeoutExpired as expired:
                _kill_session(process)
                process.wait()
                _stopped_at_limit(time_limit, expired.output, expired.stderr)
        return Outcome(out or b"", err, process.returncode)

    def session(self, time_limit=TIME_LIMIT):
        return Session(self, time_limit)


class Session:
    """A run fed as a person types: each answer only once its prompt shows."""

    def __init__(self, program, time_limit):
        self.time_limit = time_limit
        self.deadline = time.monotonic() + time_limit
        self.out = b""
        self.process = subprocess.Popen(
            program.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, env=program.environment(), start_new_session=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        if self.process.poll() is None:
            _kill_session(self.process)
        self.process.wait()
        if not self.process.stdin.closed:
            self.process.stdin.close()
        self.process.stdout.close()

    def _remaining(self):
        return max(0.0, self.deadline - time.monotonic())

    def expect(self, text):
        """Waits until everything written so far begins with text."""
        with selectors.DefaultSelector() as selector:
            selector.register(self.process.stdout, selectors.EVENT_READ)
            while not self.out.startswith(text):
                if not selector.select(self._remaining()):
                    _kill_session(self.process)
                    _stopped_at_limit(self.time_limit, self.out, None)
                chunk = os.read(self.process.stdout.fileno(), 65536)
                if not chunk:
                    pytest.fail(f"the output ended as {self.out!r}, before {text!r}")
                self.out += chunk

    def type(self, text):
        self.process.stdin.write(text)
        self.process.stdin.flush()

    def end_input(self):
        self.process.stdin.close()

    def peak_memory(self):
        """The most memory the process has held so far, in bytes (Linux's
        VmHWM: its own, or its emulator's with it)."""
        with open(f"/proc/{self.process.pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
        raise AssertionError(f"/proc/{self.process.pid}/status has no VmHWM")

    def wait(self):
        """Waits for the program to end, its standard input still open."""
        try:
            return self.process.wait(self._remaining())
        except subprocess.TimeoutExpired:
            _kill_session(self.process)
            _stopped_at_limit(self.time_limit, self.out, None)
