// The scripted user: when its steps come as the frames run.
#include "apps/demo/ScriptedUser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/demo/DemoWorld.h"
#include "apps/demo/LauncherSession.h"
#include "apps/demo/UserScript.h"
#include "apps/demo/UserWatchSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"

namespace {

struct Performed {
    float at;
    std::string action;
};

// The user's actions among the view's events, "   3.25 s  user: palmup".
std::vector<Performed> UserActions(const std::string& events) {
    std::vector<Performed> actions;
    std::istringstream lines(events);
    for (std::string line; std::getline(lines, line);) {
        const auto user = line.find(" s  user: ");
        if (user != std::string::npos) actions.push_back({std::stof(line), line.substr(user + 10)});
    }
    return actions;
}

// A live run's frame that stalls (its start on a busy machine) delays the script: once the frames run
// again, its steps come as far apart as it says, not all in the next frame.
TEST(ScriptedUserTest, AStalledFrameDelaysTheScriptInsteadOfCrowdingItsStepsIntoOneFrame) {
    VirtualClock clock(VirtualClock::HandlerThread::Advancing);
    const auto wrist = std::make_shared<UserWatchSource>();
    DemoWorld world(clock, wrist, PlatformChoice::Parse("android"), "");
    Engine engine(clock);
    LauncherSession session(engine, world.Watch(), *wrist, "Kavu Watch",
                            UserScript::Parse("0.5 palmup\n1.0 tap\n1.5 palmdown\n"));
    engine.SetFrameInterval(std::chrono::seconds(3));
    session.Step();
    engine.SetFrameInterval(Engine::kDefaultFrameInterval);
    std::string events;
    while (Time::time() < 6.0f) {
        session.Step();
        events += session.View().TakeNewEvents();
    }
    const std::vector<Performed> actions = UserActions(events);
    ASSERT_EQ(actions.size(), 3u) << events;
    EXPECT_EQ(actions[0].action, "palmup");
    EXPECT_EQ(actions[1].action, "tap");
    EXPECT_EQ(actions[2].action, "palmdown");
    // The stalled frame counts a quarter second: the palm turns a quarter second after it.
    EXPECT_NEAR(actions[0].at, 3.0f + 0.5f - ScriptedUser::kLongestStep, 0.02f) << events;
    for (std::size_t i = 1; i < actions.size(); ++i)
        EXPECT_NEAR(actions[i].at - actions[i - 1].at, 0.5f, 0.02f) << events;
}

}  // namespace
