#ifndef POWER_FLOAT_READER_H
#define POWER_FLOAT_READER_H

#include <ios>
#include <iosfwd>
#include <iterator>
#include <locale>

// The rules by which power reads a number, the same with every standard
// library (they disagree on hex, "inf", underflow and how far to read). An
// istream imbued with this facet reads a float as: an optional sign, then
// digits with at most one decimal point, then, only after at least one digit,
// "e" or "E" with an optional sign and digits. Reading stops at the first
// character that cannot continue the number, which stays in the stream.
// - The value is what was taken, correctly rounded to the nearest float
//   (ties to even), however many digits the number or its exponent has, in
//   the same small memory for any length. The reader decides by itself what
//   is too large or too small for a float, and has the C library (strtof)
//   round only what lies between, rewritten as an integer of at most 121
//   digits with a short exponent, so no C library's limits or locale apply.
// - Characters that form no complete number ("", "-", ".", "1e", "1e+"):
//   the value is 0 and failbit is set.
// - Too large for a float: the largest float of that sign, and failbit.
// - Too small: the converted value (0 or the nearest subnormal), no failure.
// - eofbit is set when reading reached the end of the input.
// White space before the number, and end of input before any character, are
// the stream's own sentry's business, as for any formatted extraction. Every
// other type reads as the standard library's num_get does.
class FloatReader : public std::num_get<char> {
protected:
    iter_type do_get(iter_type next, iter_type end, std::ios_base& stream,
                     std::ios_base::iostate& state, float& value) const override;
    using std::num_get<char>::do_get;
};

// Makes the stream read floats by FloatReader's rules, everything else in the
// classic "C" locale.
void use_float_reader(std::istream& stream);

#endif
