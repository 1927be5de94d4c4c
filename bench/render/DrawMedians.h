#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"

// The median reporter, keeping each benchmark's median CPU time too: a frame drawn in software is judged
// on the CPU time of all the process's threads (the renderer's own as well), which load on a shared
// machine changes far less than the time on the wall.
class DrawMedians : public MedianReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        MedianReporter::ReportRuns(reports);
        for (const Run& run : reports)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                _cpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }

    // In the benchmark's unit; none when it did not run or failed.
    std::optional<double> CpuOf(const std::string& benchmark) const {
        const auto found = _cpuMedians.find(benchmark);
        if (found == _cpuMedians.end()) return std::nullopt;
        return found->second;
    }

    // A render benchmark's whole main, as MedianReporter::RunAll.
    static int RunAll(int argc, char** argv, void (*summary)(const DrawMedians&)) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        DrawMedians reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        summary(reporter);
        benchmark::Shutdown();
        return 0;
    }

private:
    std::map<std::string, double> _cpuMedians;
};
