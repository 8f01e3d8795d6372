// Fuzzes the result format: for any double (the input's first eight bytes)
// and either exponent setting (the ninth byte's lowest bit), format_result
// gives what glibc's printf("%.6g") gives, with its exponent padded to the
// minimum digits, and "nan" for every NaN.

#include "format_result.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// printf's text ("1e+06") with its exponent padded to at least minimum
// digits.
std::string padded(std::string text, std::size_t minimum)
{
    const std::size_t marker = text.find('e');
    if (marker != std::string::npos) {
        const std::size_t digits = text.size() - (marker + 2);
        if (digits < minimum) {
            text.insert(marker + 2, minimum - digits, '0');
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double value = 0.0;
    if (size < sizeof value) {
        return 0;
    }
    std::memcpy(&value, data, sizeof value);
    const bool two_digits = size > sizeof value && (data[sizeof value] & 1U) != 0;
    if (two_digits) {
        setenv("PRINTF_EXPONENT_DIGITS", "2", 1);
    } else {
        unsetenv("PRINTF_EXPONENT_DIGITS");
    }

    std::string expected = "nan";
    if (!std::isnan(value)) {
        constexpr std::size_t room = 64;  // beyond the longest %.6g of a double
        std::array<char, room> buffer{};
        const int length = std::snprintf(buffer.data(), buffer.size(), "%.6g", value);
        expected = padded(std::string(buffer.data(), static_cast<std::size_t>(length)),
                          two_digits ? 2 : 3);
    }
    const std::string text = format_result(value);
    if (text != expected) {
        __builtin_printf("format_result(%a) gave \"%s\", printf \"%s\"\n", value, text.c_str(),
                         expected.c_str());
        std::abort();
    }
    return 0;
}
