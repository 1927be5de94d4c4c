#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The console report, keeping each benchmark's median CPU time and allocation counter, so that a
// benchmark's main can set figures of the same run against each other. Goals are judged on CPU time:
// on a loaded machine the wall clock also counts the time other work held the core.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Median {
        double nanoseconds;  // on the wall, in the benchmark's time unit
        double allocations;
        double cpuNanoseconds;                   // the same unit; what goals are judged on
        std::map<std::string, double> counters;  // all of the median's, by name
    };

    // Coloured only on a terminal, as the library's own main does by default.
    MedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred)
                continue;
            const auto allocations = run.counters.find("allocs_per_msg");
            const std::string& args = run.run_name.args;
            Median& median = _medians[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
            median = {run.GetAdjustedRealTime(),
                      allocations == run.counters.end() ? 0.0 : allocations->second.value,
                      run.GetAdjustedCPUTime(),
                      {}};
            for (const auto& [name, counter] : run.counters) median.counters[name] = counter.value;
        }
    }

    // By function name, with its arguments after a "/" ("BM_Raycast/1000"); none when the benchmark did not
    // run or failed.
    std::optional<Median> Of(const std::string& benchmark) const {
        const auto found = _medians.find(benchmark);
        if (found == _medians.end()) return std::nullopt;
        return found->second;
    }

    // A benchmark binary's whole main: the given benchmarks reported through a MedianReporter, then the
    // summary that sets its medians against each other.
    static int RunAll(int argc, char** argv, void (*summary)(const MedianReporter&)) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        summary(reporter);
        benchmark::Shutdown();
        return 0;
    }

private:
    std::map<std::string, Median> _medians;
};
