"""A model of what power writes for an input, built from its rules alone.

Reading: white space (blank, tab, line feed, vertical tab, form feed,
carriage return) is skipped; a number is an optional sign, digits with at
most one decimal point, then, after at least one digit, "e" or "E", an
optional sign and digits; reading stops at the first character that cannot
continue it. What is taken is rounded to the nearest float, ties to even,
from its exact value: a value too large gives the largest float of its sign
and stops the reading, characters that form no number give 0 and stop it,
and input that ends before a number stops it with the number unread. A
number never read is rejected. On Windows the input ends at the first
Ctrl-Z.

Accepting: both numbers at least zero (-0 counts), both whole.

The answer: n to the power m, exact, rounded to a double; then six
significant digits, ties to even, fixed from 1e-4 up to below 1e6, else
scientific with at least three exponent digits.

Every value here is exact: fractions.Fraction for the numbers read, Python
integers for the powers.
"""

import math
import sys
from fractions import Fraction

# Digit strings thousands long are read here as integers.
if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

MESSAGE = b"Introduceti numere intregi pozitive"
WHITE_SPACE = b" \t\n\v\f\r"
CTRL_Z = b"\x1a"

FLOAT_MANTISSA_BITS = 24
FLOAT_MIN_EXPONENT = -126  # of the smallest normal float, 2^-126
FLOAT_OVERFLOW = Fraction(2) ** 128  # the first power of two no float reaches
LARGEST_FLOAT = float(FLOAT_OVERFLOW - Fraction(2) ** (128 - FLOAT_MANTISSA_BITS))
DOUBLE_OVERFLOW = 2 ** 1024  # the first power of two no double reaches

# Decimal exponents of a first digit so far out that the number is surely
# beyond a float's range or nearer zero than to any float: there, no exact
# value is worked out.
SURELY_TOO_LARGE = 40
SURELY_TOO_SMALL = -50


def _floor_log2(value):
    """The e with 2^e <= value < 2^(e+1), for a positive Fraction."""
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    if value < Fraction(2) ** exponent:
        exponent -= 1
    return exponent


def nearest_float(value):
    """The float nearest to a Fraction, ties to even, as a Python float;
    None when it is beyond the largest float."""
    if value == 0:
        return 0.0
    magnitude = abs(value)
    exponent = max(_floor_log2(magnitude), FLOAT_MIN_EXPONENT)
    quantum = Fraction(2) ** (exponent - (FLOAT_MANTISSA_BITS - 1))
    rounded = round(magnitude / quantum) * quantum  # round() on a Fraction: ties to even
    if rounded >= FLOAT_OVERFLOW:
        return None
    return math.copysign(float(rounded), value)


class Stream:
    """The input as the program reads it, with the stream's end and failure."""

    def __init__(self, data, windows):
        self.data = data.split(CTRL_Z)[0] if windows else data
        self.position = 0
        self.ended = False
        self.failed = False

    def _take(self, allowed):
        start = self.position
        while self.position < len(self.data) and self.data[self.position] in allowed:
            self.position += 1
        return self.data[start:self.position]

    def _take_one(self, allowed):
        if self.position < len(self.data) and self.data[self.position] in allowed:
            self.position += 1
            return self.data[self.position - 1:self.position]
        return b""

    def read(self, number):
        """One extraction into a float that holds number; returns its value after."""
        if self.ended or self.failed:
            self.failed = True
            return number
        self._take(WHITE_SPACE)
        if self.position == len(self.data):
            self.ended = self.failed = True
            return number

        sign = self._take_one(b"+-")
        whole_digits = self._take(b"0123456789")
        fraction_digits = self._take(b"0123456789") if self._take_one(b".") else b""
        complete = bool(whole_digits or fraction_digits)
        exponent = 0
        if complete and self._take_one(b"eE"):
            exponent_sign = self._take_one(b"+-")
            exponent_digits = self._take(b"0123456789")
            complete = bool(exponent_digits)
            exponent = int(exponent_digits or b"0") * (-1 if exponent_sign == b"-" else 1)
        self.ended = self.position == len(self.data)
        if not complete:
            self.failed = True
            return 0.0

        negative = sign == b"-"
        digits = (whole_digits + fraction_digits).lstrip(b"0")
        if not digits:
            return -0.0 if negative else 0.0
        scale = exponent - len(fraction_digits)
        first_digit_exponent = len(digits) - 1 + scale
        if first_digit_exponent <= SURELY_TOO_SMALL:
            return -0.0 if negative else 0.0
        value = None
        if first_digit_exponent < SURELY_TOO_LARGE:
            value = nearest_float(int(digits) * Fraction(10) ** scale)
        if value is None:
            self.failed = True
            return -LARGEST_FLOAT if negative else LARGEST_FLOAT
        return -value if negative else value


