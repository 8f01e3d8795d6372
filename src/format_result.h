#ifndef POWER_FORMAT_RESULT_H
#define POWER_FORMAT_RESULT_H

#include <string>

// The text of a result: six significant digits in general notation (fixed
// when the decimal exponent after rounding is from -4 to 5, else scientific),
// trailing zeros removed, lower-case "inf" and "nan", and an exponent of at
// least three digits, or two when PRINTF_EXPONENT_DIGITS begins with 0, 1
// or 2. The same in every locale.
std::string format_result(double value);

#endif
