// Runs the built power binary with piped standard input and compares its
// exact output bytes and exit status.

#include "run_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string message = "Introduceti numere intregi pozitive";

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

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class PowerCli : public testing::TestWithParam<CliCase> {};

TEST_P(PowerCli, WritesExactOutputAndStatus)
{
    const CliCase& c = GetParam();
    std::vector<std::string> environment = environment_without("PRINTF_EXPONENT_DIGITS");
    if (c.exponent_digits) {
        environment.push_back("PRINTF_EXPONENT_DIGITS=" + *c.exponent_digits);
    }
    const ProcessResult result = run_process(POWER_BINARY, c.input, environment, c.target);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_status, c.signal == 0 ? c.exit_status : -1);
    EXPECT_EQ(result.signal, c.signal);
}

const std::string rejected = "n=m=" + message;

INSTANTIATE_TEST_SUITE_P(
    Dialogue, PowerCli,
    testing::Values(
        CliCase{"Power", "2 10", "n=m=1024"},
        CliCase{"NumbersOnSeparateLines", " \t2\n\n10\n", "n=m=1024"},
        CliCase{"ZeroToTheZero", "0 0", "n=m=1"},
        CliCase{"SignsAndExponentsAreRead", "+2e1 +2", "n=m=400"},
        CliCase{"WholeNumberWrittenWithPoint", "2.0 3.", "n=m=8"},
        CliCase{"FractionalBase", "2.5 2", rejected},
        CliCase{"FractionalExponent", "2 2.5", rejected},
        CliCase{"NegativeBase", "-3 2", rejected},
        CliCase{"NegativeExponent", "2 -3", rejected},
        CliCase{"NegativeAndFractional", "-2.5 2", rejected},
        CliCase{"FractionOfWholeExponentIsStillRejected", "0.5 0", rejected},
        CliCase{"NegativeZeroIsZero", "-0 3", "n=m=-0"},
        CliCase{"NegativeZeroExponent", "2 -0", "n=m=1"},
        CliCase{"FractionRoundedToWholeFloat", "2.00000001 3", "n=m=8"},
        CliCase{"BeyondInt32CountsAsWhole", "3e9 1", "n=m=3e+009"},
        CliCase{"LargestFloatBelowTwoToThe31", "2147483520 1", "n=m=2.14748e+009"},
        CliCase{"TooSmallForFloatIsZero", "1e-50 5", "n=m=0"},
        CliCase{"OverflowIsInfinite", "10 400", "n=m=inf"},
        CliCase{"TwoExponentDigits", "10 6", "n=m=1e+06", "2"},
        CliCase{"ThreeExponentDigitsByDefault", "10 6", "n=m=1e+006"},
        CliCase{"UnreadableExponentIsZero", "3 abc", "n=m=1"},
        CliCase{"HexIsNotRead", "2 0x10", "n=m=1"},
        CliCase{"UnreadableBaseStopsReading", "abc 2", rejected},
        CliCase{"DanglingExponentMarker", "1e 2", rejected},
        CliCase{"TooLargeForFloatStopsReading", "1e39 2", rejected},
        CliCase{"TooLargeExponentIsLargestFloat", "2 1e39", "n=m=inf"},
        CliCase{"NoInput", "", rejected},
        CliCase{"OnlyOneNumber", "5", rejected},
        CliCase{"ThirdNumberIsIgnored", "4 5 6", "n=m=1024"}),
    [](const testing::TestParamInfo<CliCase>& case_info) { return std::string(case_info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Output, PowerCli,
    testing::Values(
        CliCase{"FullDevice", "2 10", "", std::nullopt, OutputTarget::full_device,
                "power: write error: No space left on device\n", 1},
        // The read of 1e-50 sets errno to ERANGE after the first write failed.
        CliCase{"FullDeviceErrorOutlivesLaterErrno", "1e-50 10", "", std::nullopt,
                OutputTarget::full_device, "power: write error: No space left on device\n", 1},
        CliCase{"FullDeviceWithRejectedInput", "-1 2", "", std::nullopt,
                OutputTarget::full_device, "power: write error: No space left on device\n", 1},
        CliCase{"Closed", "2 10", "", std::nullopt, OutputTarget::closed,
                "power: write error: Bad file descriptor\n", 1},
        CliCase{"BrokenPipeKillsWithSigpipe", "2 10", "", std::nullopt, OutputTarget::broken_pipe,
                "", 0, SIGPIPE}),
    [](const testing::TestParamInfo<CliCase>& case_info) { return std::string(case_info.param.name); });

}  // namespace
