#pragma once

#include <cstdint>

// Counts the heap allocations of the whole binary that links it: its .cpp replaces the global operator new.
class AllocationCounter {
public:
    static std::uint64_t Count();
};
