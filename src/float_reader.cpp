#include "float_reader.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <limits>
#include <string>

namespace {

bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

bool is_sign(char character)
{
    return character == '+' || character == '-';
}

// Takes characters into text while they continue a number; stops at
// the first that cannot, without taking it. Returns whether text is a
// complete number.
bool take_number(std::istreambuf_iterator<char>& next, const std::istreambuf_iterator<char>& end,
                 std::string& text)
{
    const auto take = [&] {
        text.push_back(*next);
        ++next;
    };
    if (next != end && is_sign(*next)) {
        take();
    }
    bool mantissa_digits = false;
    bool point = false;
    while (next != end && (is_digit(*next) || (*next == '.' && !point))) {
        mantissa_digits = mantissa_digits || *next != '.';
        point = point || *next == '.';
        take();
    }
    if (!mantissa_digits) {
        return false;
    }
    if (next == end || (*next != 'e' && *next != 'E')) {
        return true;
    }
    take();
    if (next != end && is_sign(*next)) {
        take();
    }
    bool exponent_digits = false;
    while (next != end && is_digit(*next)) {
        exponent_digits = true;
        take();
    }
    return exponent_digits;
}

}  // namespace

FloatReader::iter_type FloatReader::do_get(iter_type next, iter_type end, std::ios_base& /*stream*/,
                                           std::ios_base::iostate& state, float& value) const
{
    std::string text;
    const bool complete = take_number(next, end, text);
    if (next == end) {
        state |= std::ios_base::eofbit;
    }
    if (!complete) {
        value = 0.0F;
        state |= std::ios_base::failbit;
        return next;
    }

    // The text holds no "inf", so an infinite result can only be an overflow.
    const float converted = std::strtof(text.c_str(), nullptr);
    if (std::isinf(converted)) {
        value = std::copysign(std::numeric_limits<float>::max(), converted);
        state |= std::ios_base::failbit;
    } else {
        value = converted;  // an underflow keeps strtof's 0 or subnormal
    }
    return next;
}

void use_float_reader(std::istream& stream)
{
    // The locale owns the facet and deletes it with its last copy.
    stream.imbue(std::locale(std::locale::classic(), new FloatReader));
}
