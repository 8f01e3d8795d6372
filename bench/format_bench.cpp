// Formatter benchmark: format_result against snprintf("%.6g") with the same
// exponent rule, over doubles typical of powers of whole numbers. Prints
// Google Benchmark's table, then the time per call of each and their ratio.

#include "format_result.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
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

// The same text by way of printf's %g, for comparison.
std::string snprintf_result(double value)
{
    std::array<char, 32> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.6g", value);
    std::string text(buffer.data(), static_cast<std::size_t>(length));
    widen_exponent(text);
    return text;
}

template <std::string (*format)(double)> void format_powers(benchmark::State& state)
{
    std::size_t next = 0;
    for (auto _ : state) {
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
    const std::map<std::string, double>& nanoseconds() const { return nanoseconds_; }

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

    const auto& ns = reporter.nanoseconds();
    const auto ours = ns.find("format_result");
    const auto theirs = ns.find("snprintf");
    if (ours != ns.end() && theirs != ns.end()) {
        std::printf("formatter, %zu typical powers in turn\n", powers.size());
        std::printf("  format_result %6.1f ns per call\n", ours->second);
        std::printf("  snprintf      %6.1f ns per call\n", theirs->second);
        std::printf("  ratio         %.2f (format_result / snprintf)\n",
                    ours->second / theirs->second);
    }
    return 0;
}
