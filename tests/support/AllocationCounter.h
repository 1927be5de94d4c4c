#pragma once

#include <cstdint>

// Counts heap allocations in the binary that links it: its .cpp replaces the global operator new.
class AllocationCounter {
public:
    // The allocations made so far by the calling thread.
    static std::uint64_t Count();
};
