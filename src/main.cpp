// power: asks for a base n and an exponent m and writes n to the power m when
// both are non-negative whole numbers, or else one fixed message.

#include "float_reader.h"
#include "format_result.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <string_view>

namespace {

// Truncation toward zero. A value with no 32-bit truncation (2^31 or more,
// -2^31 - 1 or less, or NaN) is taken as the most negative 32-bit value, so
// that every value of 2^31 or more counts as whole. A plain cast of such a
// value would be undefined behaviour.
std::int32_t truncate_to_int32(float value)
{
    const auto wide = static_cast<double>(value);
    const bool representable = wide > -2147483649.0 && wide < 2147483648.0;
    return representable ? static_cast<std::int32_t>(wide)
                         : std::numeric_limits<std::int32_t>::min();
}

// Whether value lies strictly between its truncation and the next integer.
// Both bounds are exact in double, so nothing is rounded to single precision.
bool is_fractional(float value, std::int32_t truncated)
{
    const auto wide = static_cast<double>(value);
    const double below = truncated;
    return wide > below && wide < below + 1.0;
}

// Writes text and flushes it at once. The input stream's tie would flush
// before each read anyway, but flushing here sees a failed write while errno
// still tells why: the reads that follow may change errno. errno is cleared
// before the write, not just before the flush, because an unbuffered stream
// (a character device on Windows) fails in the write itself. Only the first
// failure is kept.
void write_output(std::string_view text, int& first_write_error)
{
    errno = 0;
    std::cout << text;
    std::cout.flush();
    if (first_write_error == 0 && (!std::cout || std::ferror(stdout) != 0)) {
        first_write_error = errno != 0 ? errno : EIO;
    }
}

// Reads one number from standard input. A read that fails (a directory, a
// closed descriptor: the C stream's error, since std::cin reads through
// stdio) stops the reading as the end of the input would; but it is no end
// of the input, and the answer rests on it, so the reason of the first is
// kept, to be reported.
void read_input(float& number, int& first_read_error)
{
    errno = 0;
    std::cin >> number;
    if (first_read_error == 0 && std::ferror(stdin) != 0) {
        first_read_error = errno != 0 ? errno : EIO;
    }
}

}  // namespace

int main()
{
    // A number that is never read (the input ended, or an earlier read
    // failed) stays NaN, so it fails the sign test and is rejected.
    float n = std::numeric_limits<float>::quiet_NaN();
    float m = std::numeric_limits<float>::quiet_NaN();
    int read_error = 0;
    int write_error = 0;
    use_float_reader(std::cin);

    write_output("n=", write_error);
    read_input(n, read_error);
    write_output("m=", write_error);
    read_input(m, read_error);

    const std::int32_t x = truncate_to_int32(n);
    const std::int32_t y = truncate_to_int32(m);
    const bool non_negative = n >= 0.0F && m >= 0.0F;  // -0 passes, NaN fails
    const bool whole = !is_fractional(n, x) && !is_fractional(m, y);
    if (non_negative && whole) {
        write_output(format_result(std::pow(static_cast<double>(n), static_cast<double>(m))),
                     write_error);
    } else {
        write_output("Introduceti numere intregi pozitive", write_error);
    }

    // Every input gives status 0; only input that could not be read, or
    // output that was lost, is a failure. Each is reported, in that order.
    if (read_error != 0) {
        std::cerr << "power: read error: " << std::strerror(read_error) << '\n';
    }
    if (write_error != 0) {
        std::cerr << "power: write error: " << std::strerror(write_error) << '\n';
    }
    return read_error != 0 || write_error != 0 ? 1 : 0;
}
