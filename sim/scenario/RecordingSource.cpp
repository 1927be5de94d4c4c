/*
 * Each step sends the payloads with from < at <= to; the cursor only moves forward, so spans must
 * follow in time order.
 */
#include "sim/scenario/RecordingSource.h"

namespace Kavu::Sim {

SourceStep RecordingSource::Step(std::chrono::microseconds from, std::chrono::microseconds to) {
    SourceStep step;
    const auto& entries = _recording.Entries();
    for (; _next < entries.size() && entries[_next].at <= to; ++_next)
        if (entries[_next].at > from) step.notifications.push_back(entries[_next].bytes);
    return step;
}

}  // namespace Kavu::Sim
