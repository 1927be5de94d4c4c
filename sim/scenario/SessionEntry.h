#pragma once

#include <cstdint>
#include <string>

namespace Kavu::Sim {

// One message of a recorded session, with its time from the start of the recording.
struct SessionEntry {
    std::int64_t milliseconds = 0;
    std::string message;

    bool operator==(const SessionEntry&) const = default;
};

}  // namespace Kavu::Sim
