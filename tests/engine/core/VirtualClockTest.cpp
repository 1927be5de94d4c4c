#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/VirtualClock.h"

namespace {

struct Fired {
    std::mutex mutex;
    std::vector<std::pair<int, Clock::Micros>> events;
    void Add(int id, Clock::Micros at) {
        std::lock_guard lock(mutex);
        events.emplace_back(id, at);
    }
};

}  // namespace

TEST(VirtualClockTest, FiresDueTimersInDeadlineOrderAtTheirTime) {
    VirtualClock clock;
    Fired fired;
    clock.Schedule(3000, [&] { fired.Add(3, clock.Now()); });
    clock.Schedule(1000, [&] { fired.Add(1, clock.Now()); });
    clock.Schedule(1000, [&] { fired.Add(2, clock.Now()); });
    clock.Advance(2000);
    EXPECT_EQ(fired.events, (std::vector<std::pair<int, Clock::Micros>>{{1, 1000}, {2, 1000}}));
    EXPECT_EQ(clock.Now(), 2000);
    clock.Advance(1000);
    EXPECT_EQ(fired.events.back(), (std::pair<int, Clock::Micros>{3, 3000}));
}

TEST(VirtualClockTest, HandlersRunOnWorkerThreadAndAdvanceWaitsForThem) {
    VirtualClock clock;
    std::thread::id handlerThread;
    std::atomic<bool> finished{false};
    clock.Schedule(10, [&] {
        handlerThread = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    });
    clock.Advance(10);
    EXPECT_TRUE(finished);
    EXPECT_NE(handlerThread, std::this_thread::get_id());
}

TEST(VirtualClockTest, TimerScheduledByHandlerWithinSpanFiresInSameAdvance) {
    VirtualClock clock;
    Fired fired;
    clock.Schedule(35'000'000, [&] {
        fired.Add(1, clock.Now());
        clock.Schedule(3'000'000, [&] { fired.Add(2, clock.Now()); });
    });
    clock.Advance(40'000'000);
    EXPECT_EQ(fired.events, (std::vector<std::pair<int, Clock::Micros>>{{1, 35'000'000}, {2, 38'000'000}}));
}

TEST(VirtualClockTest, CancelledTimerNeverFiresAndCancelFromHandlerDoesNotBlock) {
    VirtualClock clock;
    Fired fired;
    const auto later = clock.Schedule(20, [&] { fired.Add(2, clock.Now()); });
    Clock::TimerId self = 0;
    self = clock.Schedule(10, [&] {
        EXPECT_FALSE(clock.Cancel(self));  // already running: not pending any more
        EXPECT_TRUE(clock.Cancel(later));
        fired.Add(1, clock.Now());
    });
    clock.Advance(100);
    EXPECT_EQ(fired.events.size(), 1u);
    EXPECT_FALSE(clock.Cancel(later));
}

TEST(VirtualClockTest, ThrowingHandlerDoesNotStopLaterTimers) {
    VirtualClock clock;
    Fired fired;
    clock.Schedule(1, [] { throw std::runtime_error("handler failed"); });
    clock.Schedule(2, [&] { fired.Add(2, clock.Now()); });
    clock.Advance(5);
    EXPECT_EQ(fired.events.size(), 1u);
}
