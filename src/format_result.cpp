#include "format_result.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace {

constexpr int significant_digits = 6;
// Room for the longest text to_chars gives here, "-1.23457e-308", and more.
constexpr std::size_t buffer_size = 32;

// Read at every call, so that the setting in force when a number is written
// is the one that counts.
std::size_t minimum_exponent_digits()
{
    const char* const setting = std::getenv("PRINTF_EXPONENT_DIGITS");
    const bool two_digits = setting != nullptr && setting[0] >= '0' && setting[0] <= '2';
    return two_digits ? 2 : 3;
}

// Pads the exponent of to_chars' text ("1e+06", always with its sign) with
// zeros to the minimum; a text without an exponent is left as it is.
void widen_exponent(std::string& text)
{
    const std::size_t marker = text.find('e');
    if (marker == std::string::npos) {
        return;
    }
    const std::size_t digits_begin = marker + 2;  // past "e+" or "e-"
    const std::size_t digits = text.size() - digits_begin;
    const std::size_t minimum = minimum_exponent_digits();
    if (digits < minimum) {
        text.insert(digits_begin, minimum - digits, '0');
    }
}

}  // namespace

std::string format_result(double value)
{
    // A NaN's sign bit says nothing about the number, so it is never written.
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return std::signbit(value) ? "-inf" : "inf";
    }

    // to_chars rounds the exact value correctly (ties to even) and already
    // drops trailing zeros and a bare decimal point, in any locale. It cannot
    // fail: the buffer holds the longest text.
    std::array<char, buffer_size> buffer{};
    const std::to_chars_result written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      std::chars_format::general, significant_digits);
    std::string text(buffer.data(), written.ptr);
    widen_exponent(text);  // to_chars pads the exponent to two digits only
    return text;
}
