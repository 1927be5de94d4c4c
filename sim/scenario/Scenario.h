#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "sim/scenario/ScenarioEvent.h"

namespace Kavu::Sim {

// A script of timed watch events. The text form has one event per line, "<seconds> <command> [args]",
// with "#" starting a comment:
//   tap | clench                  a gesture
//   touch X Y [HOLD]              touch down at X,Y and up again HOLD seconds later (default 0.1), where
//                                 the finger last moved to
//   touchmove X Y                 a move of the touching finger
//   rotary STEP                   one rotary event (positive: counter-clockwise)
//   button ID                     one button press
//   turn DEGREES [SECONDS]        the wrist rolls by DEGREES over SECONDS (default 0.5)
//   disconnect                    the DISCONNECT signal
//   signal NAME|NUMBER            any signal: none, disconnect, connect_approved, description_update
//   linkloss                      the watch drops out of range
//   hangup                        the watch ends the link itself
class Scenario {
public:
    // Throws std::invalid_argument naming the line of the first error.
    static Scenario Parse(std::string_view text);
    static Scenario Load(const std::filesystem::path& file);

    // Keeps the events in time order; events at the same time stay in the order added.
    Scenario& Add(ScenarioEvent event);
    const std::vector<ScenarioEvent>& Events() const { return _events; }

private:
    // Moves each touch's lifting to where the finger last moved before it.
    void LiftWhereMoved();

    std::vector<ScenarioEvent> _events;
};

}  // namespace Kavu::Sim
