#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "sim/scenario/SessionLog.h"

// A recorded session is read or refused with std::invalid_argument; what is read is written back to the
// same entries. A message's own last carriage return cannot survive: a line's last one is its ending.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kavu::Sim::SessionLog;
    std::vector<Kavu::Sim::SessionEntry> entries;
    try {
        entries = SessionLog::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    for (const auto& entry : entries)
        if (!entry.message.empty() && entry.message.back() == '\r') return 0;
    if (SessionLog::Parse(SessionLog::Format(entries)) != entries) std::abort();
    return 0;
}
