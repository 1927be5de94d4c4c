#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"

// An engine on virtual time, stepped frame by frame, with a journal for RecordingComponent.
class EngineFixture : public ::testing::Test {
protected:
    // The journal outlives the engine: components write to it while the engine tears the scene down.
    std::vector<std::string> journal;
    VirtualClock clock;
    Engine engine{clock};

    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};
