"""Numbers millions of digits long are read in the same small memory as a
short one. Each run is measured at the moment the program has read its
first number and shown "m=" (the number's end was a blank, so it need not
look further), while it waits for the second."""

import pytest

TIME_LIMIT = 60.0
DIGITS = 10 ** 7
MOST_MEMORY_BEYOND_A_SHORT_NUMBER = 4 * 2 ** 20  # bytes; 10^7 digits kept would take 10 MB


def peak_memory_reading(power, first, answer):
    """The peak memory of a run given first, a blank and 3."""
    with power.session(TIME_LIMIT) as session:
        session.expect(b"n=")
        session.type(first + b" ")
        session.expect(b"n=m=")
        peak = session.peak_memory()
        session.type(b"3")
        session.end_input()
        session.expect(b"n=m=" + answer)
        assert session.wait() == 0
        assert session.out == b"n=m=" + answer
    return peak


@pytest.mark.parametrize("first, answer", [
    pytest.param(b"1" + b"0" * DIGITS + b"e-%d" % DIGITS, b"1", id="OneWrittenLong"),
    pytest.param(b"2." + b"3" * DIGITS, b"Introduceti numere intregi pozitive",
                 id="FractionWrittenLong"),
])
def test_a_long_number_takes_no_more_memory_than_a_short_one(power, first, answer):
    short_peak = peak_memory_reading(power, b"1", b"1")
    long_peak = peak_memory_reading(power, first, answer)
    assert long_peak - short_peak < MOST_MEMORY_BEYOND_A_SHORT_NUMBER, (
        f"{long_peak} bytes at most reading {len(first)} characters, {short_peak} reading one")
