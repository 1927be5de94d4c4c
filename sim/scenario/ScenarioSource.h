#pragma once

#include <cstddef>
#include <string>

#include "sim/devices/MotionModel.h"
#include "sim/devices/UpdateSource.h"
#include "sim/scenario/Scenario.h"

namespace Kavu::Sim {

// One Update per tick: a sensor frame of the motion model, with the scenario's events of that span. Wrist
// turns of the scenario move the motion model; without a scenario the stream is motion alone.
class ScenarioSource : public UpdateSource {
public:
    explicit ScenarioSource(Scenario scenario = {}, MotionConfig motion = {});

    SourceStep Step(std::chrono::microseconds from, std::chrono::microseconds to) override;

private:
    Scenario _scenario;
    MotionModel _motion;
    std::size_t _next = 0;
    Proto::Update _update;
    std::string _bytes;
};

}  // namespace Kavu::Sim
