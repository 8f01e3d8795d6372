"""The program's whole dialogue, end to end: exact standard output and error
bytes and exit status for each input, with standard output on a pipe or
somewhere it cannot be written."""

import os
import signal
import subprocess
from dataclasses import dataclass

import pytest

REJECTED = b"n=m=Introduceti numere intregi pozitive"


@dataclass
class Case:
    stdin: bytes
    out: bytes
    exponent_digits: str = None  # PRINTF_EXPONENT_DIGITS, unset when None
    windows_out: bytes = None  # where Windows writes otherwise


def case(name, stdin, out, **options):
    return pytest.param(Case(stdin, out, **options), id=name)


DIALOGUE = [
    case("Power", b"2 10", b"n=m=1024"),
    case("NumbersOnSeparateLines", b" \t2\n\n10\n", b"n=m=1024"),
    case("ZeroToTheZero", b"0 0", b"n=m=1"),
    case("SignsAndExponentsAreRead", b"+2e1 +2", b"n=m=400"),
    case("WholeNumberWrittenWithPoint", b"2.0 3.", b"n=m=8"),
    case("FractionalBase", b"2.5 2", REJECTED),
    case("FractionalExponent", b"2 2.5", REJECTED),
    case("NegativeBase", b"-3 2", REJECTED),
    case("NegativeExponent", b"2 -3", REJECTED),
    case("NegativeAndFractional", b"-2.5 2", REJECTED),
    case("FractionOfWholeExponentIsStillRejected", b"0.5 0", REJECTED),
    case("NegativeZeroIsZero", b"-0 3", b"n=m=-0"),
    case("NegativeZeroExponent", b"2 -0", b"n=m=1"),
    case("FractionRoundedToWholeFloat", b"2.00000001 3", b"n=m=8"),
    case("BeyondInt32CountsAsWhole", b"3e9 1", b"n=m=3e+009"),
    case("LargestFloatBelowTwoToThe31", b"2147483520 1", b"n=m=2.14748e+009"),
    case("TooSmallForFloatIsZero", b"1e-50 5", b"n=m=0"),
    case("BeyondFloatWithinDouble", b"2 200", b"n=m=1.60694e+060"),
    case("OverflowIsInfinite", b"10 400", b"n=m=inf"),
    case("TwoExponentDigits", b"10 6", b"n=m=1e+06", exponent_digits="2"),
    case("ThreeExponentDigitsByDefault", b"10 6", b"n=m=1e+006"),
    case("UnreadableExponentIsZero", b"3 abc", b"n=m=1"),
    case("HexIsNotRead", b"2 0x10", b"n=m=1"),
    case("InfinityIsNotRead", b"inf 2", REJECTED),
    case("LetterAfterDigitsIsLeftForTheExponent", b"12x", b"n=m=1"),
    case("DecimalCommaEndsTheNumber", b"2,5 3", b"n=m=1"),
    case("UnreadableBaseStopsReading", b"abc 2", REJECTED),
    case("DanglingExponentMarker", b"1e 2", REJECTED),
    case("TooLargeForFloatStopsReading", b"1e39 2", REJECTED),
    case("TooLargeExponentIsLargestFloat", b"2 1e39", b"n=m=inf"),
    case("NoInput", b"", REJECTED),
    case("OnlyOneNumber", b"5", REJECTED),
    case("ThirdNumberIsIgnored", b"4 5 6", b"n=m=1024"),
    # Ctrl-Z is the end of a Windows console's input, and the C runtime's
    # text mode makes it end piped input there too: 5 is never read. On Linux
    # it is a character like any other, which no number can begin.
    case("CtrlZ", b"3\x1a5", b"n=m=1", windows_out=REJECTED),
]


@pytest.mark.parametrize("case", DIALOGUE)
def test_dialogue(power, case):
    outcome = power.run(case.stdin, exponent_digits=case.exponent_digits)
    expected = case.windows_out if power.windows and case.windows_out else case.out
    assert (outcome.out, outcome.err, outcome.status) == (expected, b"", 0)


def error_line(power, kind, reason):
    """A line on standard error, in text mode on Windows."""
    return b"power: " + kind + b" error: " + reason + (b"\r\n" if power.windows else b"\n")


def write_error(power, reason):
    return error_line(power, b"write", reason)


def read_error(power, reason):
    return error_line(power, b"read", reason)


NO_SPACE = b"No space left on device"


@pytest.mark.parametrize("stdin", [
    pytest.param(b"2 10", id="FullDevice"),
    pytest.param(b"-1 2", id="FullDeviceWithRejectedInput"),
])
def test_full_device(power, stdin):
    with open("/dev/full", "wb") as full:
        outcome = power.run(stdin, stdout=full)
    assert (outcome.err, outcome.status) == (write_error(power, NO_SPACE), 1)


# node, the WASI runtime, opens each standard descriptor it was started
# without on /dev/null: there a closed output is written, and a closed input
# is empty.
def test_closed(power):
    outcome = power.run(b"2 10", stdout=subprocess.DEVNULL, close_in_child=(1,))
    if power.wasi:
        assert (outcome.err, outcome.status) == (b"", 0)
    else:
        assert (outcome.err, outcome.status) == (write_error(power, b"Bad file descriptor"), 1)


def test_broken_pipe(power):
    reader, writer = os.pipe()
    os.close(reader)
    try:
        outcome = power.run(b"2 10", stdout=writer)
    finally:
        os.close(writer)
    if power.windows:
        # Windows has no SIGPIPE: there a pipe with no reader is a write
        # error, which its C runtime reports as EINVAL.
        assert (outcome.err, outcome.status) == (write_error(power, b"Invalid argument"), 1)
    elif power.wasi:
        # Nor has WASI: its runtime reports the failed write as EPIPE.
        assert (outcome.err, outcome.status) == (write_error(power, b"Broken pipe"), 1)
    else:
        assert (outcome.err, outcome.status) == (b"", -signal.SIGPIPE)


# A failed read of standard input is no end of input: the output is what the
# end would give, but the failure is reported, by the reason of the read
# that failed, and the status is 1. Wine's C runtime gives EINVAL for both;
# node's WASI gives EBADF for a directory.
@pytest.fixture
def directory():
    descriptor = os.open("/", os.O_RDONLY)
    yield descriptor
    os.close(descriptor)


def directory_reason(power):
    if power.windows:
        return b"Invalid argument"
    return b"Bad file descriptor" if power.wasi else b"Is a directory"


def test_read_error_standard_input_a_directory(power, directory):
    outcome = power.run(None, stdin=directory)
    assert (outcome.out, outcome.err, outcome.status) == (
        REJECTED, read_error(power, directory_reason(power)), 1)


def test_read_error_standard_input_closed(power):
    outcome = power.run(None, stdin=subprocess.DEVNULL, close_in_child=(0,))
    if power.wasi:
        assert (outcome.out, outcome.err, outcome.status) == (REJECTED, b"", 0)
    else:
        reason = b"Invalid argument" if power.windows else b"Bad file descriptor"
        assert (outcome.out, outcome.err, outcome.status) == (
            REJECTED, read_error(power, reason), 1)


def test_read_and_write_errors_are_both_reported(power, directory):
    with open("/dev/full", "wb") as full:
        outcome = power.run(None, stdin=directory, stdout=full)
    assert (outcome.err, outcome.status) == (
        read_error(power, directory_reason(power)) + write_error(power, NO_SPACE), 1)
