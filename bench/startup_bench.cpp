// Start-up benchmark. Runs power and the C floor program alternately, each
// with "2 20" on a pipe as a user would pipe it, and prints the median wall
// time per run of each and their ratio. Given valgrind, it also prints the
// instructions callgrind counts for one run of each: unlike times, they
// repeat exactly.
//
// Usage: startup_bench POWER FLOOR [VALGRIND]

#include "run_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int warm_up_runs = 50;
constexpr int measured_runs = 1000;
const std::string input = "2 20";

struct Program {
    const char* label;
    std::string path;
    std::vector<double> microseconds;
};

// One run's wall time in microseconds; exits when the run did not succeed,
// since a broken program would be timed for nothing.
double timed_run(const Program& program, const std::vector<std::string>& environment)
{
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult result =
        run_process({program.path}, input, environment, OutputTarget::pipe);
    const auto stop = std::chrono::steady_clock::now();
    if (result.exit_status != 0 || result.out.rfind("n=m=", 0) != 0) {
        std::fprintf(stderr, "startup_bench: %s failed: \"%s\"\n", program.path.c_str(),
                     result.out.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::micro>(stop - start).count();
}

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The instructions callgrind counts for one run, from its summary line
// "==PID== Collected : N".
std::optional<long long> instruction_count(const std::string& valgrind, const Program& program,
                                           const std::vector<std::string>& environment)
{
    const ProcessResult result =
        run_process({valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null", program.path},
                    input, environment, OutputTarget::pipe);
    const std::string marker = "Collected : ";
    const std::size_t found = result.err.find(marker);
    if (found == std::string::npos) {
        return std::nullopt;
    }
    return std::atoll(result.err.c_str() + found + marker.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: startup_bench POWER FLOOR [VALGRIND]\n");
        return 2;
    }
    std::vector<Program> programs = {{"power", argv[1], {}}, {"C floor", argv[2], {}}};
    const std::vector<std::string> environment = environment_without("PRINTF_EXPONENT_DIGITS");

    // Alternating the two spreads whatever else the machine does over both.
    for (int run = 0; run < warm_up_runs + measured_runs; ++run) {
        for (Program& program : programs) {
            const double microseconds = timed_run(program, environment);
            if (run >= warm_up_runs) {
                program.microseconds.push_back(microseconds);
            }
        }
    }

    std::printf("start-up, input \"%s\" on a pipe, %d runs of each, alternating\n", input.c_str(),
                measured_runs);
    const double power_median = median(programs[0].microseconds);
    const double floor_median = median(programs[1].microseconds);
    std::printf("  %-8s median %8.1f us per run\n", programs[0].label, power_median);
    std::printf("  %-8s median %8.1f us per run\n", programs[1].label, floor_median);
    std::printf("  ratio    %.2f (power / C floor)\n", power_median / floor_median);

    if (argc == 4) {
        const std::optional<long long> power_count =
            instruction_count(argv[3], programs[0], environment);
        const std::optional<long long> floor_count =
            instruction_count(argv[3], programs[1], environment);
        if (power_count && floor_count) {
            std::printf("instructions per run (callgrind)\n");
            std::printf("  %-8s %lld\n", programs[0].label, *power_count);
            std::printf("  %-8s %lld\n", programs[1].label, *floor_count);
            std::printf("  ratio    %.2f (power / C floor)\n",
                        static_cast<double>(*power_count) / static_cast<double>(*floor_count));
        } else {
            std::printf("instructions per run: callgrind gave no count\n");
        }
    }
    return 0;
}
