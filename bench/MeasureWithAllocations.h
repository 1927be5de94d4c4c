#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/support/AllocationCounter.h"

// The heap allocations per iteration since before, beside the time.
inline void ReportAllocationsSince(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_msg"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
}

// Times body and reports its heap allocations per iteration beside the time, after one warm-up run in
// which reused buffers reach their steady size.
template <class Body>
void MeasureWithAllocations(benchmark::State& state, Body&& body) {
    body();
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) body();
    ReportAllocationsSince(state, before);
}

// The same, with untimed run after each timed body (its allocations counted too). Pausing the timer
// costs a few clock reads, so this is for bodies of milliseconds.
template <class Body, class Untimed>
void MeasureWithAllocations(benchmark::State& state, Body&& body, Untimed&& untimed) {
    body();
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        body();
        state.PauseTiming();
        untimed();
        state.ResumeTiming();
    }
    ReportAllocationsSince(state, before);
}
