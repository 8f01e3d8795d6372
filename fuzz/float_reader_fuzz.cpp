// Fuzzes the number reader: for any input, one formatted extraction must
// - skip the white space before the number, then take exactly the longest
//   prefix that the taking grammar allows (an optional sign, digits with at
//   most one point, and after a digit "e" or "E", an optional sign and
//   digits), leaving the rest in the stream;
// - fail exactly when what it took is no complete number, giving 0, or is
//   too large for a float, giving the largest float of its sign;
// - otherwise give what it took correctly rounded, which glibc's strtof
//   gives for any number of digits;
// - set eofbit exactly when it reached the end of the input, and leave the
//   value alone when only white space was there.
// The grammar is written here as a scan of its own, apart from the reader's
// code, and the reference for rounding is glibc's strtof on the whole text.

#include "float_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

namespace {

void check(bool holds, const char* property)
{
    if (!holds) {
        __builtin_printf("property broken: %s\n", property);
        std::abort();
    }
}

// Floats are compared by their bits: -0 is not 0.
std::uint32_t bits(float value)
{
    std::uint32_t representation = 0;
    std::memcpy(&representation, &value, sizeof value);
    return representation;
}

bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

// What the taking grammar allows at the start of text: the length of the
// longest prefix it takes, and whether that prefix is a complete number. A
// plain scan, for inputs of any length.
struct Taken {
    std::size_t length = 0;
    bool complete = false;
};

Taken taken_by_grammar(const std::string& text)
{
    std::size_t end = 0;
    const auto take_if = [&text, &end](const char* allowed) {
        const bool taken =
            end < text.size() && text[end] != '\0' && std::strchr(allowed, text[end]) != nullptr;
        end += taken ? 1 : 0;
        return taken;
    };
    take_if("+-");
    bool digits = false;
    bool point = false;
    while (end < text.size() && (is_digit(text[end]) || (text[end] == '.' && !point))) {
        digits = digits || text[end] != '.';
        point = point || text[end] == '.';
        ++end;
    }
    if (!digits) {
        return {end, false};
    }
    if (!take_if("eE")) {
        return {end, true};
    }
    take_if("+-");
    const std::size_t exponent_start = end;
    while (end < text.size() && is_digit(text[end])) {
        ++end;
    }
    return {end, end > exponent_start};
}

bool is_white_space(char character)
{
    return std::strchr(" \t\n\v\f\r", character) != nullptr && character != '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream stream(input);
    use_float_reader(stream);
    constexpr float untouched = 42.0F;
    float value = untouched;
    stream >> value;
    const std::ios_base::iostate state = stream.rdstate();
    stream.clear();
    const std::string rest{std::istreambuf_iterator<char>(stream), {}};

    std::size_t start = 0;
    while (start < input.size() && is_white_space(input[start])) {
        ++start;
    }
    const bool fail = (state & std::ios_base::failbit) != 0;
    const bool eof = (state & std::ios_base::eofbit) != 0;
    if (start == input.size()) {
        check(fail && eof && bits(value) == bits(untouched) && rest.empty(),
              "white space alone fails at the end and leaves the value");
        return 0;
    }

    const std::string number_and_rest = input.substr(start);
    const Taken taken = taken_by_grammar(number_and_rest);
    const std::string text = number_and_rest.substr(0, taken.length);
    check(rest == number_and_rest.substr(text.size()), "the longest prefix is taken");
    check(eof == rest.empty(), "eofbit is set exactly at the end of the input");

    if (!taken.complete) {
        check(fail && bits(value) == bits(0.0F), "an incomplete number is 0 and fails");
        return 0;
    }
    const float nearest = std::strtof(text.c_str(), nullptr);
    if (std::isinf(nearest)) {
        check(fail &&
                  bits(value) == bits(std::copysign(std::numeric_limits<float>::max(), nearest)),
              "a number too large is the largest float of its sign and fails");
    } else {
        check(!fail && bits(value) == bits(nearest), "a number is correctly rounded");
    }
    return 0;
}
