// Formatter benchmark: format_result against snprintf("%.6g"), the C
// library's way to the same six-digit rounding (with its exponent left at two
// digits), over doubles typical of powers of whole numbers. Prints
// Google Benchmark's table, then the time per call of each and their ratio.

#include "format_result.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::array<double, 12> powers = {
    1.0,
    0.0,
    1024.0,                // 2^10
    59049.0,               // 3^10
    1048576.0,             // 2^20
    5764801.0,             // 7^8
    1953125.0,             // 5^9, a tie
    3486784401.0,          // 3^20
    1e18,                  // 10^18
    std::ldexp(1.0, 100),  // 2^100
    1e308,                 // 10^308
    std::numeric_limits<double>::infinity(),
};

std::string snprintf_result(double value)
{
    std::array<char, 32> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.6g", value);
    return {buffer.data(), static_cast<std::size_t>(length)};
}

template <std::string (*format)(double)> void format_powers(benchmark::State& state)
{
    std::size_t next = 0;
    for ([[maybe_unused]] auto iteration : state) {
        benchmark::DoNotOptimize(format(powers[next]));
        next = next + 1 == powers.size() ? 0 : next + 1;
    }
}
BENCHMARK_TEMPLATE(format_powers, format_result)->Name("format_result");
BENCHMARK_TEMPLATE(format_powers, snprintf_result)->Name("snprintf");

// Google Benchmark's table, and the time per call of each benchmark kept.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}  // no colours: the output is often a log

    // The machine, without the library's own warnings: Debian's Google
    // Benchmark is built without NDEBUG, which it reports as a "DEBUG" build,
    // though it only times the loop around the code measured here, which is
    // built optimised.
    bool ReportContext(const Context& context) override
    {
        GetOutputStream() << "Run on " << context.cpu_info.num_cpus << " CPUs at "
                          << context.cpu_info.cycles_per_second / 1e6 << " MHz\n";
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            nanoseconds_[run.benchmark_name()] =
                run.GetAdjustedCPUTime() *
                benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    [[nodiscard]] const std::map<std::string, double>& nanoseconds() const { return nanoseconds_; }

private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& times = reporter.nanoseconds();
    const auto ours = times.find("format_result");
    const auto theirs = times.find("snprintf");
    if (ours != times.end() && theirs != times.end()) {
        std::printf("formatter, %zu typical powers in turn\n", powers.size());
        std::printf("  format_result %6.1f ns per call\n", ours->second);
        std::printf("  snprintf      %6.1f ns per call\n", theirs->second);
        std::printf("  ratio         %.2f (format_result / snprintf)\n",
                    ours->second / theirs->second);
    }
    return 0;
}
