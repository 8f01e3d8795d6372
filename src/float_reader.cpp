#include "float_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// Saturation bound of the decimal exponents counted here: far beyond any a
// float can need, far from overflowing, and beyond the length of any input,
// so that a position counted in characters is never cut short by it.
constexpr long long exponent_limit = 1'000'000'000'000'000;

// The decimal exponent of a number's first significant digit decides, by
// itself, the numbers no float can hold. From 39 on the number is at least
// 1e39, above the largest float (3.40282347e38). From -47 down it is below
// 1e-46, nearer 0 than to the smallest subnormal (1.4e-45), so it rounds to
// a zero of its sign.
constexpr long long overflow_exponent = 39;
constexpr long long underflow_exponent = -47;

bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

bool is_sign(char character)
{
    return character == '+' || character == '-';
}

long long saturated(long long value)
{
    return std::clamp(value, -exponent_limit, exponent_limit);
}

// How many significant digits of a number are kept. A number rounds to a
// float by where it lies among the floats and the midpoints between them,
// and none of those has more than 113 significant digits (the longest are
// odd multiples of 2^-150 below 2^-125: 5^150 times an odd number below
// 2^25, over 10^150). So beyond 113 digits, none lies strictly between the
// kept digits, D, and D plus one in their last place: a longer number lies
// on the same side of every one of them as D followed by a 1 when any digit
// after D is non-zero, and is D when none is. The reader keeps a few more
// than it needs, and one sticky digit: memory and the conversion's work stay
// the same for a number of any length.
constexpr std::size_t kept_digits = 120;

// What was taken of a number: its sign, its first significant digits (from
// the first non-zero one: "0.0120" gives "120"), whether a non-zero digit
// follows them, and the decimal exponent of the first of them ("0.0120"
// gives -2).
struct TakenNumber {
    bool complete = false;  // whether the characters taken form a number
    bool negative = false;
    std::array<char, kept_digits> digits{};
    std::size_t digit_count = 0;
    bool nonzero_beyond = false;  // the sticky digit
    long long exponent = 0;

    void keep(char digit)
    {
        if (digit_count < digits.size()) {
            digits[digit_count++] = digit;
        } else if (digit != '0') {
            nonzero_beyond = true;
        }
    }
};

using Iterator = std::istreambuf_iterator<char>;

// Takes a sign if one is next; returns whether it was a minus.
bool take_sign(Iterator& next, const Iterator& end)
{
    if (next == end || !is_sign(*next)) {
        return false;
    }
    const bool negative = *next == '-';
    ++next;
    return negative;
}

// Takes the digits and the one point of a number, keeping in number its
// significant digits and the exponent of the first of them; returns whether
// there was a digit. Each digit of the integer part from the first
// significant one moves the first digit's exponent up, each zero after the
// point and before any significant digit moves it down.
bool take_mantissa(Iterator& next, const Iterator& end, TakenNumber& number)
{
    long long position = -1;
    bool digits = false;
    bool point = false;
    for (; next != end; ++next) {
        const char character = *next;
        if (character == '.' && !point) {
            point = true;
            continue;
        }
        if (!is_digit(character)) {
            break;
        }
        digits = true;
        if (number.digit_count == 0 && character == '0') {
            position = point ? saturated(position - 1) : position;
            continue;
        }
        number.keep(character);
        position = point ? position : saturated(position + 1);
    }
    number.exponent = position;
    return digits;
}

// Takes the digits of a written exponent, after its marker and sign, and
// gives their value, saturated; nullopt when there is no digit.
std::optional<long long> take_exponent_digits(Iterator& next, const Iterator& end)
{
    constexpr long long base = 10;
    std::optional<long long> value;
    for (; next != end && is_digit(*next); ++next) {
        value = std::min(value.value_or(0) * base + (*next - '0'), exponent_limit);
    }
    return value;
}

// Takes characters while they continue a number; stops at the first that
// cannot, without taking it.
TakenNumber take_number(Iterator& next, const Iterator& end)
{
    TakenNumber number;
    number.negative = take_sign(next, end);
    if (!take_mantissa(next, end, number)) {
        return number;
    }
    if (next != end && (*next == 'e' || *next == 'E')) {
        ++next;
        const bool negative_exponent = take_sign(next, end);
        const std::optional<long long> written = take_exponent_digits(next, end);
        if (!written) {
            return number;
        }
        number.exponent += negative_exponent ? -*written : *written;
    }
    number.complete = true;
    return number;
}

// The float nearest to the number, or an infinity when it is too large.
// Only a number within a float's reach goes to strtof, written as an
// integer (the kept digits, then the sticky digit) and a decimal exponent of
// three digits at most: no decimal point, so the C library's locale does not
// matter, and no C library's limit on digits or exponents applies.
float nearest_float(const TakenNumber& number)
{
    const float zero = number.negative ? -0.0F : 0.0F;
    if (number.digit_count == 0 || number.exponent <= underflow_exponent) {
        return zero;
    }
    if (number.exponent >= overflow_exponent) {
        return number.negative ? -std::numeric_limits<float>::infinity()
                               : std::numeric_limits<float>::infinity();
    }
    // The magnitude's digits and the exponent of its last one: the digits,
    // "1", "e", the exponent ("-166" at the most) and a NUL. The sign is
    // given after, exactly: some C libraries (wasi-libc's) round a negative
    // number near the subnormals otherwise than its magnitude.
    constexpr std::size_t text_size = kept_digits + 1 + 1 + 4 + 1;
    const std::size_t significand_digits = number.digit_count + (number.nonzero_beyond ? 1 : 0);
    const long long last_digit_exponent =
        number.exponent + 1 - static_cast<long long>(significand_digits);
    std::array<char, text_size> text{};
    char* end = std::copy_n(number.digits.data(), number.digit_count, text.data());
    if (number.nonzero_beyond) {
        *end++ = '1';
    }
    *end++ = 'e';
    end = std::to_chars(end, &text.back(), last_digit_exponent).ptr;
    *end = '\0';
    // strtof sets errno on an overflow or underflow, which say nothing here;
    // errno may still tell why reading the input failed.
    const int reading_errno = errno;
    const float magnitude = std::strtof(text.data(), nullptr);
    errno = reading_errno;
    return number.negative ? -magnitude : magnitude;
}

}  // namespace

FloatReader::iter_type FloatReader::do_get(iter_type next, iter_type end, std::ios_base& /*stream*/,
                                           std::ios_base::iostate& state, float& value) const
{
    const TakenNumber number = take_number(next, end);
    if (next == end) {
        state |= std::ios_base::eofbit;
    }
    if (!number.complete) {
        value = 0.0F;
        state |= std::ios_base::failbit;
        return next;
    }

    const float nearest = nearest_float(number);
    if (std::isinf(nearest)) {
        value = std::copysign(std::numeric_limits<float>::max(), nearest);
        state |= std::ios_base::failbit;
    } else {
        value = nearest;  // an underflow keeps its 0 or subnormal
    }
    return next;
}

void use_float_reader(std::istream& stream)
{
    // The locale owns the facet and deletes it with its last copy.
    stream.imbue(std::locale(std::locale::classic(), new FloatReader));
}