def six_digits(value, exponent_digits=3):
    """A double as power writes it."""
    if math.isnan(value):
        return "nan"
    sign = "-" if math.copysign(1.0, value) < 0 else ""
    if math.isinf(value):
        return sign + "inf"
    magnitude = Fraction(abs(value))
    if magnitude == 0:
        return sign + "0"
    exponent = len(str(magnitude.numerator)) - len(str(magnitude.denominator))
    while magnitude < Fraction(10) ** exponent:
        exponent -= 1
    while magnitude >= Fraction(10) ** (exponent + 1):
        exponent += 1
    digits = round(magnitude / Fraction(10) ** (exponent - 5))  # ties to even
    if digits == 10 ** 6:
        digits //= 10
        exponent += 1
    digits = str(digits).rstrip("0") or "0"
    if -4 <= exponent < 6:
        if exponent < 0:
            return sign + "0." + "0" * (-exponent - 1) + digits
        whole, fraction = digits[:exponent + 1].ljust(exponent + 1, "0"), digits[exponent + 1:]
        return sign + whole + ("." + fraction if fraction else "")
    mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return (f"{sign}{mantissa}e{'-' if exponent < 0 else '+'}"
            f"{str(abs(exponent)).zfill(exponent_digits)}")


def power_texts(n, m):
    """Every text the power of two accepted numbers may be written as.

    C promises nothing about pow's accuracy: like that of every function of
    <math.h>, it is the implementation's to define. The C libraries power is
    built with give a result within a unit in the last place, so where the
    exact power is no double, the model accepts both doubles around it (one
    of them the correctly rounded one), and where it is a double, that double
    alone. An exact power of 2^1024 or more overflows, which pow reports as
    infinity, and only that; between DBL_MAX and 2^1024, DBL_MAX and
    infinity are the two around it.
    """
    if m == 0:
        return {"1"}
    if n == 0:
        odd = m % 2 == 1
        return {"-0" if odd and math.copysign(1.0, n) < 0 else "0"}
    if n == 1:
        return {"1"}
    if m * math.log2(n) > 1100:  # far above 2^1024, the end of the doubles
        return {"inf"}
    exact = int(n) ** int(m)
    if exact >= DOUBLE_OVERFLOW:
        return {"inf"}
    try:
        nearest = float(exact)  # correctly rounded, ties to even
    except OverflowError:
        nearest = math.inf  # between DBL_MAX and 2^1024, nearer 2^1024
    if nearest == exact:
        return {six_digits(nearest)}
    other = math.nextafter(nearest, 0.0 if nearest > exact else math.inf)
    return {six_digits(nearest), six_digits(other)}


def answers(data, windows=False):
    """Every standard output power may write for this input."""
    stream = Stream(data, windows)
    n = stream.read(math.nan)
    m = stream.read(math.nan)
    accepted = n >= 0 and m >= 0 and n.is_integer() and m.is_integer()
    if not accepted:
        return {b"n=m=" + MESSAGE}
    return {b"n=m=" + text.encode() for text in power_texts(n, m)}
