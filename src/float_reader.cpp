#include "float_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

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

// What was taken of a number: its sign, its significant digits (from the
// first non-zero one, trailing zeros dropped: "0.0120" gives "12") and the
// decimal exponent of the first of them ("0.0120" gives -2).
struct TakenNumber {
    bool complete = false;  // whether the characters taken form a number
    bool negative = false;
    std::string digits;
    long long exponent = 0;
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

// Takes the digits and the one point of a number into number.digits and
// number.exponent; returns whether there was a digit. Each digit of the
// integer part from the first significant one moves the first digit's
// exponent up, each zero after the point and before any significant digit
// moves it down.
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
        if (number.digits.empty() && character == '0') {
            position = point ? saturated(position - 1) : position;
            continue;
        }
        number.digits.push_back(character);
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
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    return number;
}

// The float nearest to the number, or an infinity when it is too large.
// Only a number within a float's reach goes to strtof, as every significant
// digit (a tie is decided by the last of them) with an exponent of two
// digits at most, so no C library's limit on the exponents it reads applies.
float nearest_float(const TakenNumber& number)
{
    const float zero = number.negative ? -0.0F : 0.0F;
    if (number.digits.empty() || number.exponent <= underflow_exponent) {
        return zero;
    }
    if (number.exponent >= overflow_exponent) {
        return number.negative ? -std::numeric_limits<float>::infinity()
                               : std::numeric_limits<float>::infinity();
    }
    const std::string text = (number.negative ? "-0." : "0.") + number.digits + "e" +
                             std::to_string(number.exponent + 1);
    // strtof sets errno on an overflow or underflow, which say nothing here;
    // errno may still tell why reading the input failed.
    const int reading_errno = errno;
    const float converted = std::strtof(text.c_str(), nullptr);
    errno = reading_errno;
    return converted;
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
