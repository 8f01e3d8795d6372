#include "float_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ios>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float largest = std::numeric_limits<float>::max();
constexpr float untouched = 42.0F;  // what a read that never happens leaves

using State = std::ios_base::iostate;
constexpr State good = std::ios_base::goodbit;
constexpr State eof = std::ios_base::eofbit;
constexpr State fail = std::ios_base::failbit;

struct ReadCase {
    const char* input;
    float value;
    State state;
    const char* rest;  // what the stream still holds after the read
};

// One formatted extraction, as main makes it: the sentry skips white space,
// then the facet reads.
void expect_reads(const std::vector<ReadCase>& cases)
{
    for (const ReadCase& row : cases) {
        std::istringstream stream(row.input);
        use_float_reader(stream);
        float value = untouched;
        stream >> value;
        const State state = stream.rdstate();
        stream.clear();
        const std::string rest{std::istreambuf_iterator<char>(stream), {}};

        const std::string context = std::string("input \"") + row.input + "\"";
        // Compared bit for bit: -0 is not 0, and a nearby float is not the one.
        EXPECT_EQ(std::signbit(value), std::signbit(row.value)) << context;
        EXPECT_EQ(value, row.value) << context << std::hexfloat << ", value " << value;
        EXPECT_EQ(state, row.state) << context;
        EXPECT_EQ(rest, row.rest) << context;
    }
}

TEST(FloatReader, TakesSignDigitsPointAndExponent)
{
    expect_reads({
        {"2 10", 2.0F, good, " 10"},
        {" \t\n10", 10.0F, eof, ""},
        {"+2e1", 20.0F, eof, ""},
        {"-2.5", -2.5F, eof, ""},
        {"-0", -0.0F, eof, ""},
        {"3.", 3.0F, eof, ""},
        {".5", 0.5F, eof, ""},
        {"1E2", 100.0F, eof, ""},
        {"25e-1", 2.5F, eof, ""},
        {"1e+2 3", 100.0F, good, " 3"},
    });
}

TEST(FloatReader, StopsAtTheFirstCharacterThatCannotContinue)
{
    expect_reads({
        {"12x", 12.0F, good, "x"},
        {"1.2.3", 1.2F, good, ".3"},
        {"2,5", 2.0F, good, ",5"},
        {"0x10", 0.0F, good, "x10"},  // no hex
        {"1e5e5", 1e5F, good, "e5"},
        {"1-2", 1.0F, good, "-2"},
    });
}

TEST(FloatReader, RoundsCorrectlyToTheNearestFloat)
{
    expect_reads({
        {"0.1", 0.1F, eof, ""},
        {"2.00000001", 2.0F, eof, ""},
        {"16777217", 16777216.0F, eof, ""},  // a tie, to the even neighbour
        {"16777219", 16777220.0F, eof, ""},
        {"3.4028235e38", largest, eof, ""},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000001e75", 100.0F,
         eof, ""},  // 1e-73 times 1e75
    });
}

TEST(FloatReader, TooSmallIsKeptAsConvertedWithoutFailing)
{
    expect_reads({
        {"1e-50 5", 0.0F, good, " 5"},
        {"-1e-50", -0.0F, eof, ""},
        {"1e-40", 1e-40F, eof, ""},  // subnormal
    });
}

TEST(FloatReader, TooLargeIsTheLargestFloatOfItsSignAndFails)
{
    expect_reads({
        {"1e39 2", largest, fail, " 2"},
        {"-1e39", -largest, fail | eof, ""},
        {"1000000000000000000000000000000000000000", largest, fail | eof, ""},
    });
}

TEST(FloatReader, IncompleteNumberIsZeroAndFails)
{
    expect_reads({
        {"abc", 0.0F, fail, "abc"},
        {"inf 2", 0.0F, fail, "inf 2"},
        {"nan", 0.0F, fail, "nan"},
        {"e5", 0.0F, fail, "e5"},
        {"-", 0.0F, fail | eof, ""},
        {"-x", 0.0F, fail, "x"},
        {".", 0.0F, fail | eof, ""},
        {"+.e1", 0.0F, fail, "e1"},
        {"1e", 0.0F, fail | eof, ""},
        {"1e+", 0.0F, fail | eof, ""},
        {"1e 2", 0.0F, fail, " 2"},
        {"1ex", 0.0F, fail, "x"},
    });
}

TEST(FloatReader, EndOfInputBeforeAnyCharacterLeavesTheValue)
{
    expect_reads({
        {"", untouched, fail | eof, ""},
        {" \n\t ", untouched, fail | eof, ""},
    });
}

}  // namespace
