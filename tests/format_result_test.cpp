/*
 * Checks the exact text format_result gives for a double: six significant digits, fixed or
 * scientific notation, and an exponent whose least width depends on an environment variable. Each
 * test first creates an ExponentDigitsSetting, which holds that variable at a known value until
 * the end of its scope, then compares results with literal texts, mostly through a table given to
 * expect_texts. The variable belongs to the whole process, so these tests must not run at the same
 * time in several threads.
 */
#include "format_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets PRINTF_EXPONENT_DIGITS for one test (nullopt unsets it) and puts back
// what was there before.
class ExponentDigitsSetting {
public:
    explicit ExponentDigitsSetting(const std::optional<std::string>& setting)
    {
        // The old value is copied before apply runs, since changing the environment may invalidate
        // the pointer from getenv.
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        apply(setting);
    }
    ~ExponentDigitsSetting() { apply(saved_); }
    ExponentDigitsSetting(const ExponentDigitsSetting&) = delete;
    ExponentDigitsSetting& operator=(const ExponentDigitsSetting&) = delete;

private:
    static constexpr const char* name = "PRINTF_EXPONENT_DIGITS";
    static void apply(const std::optional<std::string>& setting)
    {
#ifdef _WIN32
        // Windows has no setenv; _putenv_s with an empty value unsets.
        ::_putenv_s(name, setting ? setting->c_str() : "");
#else
        if (setting) {
            ::setenv(name, setting->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
#endif
    }
    // Empty when the variable was not set before, so that the destructor unsets it again.
    std::optional<std::string> saved_;
};

struct Case {
    double value;
    const char* text;
};

void expect_texts(const std::vector<Case>& cases)
{
    for (const Case& row : cases) {
        // Hexfloat shows the exact double, which tells apart neighbours that look alike in
        // decimal.
        EXPECT_EQ(format_result(row.value), row.text) << "value " << std::hexfloat << row.value;
    }
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(FormatResult, WholeValuesBelowOneMillionAreWrittenInFull)
{
    const ExponentDigitsSetting unset(std::nullopt);
    expect_texts({{0.0, "0"},
                  {1.0, "1"},
                  {1024.0, "1024"},
                  {100000.0, "100000"},
                  {999999.0, "999999"},
                  {999999.4, "999999"}});
}

// The halves here are exact in binary, so they are true ties: 123456.5 stays at the even 123456,
// while 123457.5 goes up to 123458.
TEST(FormatResult, RoundsToSixDigitsWithTiesToEven)
{
    const ExponentDigitsSetting unset(std::nullopt);
    expect_texts({
        {1953125.0, "1.95312e+006"},  // 5^9, exactly halfway: down to the even 2
        {1520875.0, "1.52088e+006"},  // 115^3, exactly halfway: up to the even 8
        {123456.5, "123456"},
        {123457.5, "123458"},
        {999999.5, "1e+006"},  // carries into the next power of ten
        {1048576.0, "1.04858e+006"},
        {1234567.0, "1.23457e+006"},
    });
}

// Fixed notation starts at exponent -4. 0.000099999996 has exponent -5, but six digits round it to
// 1.00000e-4, so it is fixed; 0.0000999994 stays at 9.99994e-5 and is scientific.
TEST(FormatResult, SwitchesToScientificByTheExponentAfterRounding)
{
    const ExponentDigitsSetting unset(std::nullopt);
    expect_texts({
        {1e6, "1e+006"},
        {1e-4, "0.0001"},
        {0.000099999996, "0.0001"},  // rounds up to 1e-4, so stays fixed
        {0.0000999994, "9.99994e-005"},
        {0.00012345, "0.00012345"},
        {1.5, "1.5"},
        {0.25, "0.25"},
        {123.456, "123.456"},
    });
}

// 7^8 rounds to 5.76480e+006, whose last zero goes; 1e6 loses its point as well.
TEST(FormatResult, DropsTrailingZerosInBothNotations)
{
    const ExponentDigitsSetting unset(std::nullopt);
    expect_texts({{5764801.0, "5.7648e+006"},  // 7^8
                  {1e6, "1e+006"},
                  {2.5, "2.5"},
                  {std::ldexp(1.0, 100), "1.26765e+030"}});
}

// The setting gives a least width, not a limit: 308 and 324 keep three digits even when two are
// asked for.
TEST(FormatResult, WritesExponentsBeyondThreeDigitsInFull)
{
    for (const char* setting : {"", "2"}) {
        const ExponentDigitsSetting digits{std::string(setting)};
        expect_texts({{1e308, "1e+308"},
                      {std::numeric_limits<double>::max(), "1.79769e+308"},
                      {std::numeric_limits<double>::denorm_min(), "4.94066e-324"}});
    }
}

TEST(FormatResult, ExponentDigitsFollowTheFirstCharacterOfTheSetting)
{
    struct Setting {
        std::optional<std::string> value;
        const char* million;
    };
    // Only a first character of 0, 1 or 2 gives two digits, so "25" acts as "2". Unset and empty
    // expect the same text, which suits Windows, where setting an empty value unsets the variable.
    const std::vector<Setting> settings = {
        {std::nullopt, "1e+006"}, {"", "1e+006"}, {"3", "1e+006"}, {"x", "1e+006"},
        {"0", "1e+06"},           {"1", "1e+06"}, {"2", "1e+06"},  {"25", "1e+06"},
    };
    for (const Setting& setting : settings) {
        // Destroyed at the end of each turn, so every row starts from the original environment.
        const ExponentDigitsSetting digits(setting.value);
        EXPECT_EQ(format_result(1e6), setting.million)
            << "PRINTF_EXPONENT_DIGITS=" << setting.value.value_or("(unset)");
    }
    // Negative exponents are padded to the same width: -5 becomes -05.
    const ExponentDigitsSetting two{std::string("2")};
    EXPECT_EQ(format_result(1.5e-5), "1.5e-05");
}

// Zero and infinity keep their sign, but NaN is written without one.
TEST(FormatResult, WritesSignsAndSpecialValues)
{
    const ExponentDigitsSetting unset(std::nullopt);
    expect_texts({{-0.0, "-0"},
                  {-2.5, "-2.5"},
                  {-1e6, "-1e+006"},
                  {infinity, "inf"},
                  {-infinity, "-inf"},
                  {nan, "nan"},
                  {std::copysign(nan, -1.0), "nan"}});  // without its sign bit
}

}  // namespace
