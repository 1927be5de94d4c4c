#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "sim/scenario/Scenario.h"

// A watch scenario is read or refused with std::invalid_argument; what is read is in time order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Kavu::Sim::Scenario scenario =
            Kavu::Sim::Scenario::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        const auto& events = scenario.Events();
        for (std::size_t i = 1; i < events.size(); ++i)
            if (events[i].at < events[i - 1].at) std::abort();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
