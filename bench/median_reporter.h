// A console reporter that also keeps each benchmark's median time per iteration, in nanoseconds,
// so that a benchmark program can print ratios against a floor measured in the same run. Run the
// program with --benchmark_repetitions for the medians to exist.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace ardeno {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Real };
    explicit MedianReporter(Clock clock) : clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] =
                    (clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime()) *
                    Unit(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;

private:
    static double Unit(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            default:
                return 1.0;
        }
    }
    Clock clock_;
};

}  // namespace ardeno
