#pragma once

#include <mutex>

namespace Kavu::Util {

// A copy of a field that the mutex guards, taken under it: what a getter of state that other threads
// change returns.
template <class T>
T CopyUnder(std::mutex& mutex, const T& guarded) {
    std::lock_guard lock(mutex);
    return guarded;
}

}  // namespace Kavu::Util
