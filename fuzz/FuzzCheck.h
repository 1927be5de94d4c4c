#pragma once

#include <cstdlib>

// A fuzz target's assertion: stays on in every build type, and a failed one is a crash the fuzzer keeps.
inline void Check(bool condition) {
    if (!condition) std::abort();
}
