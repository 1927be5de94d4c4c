#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/support/AllocationCounter.h"

// Times body and reports its heap allocations per iteration beside the time, after one warm-up run in
// which reused buffers reach their steady size.
template <class Body>
void MeasureWithAllocations(benchmark::State& state, Body&& body) {
    body();
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) body();
    state.counters["allocs_per_msg"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
}
