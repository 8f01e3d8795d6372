"""Generated inputs, each compared with the model of the rules (model.py):
the program's exact standard output, its standard error and its status.

The inputs follow the grammar of numbers and its near misses: signs, points
and exponents; values at the edges of the floats (the largest, the
subnormals, 2^24, 2^31); decimal numbers at and around the ties between two
floats, where only correct rounding from every digit gives the right float;
every kind of white space, garbage, NUL and bytes beyond ASCII; and digit
strings thousands long. The examples are drawn the same way on every run
(derandomized), as many as ctest asks for (--examples); a failure prints the
shrunk input.
"""

import struct
from fractions import Fraction

from hypothesis import example, given
from hypothesis import strategies as st

import model

DIGITS = "0123456789"


def exact_decimal(value):
    """The finite decimal text of a Fraction whose denominator is 2^a 5^b."""
    sign = "-" if value < 0 else ""
    value = abs(value)
    places = 0
    while (value * 10 ** places).denominator != 1:
        places += 1
    digits = str(value.numerator * 10 ** places // value.denominator).rjust(places + 1, "0")
    whole, fraction = digits[:len(digits) - places], digits[len(digits) - places:]
    return sign + whole + ("." + fraction if fraction else "")


def float_neighbour(value, upward):
    """The float next to a float, up or down."""
    bits = struct.unpack("<i", struct.pack("<f", value))[0]
    return struct.unpack("<f", struct.pack("<i", bits + (1 if upward else -1)))[0]


@st.composite
def plain_numbers(draw):
    """Any text of the grammar: sign, digits, at most one point, exponent."""
    sign = draw(st.sampled_from(["", "", "+", "-"]))
    whole = draw(st.text(DIGITS, max_size=12))
    fraction = draw(st.none() | st.text(DIGITS, max_size=12))
    if not whole and not fraction:
        whole = draw(st.text(DIGITS, min_size=1, max_size=3))
    mantissa = whole + ("" if fraction is None else "." + fraction)
    exponent = draw(st.none() | st.integers(-60, 60))
    marker = draw(st.sampled_from(["e", "E"]))
    exponent_sign = draw(st.sampled_from(["", "+", "-"]) if exponent is not None
                         and exponent >= 0 else st.just(""))
    return sign + mantissa + ("" if exponent is None else f"{marker}{exponent_sign}{exponent}")


WHOLE_EDGES = [0, 1, 2, 3, 10, 2 ** 24 - 1, 2 ** 24, 2 ** 24 + 1, 2 ** 24 + 2, 2 ** 31 - 128,
               2 ** 31, 2 ** 31 + 1, 2 ** 32, 3 * 10 ** 9]
FLOAT_EDGES = [model.LARGEST_FLOAT, float(model.FLOAT_OVERFLOW), 2.0 ** -149, 2.0 ** -150,
               2.0 ** -126, 2.0 ** -127, 1e-45, 7e-46, 1e38, 3.4028235e38]


@st.composite
def edge_numbers(draw):
    """Whole numbers where floats stop holding every one, and the ends of
    the float range, written in several ways."""
    value = Fraction(draw(st.sampled_from(WHOLE_EDGES))) if draw(st.booleans()) else \
        Fraction(draw(st.sampled_from(FLOAT_EDGES)))
    text = exact_decimal(value)
    style = draw(st.sampled_from(["plain", "exponent", "shifted"]))
    if style == "exponent":
        text = f"{text}e0"
    elif style == "shifted" and "." not in text:
        text = f"0.{text}e{len(text)}"
    return draw(st.sampled_from(["", "-", "+"])) + text


@st.composite
def near_ties(draw):
    """A decimal at, just above or just below the midpoint between a float
    and its neighbour, of either sign; whole floats below 2^24 most of all,
    where the two neighbours differ in being whole, and the subnormals down
    to zero, where a negative tie decides between -0, which is accepted, and
    a negative number. Only correct rounding from every digit finds the right
    neighbour: the offset here may be too small for a double to hold."""
    kind = draw(st.integers(0, 7))
    if kind >= 6:  # the smallest subnormal and zero: a negative tie's sign decides
        base, neighbour = 2.0 ** -149, 0.0
    else:
        if kind < 4:
            base = float(draw(st.integers(1, 2 ** 24 - 1) | st.integers(1, 64)))
        else:
            base = draw(st.floats(min_value=2.0 ** -149, max_value=2.0 ** 127, width=32))
        neighbour = float_neighbour(base, upward=draw(st.booleans()))
    middle = (Fraction(base) + Fraction(neighbour)) / 2
    offset = middle / 10 ** draw(st.integers(10, 60))  # of the tie's own size, as near zero
    sign = draw(st.sampled_from(["", "-"]))
    return sign + exact_decimal(middle + draw(st.sampled_from([0, 1, -1])) * offset)


@st.composite
def long_numbers(draw):
    """Zeros and exponents thousands of digits long that cancel or not."""
    zeros = draw(st.integers(1, 5000))
    digit = draw(st.sampled_from("123456789"))
    shift = draw(st.integers(-3, 3))
    return draw(st.sampled_from([
        f"{digit}{'0' * zeros}e-{zeros + shift}",
        f"0.{'0' * zeros}{digit}e{zeros + 1 + shift}",
        f"{digit}e{'0' * zeros}{abs(shift)}",
        f"{digit}e-{'9' * zeros}",
        f"{digit}e{'9' * zeros}",
        f"{digit}.{'0' * zeros}1",
    ]))


NEAR_MISSES = [b"", b"-", b"+", b".", b"-.", b"+.e1", b"e5", b"1e", b"1e+", b"1E-", b"1.2.3",
               b"1..2", b"0x10", b"inf", b"-inf", b"nan", b"infinity", b"1,5", b"1e5e5", b"--1",
               b"+-1", b"1-2", b"abc", "\u0663".encode(), "½".encode(), b"\xbd", b"1\xb2"]

NUMBERS = st.one_of(plain_numbers(), edge_numbers(), near_ties(),
                    long_numbers()).map(str.encode) | st.sampled_from(NEAR_MISSES)
SEPARATORS = st.text(st.sampled_from(" \t\n\v\f\r"), min_size=1, max_size=3)
GARBAGE = st.binary(max_size=4) | st.sampled_from([b"\0", b"\x1a", b"\xa0", b"\x85", b"\xff",
                                                   b"\xc2\xa0", b"\x0b", b"x"])


@st.composite
def inputs(draw):
    """Two numbers or near misses with white space or garbage around them."""
    parts = [draw(st.text(st.sampled_from(" \t\n\v\f\r"), max_size=2)).encode()]
    for _ in range(draw(st.integers(1, 3))):
        parts.append(draw(NUMBERS))
        parts.append(draw(SEPARATORS).encode() if draw(st.integers(0, 4)) else draw(GARBAGE))
    return b"".join(parts)


# Half the smallest subnormal, negative, on the tie and just above it: -0,
# accepted, and the smallest subnormal, negative, rejected. Tried on every
# run: inputs() puts a number such as 1 after them only now and then.
HALF_THE_SMALLEST = exact_decimal(Fraction(1, 2 ** 150))


@given(stdin=inputs())
@example(stdin=f"-{HALF_THE_SMALLEST} 1".encode())
@example(stdin=f"-{HALF_THE_SMALLEST}1 1".encode())
def test_the_program_answers_as_the_rules_say(power, stdin):
    outcome = power.run(stdin)
    expected = model.answers(stdin, windows=power.windows)
    assert outcome.out in expected, f"the rules allow only {sorted(expected)}"
    assert (outcome.err, outcome.status) == (b"", 0)
