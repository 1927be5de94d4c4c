#pragma once

#include <cstdint>

// Counts the heap allocations of the whole benchmark binary: its .cpp replaces the global operator new.
class AllocationCounter {
public:
    static std::uint64_t Count();
};
