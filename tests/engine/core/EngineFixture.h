#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"

// An engine on virtual time, stepped frame by frame, with a journal for RecordingComponent.
class EngineFixture : public ::testing::Test {
protected:
    VirtualClock clock;
    Engine engine{clock};
    std::vector<std::string> journal;

    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};
