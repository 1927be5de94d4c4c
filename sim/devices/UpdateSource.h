#pragma once

#include "engine/core/Clock.h"
#include "sim/devices/SourceStep.h"

namespace Kavu::Sim {

// Where a simulated watch's stream comes from. The watch asks once per tick, for the span of stream time
// (from, to]; spans follow one another, with gaps while nobody listens (what falls in a gap is lost).
class UpdateSource {
public:
    virtual ~UpdateSource() = default;
    virtual SourceStep Step(std::chrono::microseconds from, std::chrono::microseconds to) = 0;
};

}  // namespace Kavu::Sim
