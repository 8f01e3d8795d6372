#include "float_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <ios>
#include <iterator>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float largest = std::numeric_limits<float>::max();
constexpr float untouched = 42.0F;  // what a read that never happens leaves

using State = std::ios_base::iostate;
constexpr State good = std::ios_base::goodbit;
constexpr State eof = std::ios_base::eofbit;
constexpr State fail = std::ios_base::failbit;

struct ReadCase {
    std::string input;
    float value;
    State state;
    std::string rest;  // what the stream still holds after the read
};

// An input as a failure shows it: a long one by its ends and its length.
std::string shown(const std::string& input)
{
    constexpr std::size_t most = 60;
    if (input.size() <= most) {
        return '"' + input + '"';
    }
    return '"' + input.substr(0, most / 2) + "..." + input.substr(input.size() - most / 2) +
           "\" (" + std::to_string(input.size()) + " characters)";
}

std::string zeros(std::size_t count)
{
    std::string text(count, '0');  // {count, '0'} would be two characters
    return text;
}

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

        const std::string context = "input " + shown(row.input);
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

// The digits of a tie's neighbour decide it, however far down they are:
// rounded first to double, this number would become the tie 1 + 2^-24
// itself, and then go to the even float, 1.
TEST(FloatReader, RoundsOnceFromEveryDigit)
{
    const float above_one = std::nextafter(1.0F, 2.0F);  // 1 + 2^-23
    expect_reads({
        {"1.00000005960464477539062501", above_one, eof, ""},
        {"1.000000059604644775390625", 1.0F, eof, ""},  // the tie: to the even 1
        {"1.00000005960464477539062499", 1.0F, eof, ""},
        {"1.000000059604644775390625" + zeros(5000) + "1", above_one, eof, ""},
    });
}

// The reader keeps only a number's first digits, and whether any later one
// is non-zero. A tie a million digits long still goes to the even float, and
// a 1 after it still rounds up.
TEST(FloatReader, DecidesTiesFromDigitsOfAnyLength)
{
    // 1 + 2^-24, the midpoint between 1 and the next float.
    const std::string midpoint_above_one = "1.000000059604644775390625";
    // 2^-150, times 10^46: the midpoint between 0 and the smallest subnormal.
    const std::string half_the_smallest =
        "7.0064923216240853546186479164495806564013097093825788587"
        "8534141944895541342930300743319094181060791015625";
    const float above_one = std::nextafter(1.0F, 2.0F);
    const float smallest = std::numeric_limits<float>::denorm_min();  // 2^-149
    const std::string million = zeros(1'000'000);
    expect_reads({
        {midpoint_above_one + million + "1", above_one, eof, ""},
        {midpoint_above_one + million, 1.0F, eof, ""},
        {midpoint_above_one + million + " 2", 1.0F, good, " 2"},
        {half_the_smallest + "e-46", 0.0F, eof, ""},
        {"-" + half_the_smallest + "e-46", -0.0F, eof, ""},  // the tie keeps its sign
        {"-" + half_the_smallest + million + "1e-46", -smallest, eof, ""},
        {half_the_smallest + million + "e-46", 0.0F, eof, ""},
    });
}

// The longest midpoints between two floats have 113 significant digits: this
// one, (2^25 - 3) * 2^-150, lies between (2^24 - 2) * 2^-149, even, and the
// odd float above it, so that on the midpoint it rounds down to the even one.
// Its last digit, or a sticky digit a thousand zeros after it, tips it.
TEST(FloatReader, ReadsTheLongestMidpointsExactly)
{
    const std::string longest = "2.350988491449805367214912435885053862149911421504883761540137"
                                "6489965919354407919428240347770042717456817626953125e-38";
    const std::string digits = longest.substr(0, longest.find('e'));
    const float lower = std::ldexp(static_cast<float>((1 << 24) - 2), -149);
    const float upper = std::nextafter(lower, 1.0F);
    expect_reads({
        {longest, lower, eof, ""},
        {digits.substr(0, digits.size() - 1) + "4" + std::string(1000, '9') + "e-38", lower, eof,
         ""},
        {digits + zeros(1000) + "1e-38", upper, eof, ""},
    });
}

// Exponents and zeros of any length: the number's value alone counts, not
// how its exponent is written.
TEST(FloatReader, ReadsExponentsOfAnyLength)
{
    expect_reads({
        {"3" + zeros(20000) + "e-20000", 3.0F, eof, ""},
        {"1" + zeros(30000) + "e-30000 5", 1.0F, good, " 5"},
        {"0." + zeros(30000) + "1e30010", 1e9F, eof, ""},
        {"1e" + zeros(5000) + "5", 1e5F, eof, ""},
        {"1e-" + zeros(5000) + "5", 1e-5F, eof, ""},
        {"1e" + std::string(5000, '9'), largest, fail | eof, ""},
        {"-1e+" + std::string(5000, '9') + " 2", -largest, fail, " 2"},
        {"1e-" + std::string(5000, '9'), 0.0F, eof, ""},
        {"0e" + std::string(5000, '9'), 0.0F, eof, ""},
        {"0." + zeros(5000) + "e" + std::string(5000, '9'), 0.0F, eof, ""},
    });
}

// At the edges of what a float holds, which the reader decides by itself
// from the exponent of the first digit.
TEST(FloatReader, ReadsTheEdgesOfTheFloatRange)
{
    const float smallest = std::numeric_limits<float>::denorm_min();  // about 1.4e-45
    expect_reads({
        {"3.4028235677973366e38", largest, eof, ""},         // below the midpoint to 2^128
        {"3.4028235677973367e38", largest, fail | eof, ""},  // above it
        {"9.99e38", largest, fail | eof, ""},
        {"1e38", 1e38F, eof, ""},
        {"1.4e-45", smallest, eof, ""},
        {"7.1e-46", smallest, eof, ""},  // above half the smallest subnormal
        {"7.0e-46", 0.0F, eof, ""},      // below it
        {"9.9e-47", 0.0F, eof, ""},
        {"-9.9e-47", -0.0F, eof, ""},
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

// A source that gives its text, then fails as a C stream does on a read
// error: errno tells why, and the read gives no character.
class FailingAfterText : public std::streambuf {
public:
    explicit FailingAfterText(std::string text) : text_(std::move(text))
    {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override
    {
        errno = EIO;
        return traits_type::eof();
    }

private:
    std::string text_;
};

// Converting 1e-40, a subnormal, sets errno to ERANGE in the C library; the
// reader keeps the errno of the failed read that ended the number, since
// that is what tells the user why reading stopped.
TEST(FloatReader, KeepsTheErrnoOfAFailedRead)
{
    FailingAfterText source("1e-40");
    std::istream stream(&source);
    use_float_reader(stream);
    float value = untouched;
    errno = 0;
    stream >> value;
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(value, 1e-40F);
}

}  // namespace
