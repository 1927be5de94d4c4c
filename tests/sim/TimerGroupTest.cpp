#include "sim/radio/TimerGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/VirtualClock.h"

using Kavu::Sim::TimerGroup;

class TimerGroupTest : public ::testing::Test {
protected:
    VirtualClock clock;
    std::vector<Clock::Micros> fired;

    std::function<void()> Note() {
        return [this] { fired.push_back(clock.Now()); };
    }
};

TEST_F(TimerGroupTest, AfterRunsOnceAtItsTime) {
    TimerGroup timers(clock);
    timers.After(1'000, Note());
    timers.After(0, Note());
    clock.Advance(5'000);
    EXPECT_EQ(fired, (std::vector<Clock::Micros>{0, 1'000}));
}

TEST_F(TimerGroupTest, EveryRepeatsUntilCancelled) {
    TimerGroup timers(clock);
    const auto key = timers.Every(20'000, Note());
    clock.Advance(60'000);
    timers.Cancel(key);
    clock.Advance(100'000);
    EXPECT_EQ(fired, (std::vector<Clock::Micros>{20'000, 40'000, 60'000}));
}

TEST_F(TimerGroupTest, ATickMayCancelItsOwnRepetition) {
    TimerGroup timers(clock);
    TimerGroup::Key key = 0;
    key = timers.Every(10'000, [&] {
        fired.push_back(clock.Now());
        timers.Cancel(key);
    });
    clock.Advance(50'000);
    EXPECT_EQ(fired, (std::vector<Clock::Micros>{10'000}));
}

TEST_F(TimerGroupTest, DestroyingTheGroupDropsWhatIsPending) {
    {
        TimerGroup timers(clock);
        timers.After(1'000, Note());
        timers.Every(1'000, Note());
    }
    clock.Advance(10'000);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerGroupTest, AHandlerMayDestroyItsOwnGroup) {
    auto timers = std::make_unique<TimerGroup>(clock);
    timers->After(1'000, [&] {
        fired.push_back(clock.Now());
        timers.reset();
    });
    clock.Advance(2'000);
    EXPECT_EQ(fired, (std::vector<Clock::Micros>{1'000}));
    EXPECT_EQ(timers, nullptr);
}
