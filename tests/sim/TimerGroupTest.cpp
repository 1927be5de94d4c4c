/*
 * Drives a timer group with a virtual clock, so handlers run inside clock.Advance and no real time
 * is spent. The handlers add the clock's time to a list in the fixture, and each test compares
 * that list exactly. Covered are single and repeated timers, cancelling from outside and from
 * within a tick, and destroying the group.
 */
#include "sim/radio/TimerGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/VirtualClock.h"

using namespace std::chrono_literals;

using Kavu::Sim::TimerGroup;

class TimerGroupTest : public ::testing::Test {
protected:
    VirtualClock clock;
    std::vector<std::chrono::microseconds> fired;

    std::function<void()> Note() {
        // The time is read when the handler runs, not when Note is called.
        return [this] { fired.push_back(clock.Now()); };
    }
};

TEST_F(TimerGroupTest, AfterRunsOnceAtItsTime) {
    TimerGroup timers(clock);
    timers.After(1ms, Note());
    // Added second but due first, so it must head the list: order follows the due time.
    timers.After(0us, Note());
    clock.Advance(5ms);
    EXPECT_EQ(fired, (std::vector<std::chrono::microseconds>{0us, 1'000us}));
}

TEST_F(TimerGroupTest, EveryRepeatsUntilCancelled) {
    TimerGroup timers(clock);
    const auto key = timers.Every(20ms, Note());
    // A tick due exactly at the end of an advance still runs, so 60 ms gives three ticks and not
    // two.
    clock.Advance(60ms);
    timers.Cancel(key);
    clock.Advance(100ms);
    EXPECT_EQ(fired, (std::vector<std::chrono::microseconds>{20'000us, 40'000us, 60'000us}));
}

TEST_F(TimerGroupTest, ATickMayCancelItsOwnRepetition) {
    TimerGroup timers(clock);
    // Declared ahead of the call because the handler captures it by reference; by the first tick
    // at 10 ms it holds the key that Every returned.
    TimerGroup::Key key = 0;
    key = timers.Every(10ms, [&] {
        fired.push_back(clock.Now());
        timers.Cancel(key);
    });
    clock.Advance(50ms);
    EXPECT_EQ(fired, (std::vector<std::chrono::microseconds>{10'000us}));
}

TEST_F(TimerGroupTest, DestroyingTheGroupDropsWhatIsPending) {
    {
        TimerGroup timers(clock);
        timers.After(1ms, Note());
        timers.Every(1ms, Note());
    }
    clock.Advance(10ms);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerGroupTest, AHandlerMayDestroyItsOwnGroup) {
    auto timers = std::make_unique<TimerGroup>(clock);
    timers->After(1ms, [&] {
        fired.push_back(clock.Now());
        // Destroys the group while one of its handlers is running, so this has to be the handler's
        // last statement.
        timers.reset();
    });
    clock.Advance(2ms);
    EXPECT_EQ(fired, (std::vector<std::chrono::microseconds>{1'000us}));
    EXPECT_EQ(timers, nullptr);
}
