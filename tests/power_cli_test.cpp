// Runs the built power binary with piped standard input and compares its
// exact output bytes and exit status.

#include "run_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A Windows build runs under Wine; what differs there is a row's expected
// value, never whether the row runs.
constexpr bool windows = POWER_BINARY_IS_WINDOWS != 0;

// The program under test, after what runs it (wine), if anything.
std::vector<std::string> power_command()
{
    if (std::string(POWER_LAUNCHER).empty()) {
        return {POWER_BINARY};
    }
    return {POWER_LAUNCHER, POWER_BINARY};
}

struct CliCase {
    const char* name;
    std::string input;
    std::string out;  // expected standard output, byte for byte
    std::optional<std::string> exponent_digits = std::nullopt;  // PRINTF_EXPONENT_DIGITS
    OutputTarget target = OutputTarget::pipe;
    std::string err = "";
    int exit_status = 0;
    int signal = 0;
};

void PrintTo(const CliCase& c, std::ostream* os)
{
    *os << c.name;
}

class PowerCli : public testing::TestWithParam<CliCase> {};

TEST_P(PowerCli, WritesExactOutputAndStatus)
{
    const CliCase& c = GetParam();
    std::vector<std::string> environment = environment_without("PRINTF_EXPONENT_DIGITS");
    if (c.exponent_digits) {
        environment.push_back("PRINTF_EXPONENT_DIGITS=" + *c.exponent_digits);
    }
    const ProcessResult result = run_process(power_command(), c.input, environment, c.target);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, c.signal == 0 ? c.exit_status : -1);
    EXPECT_EQ(result.signal, c.signal);
}

std::string case_name(const testing::TestParamInfo<CliCase>& info)
{
    return info.param.name;
}

const std::string rejected = "n=m=Introduceti numere intregi pozitive";

const std::vector<CliCase> dialogue_cases = {
    {"Power", "2 10", "n=m=1024"},
    {"NumbersOnSeparateLines", " \t2\n\n10\n", "n=m=1024"},
    {"ZeroToTheZero", "0 0", "n=m=1"},
    {"SignsAndExponentsAreRead", "+2e1 +2", "n=m=400"},
    {"WholeNumberWrittenWithPoint", "2.0 3.", "n=m=8"},
    {"FractionalBase", "2.5 2", rejected},
    {"FractionalExponent", "2 2.5", rejected},
    {"NegativeBase", "-3 2", rejected},
    {"NegativeExponent", "2 -3", rejected},
    {"NegativeAndFractional", "-2.5 2", rejected},
    {"FractionOfWholeExponentIsStillRejected", "0.5 0", rejected},
    {"NegativeZeroIsZero", "-0 3", "n=m=-0"},
    {"NegativeZeroExponent", "2 -0", "n=m=1"},
    {"FractionRoundedToWholeFloat", "2.00000001 3", "n=m=8"},
    {"BeyondInt32CountsAsWhole", "3e9 1", "n=m=3e+009"},
    {"LargestFloatBelowTwoToThe31", "2147483520 1", "n=m=2.14748e+009"},
    {"TooSmallForFloatIsZero", "1e-50 5", "n=m=0"},
    {"BeyondFloatWithinDouble", "2 200", "n=m=1.60694e+060"},
    {"OverflowIsInfinite", "10 400", "n=m=inf"},
    {"TwoExponentDigits", "10 6", "n=m=1e+06", "2"},
    {"ThreeExponentDigitsByDefault", "10 6", "n=m=1e+006"},
    {"UnreadableExponentIsZero", "3 abc", "n=m=1"},
    {"HexIsNotRead", "2 0x10", "n=m=1"},
    {"InfinityIsNotRead", "inf 2", rejected},
    {"LetterAfterDigitsIsLeftForTheExponent", "12x", "n=m=1"},
    {"DecimalCommaEndsTheNumber", "2,5 3", "n=m=1"},
    {"UnreadableBaseStopsReading", "abc 2", rejected},
    {"DanglingExponentMarker", "1e 2", rejected},
    {"TooLargeForFloatStopsReading", "1e39 2", rejected},
    {"TooLargeExponentIsLargestFloat", "2 1e39", "n=m=inf"},
    {"NoInput", "", rejected},
    {"OnlyOneNumber", "5", rejected},
    {"ThirdNumberIsIgnored", "4 5 6", "n=m=1024"},
};
INSTANTIATE_TEST_SUITE_P(Dialogue, PowerCli, testing::ValuesIn(dialogue_cases), case_name);

// Standard error is in text mode on Windows: a line ends in "\r\n".
CliCase lost_output(const char* name, const char* input, OutputTarget target, const char* reason)
{
    const std::string line =
        std::string("power: write error: ") + reason + (windows ? "\r\n" : "\n");
    return {name, input, "", std::nullopt, target, line, 1};
}

const char* const no_space = "No space left on device";

const std::vector<CliCase> output_cases = {
    lost_output("FullDevice", "2 10", OutputTarget::full_device, no_space),
    // The read of 1e-50 sets errno to ERANGE after the first write has failed.
    lost_output("FullDeviceErrorOutlivesLaterErrno", "1e-50 10", OutputTarget::full_device,
                no_space),
    lost_output("FullDeviceWithRejectedInput", "-1 2", OutputTarget::full_device, no_space),
    lost_output("Closed", "2 10", OutputTarget::closed, "Bad file descriptor"),
    // Windows has no SIGPIPE: there a pipe with no reader is a write error,
    // which its C runtime reports as EINVAL.
    windows ? lost_output("BrokenPipe", "2 10", OutputTarget::broken_pipe, "Invalid argument")
            : CliCase{"BrokenPipe", "2 10", "", std::nullopt, OutputTarget::broken_pipe, "", 0,
                      SIGPIPE},
};
INSTANTIATE_TEST_SUITE_P(Output, PowerCli, testing::ValuesIn(output_cases), case_name);

// A person answers each prompt only once it is on the screen: each number is
// written only after its prompt has reached the pipe, so a prompt left in the
// output buffer while the program waits to read makes the run time out.
TEST(PowerCliTyped, EachPromptIsShownBeforeTheProgramWaits)
{
    const ProcessResult result = run_process(power_command(), {{"n=", "2\n"}, {"n=m=", "10\n"}},
                                             environment_without("PRINTF_EXPONENT_DIGITS"),
                                             OutputTarget::pipe, std::chrono::seconds(20));
    EXPECT_FALSE(result.timed_out) << "the output so far: \"" << result.out << '"';
    EXPECT_EQ(result.out, "n=m=1024");
    EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
