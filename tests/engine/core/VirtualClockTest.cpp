/*
 * Tests a clock whose time moves only when a test calls Advance. Timers that fall due on the way
 * run in deadline order, and each handler reads its own deadline as the current time. Settle
 * callbacks run around each movement of time, and HoldStill blocks movement from another thread.
 * Every case runs twice, once with handlers on a worker thread and once on the thread that
 * advances, and has to give the same events in both.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/VirtualClock.h"

using namespace std::chrono_literals;

namespace {

// Collects what fired and when. Only Add takes the lock, as handlers may run on the worker; the
// tests read the events after Advance has returned, when its handlers are done.
struct Fired {
    std::mutex mutex;
    std::vector<std::pair<int, std::chrono::microseconds>> events;
    void Add(int id, std::chrono::microseconds at) {
        std::lock_guard lock(mutex);
        events.emplace_back(id, at);
    }
};

class VirtualClockTest : public ::testing::TestWithParam<VirtualClock::HandlerThread> {
protected:
    VirtualClock clock{GetParam()};
};

}  // namespace

TEST_P(VirtualClockTest, FiresDueTimersInDeadlineOrderAtTheirTime) {
    Fired fired;
    // Scheduled first but due last. The other two share a deadline and must fire in the order they
    // were scheduled.
    clock.Schedule(3ms, [&] { fired.Add(3, clock.Now()); });
    clock.Schedule(1ms, [&] { fired.Add(1, clock.Now()); });
    clock.Schedule(1ms, [&] { fired.Add(2, clock.Now()); });
    clock.Advance(2ms);
    // The handlers read 1 ms although the call advances to 2 ms: time stops at each deadline on
    // the way.
    EXPECT_EQ(fired.events, (std::vector<std::pair<int, std::chrono::microseconds>>{{1, 1ms}, {2, 1ms}}));
    EXPECT_EQ(clock.Now(), 2ms);
    // 2 ms plus 1 ms lands exactly on the deadline of the remaining timer, which counts as due.
    clock.Advance(1ms);
    EXPECT_EQ(fired.events.back(), (std::pair<int, std::chrono::microseconds>{3, 3ms}));
}

TEST_P(VirtualClockTest, HandlersRunOnTheirThreadAndAdvanceWaitsForThem) {
    std::thread::id handlerThread;
    std::atomic<bool> finished{false};
    clock.Schedule(10us, [&] {
        handlerThread = std::this_thread::get_id();
        // This sleep is in real time, so an Advance that did not wait for the handler would return
        // before the flag is set.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    });
    clock.Advance(10us);
    EXPECT_TRUE(finished);
    EXPECT_EQ(handlerThread == std::this_thread::get_id(),
              GetParam() == VirtualClock::HandlerThread::Advancing);
}

TEST_P(VirtualClockTest, TimerScheduledByHandlerWithinSpanFiresInSameAdvance) {
    Fired fired;
    clock.Schedule(35s, [&] {
        fired.Add(1, clock.Now());
        // The delay counts from the handler's own time: 35 s + 3 s = 38 s, still within the 40 s
        // being advanced.
        clock.Schedule(3s, [&] { fired.Add(2, clock.Now()); });
    });
    clock.Advance(40s);
    EXPECT_EQ(fired.events, (std::vector<std::pair<int, std::chrono::microseconds>>{{1, 35s}, {2, 38s}}));
}

TEST_P(VirtualClockTest, CancelledTimerNeverFiresAndCancelFromHandlerDoesNotBlock) {
    Fired fired;
    const auto later = clock.Schedule(20us, [&] { fired.Add(2, clock.Now()); });
    // Captured by reference because the id is known only after Schedule returns. It is set before
    // Advance, so the handler reads the real id.
    Clock::TimerId self = 0;
    self = clock.Schedule(10us, [&] {
        EXPECT_FALSE(clock.Cancel(self));  // already running: not pending any more
        EXPECT_TRUE(clock.Cancel(later));
        fired.Add(1, clock.Now());
    });
    clock.Advance(100us);
    EXPECT_EQ(fired.events.size(), 1u);
    // The timer was already withdrawn by the handler, so a second Cancel finds nothing pending.
    EXPECT_FALSE(clock.Cancel(later));
}

TEST_P(VirtualClockTest, ThrowingHandlerDoesNotStopLaterTimers) {
    Fired fired;
    // The exception must stay inside the clock: it neither reaches the caller of Advance nor holds
    // up the timer due 1 us later.
    clock.Schedule(1us, [] { throw std::runtime_error("handler failed"); });
    clock.Schedule(2us, [&] { fired.Add(2, clock.Now()); });
    clock.Advance(5us);
    EXPECT_EQ(fired.events.size(), 1u);
}

TEST_P(VirtualClockTest, SettleRunsBeforeAndAfterTimeMovesAndWhatItStartsRunsInTheSameAdvance) {
    Fired fired;
    int settles = 0;
    const auto id = clock.AddSettle([&] {
        // Traced through Advance(5ms): the first call logs 100 at 0 ms, before time moves. The
        // second logs 101 at 5 ms and schedules a timer with no delay, which logs 1 at the same
        // time. Because something ran, a third call logs 102; it starts nothing new, so the
        // advance ends with the counter at 3.
        fired.Add(100 + settles, clock.Now());
        // A message that arrived in wall time and starts a radio step at once.
        if (settles++ == 1) clock.Schedule(0us, [&] { fired.Add(1, clock.Now()); });
    });
    clock.Advance(5ms);
    EXPECT_EQ(fired.events, (std::vector<std::pair<int, std::chrono::microseconds>>{
                                {100, 0ms}, {101, 5ms}, {1, 5ms}, {102, 5ms}}));

    clock.RemoveSettle(id);
    clock.Advance(5ms);
    EXPECT_EQ(settles, 3);
}

TEST_P(VirtualClockTest, TimeDoesNotMoveWhileHeldStill) {
    std::optional<std::unique_lock<std::mutex>> still = clock.HoldStill();
    std::thread advancing([&] { clock.Advance(5ms); });
    // Gives the other thread real time to reach Advance, so that the unchanged time below means
    // something.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(clock.Now(), 0ms);
    // The lock has to go before the join, or the test would wait for a thread that itself waits
    // for the lock.
    still.reset();
    advancing.join();
    EXPECT_EQ(clock.Now(), 5ms);
}

INSTANTIATE_TEST_SUITE_P(HandlerThreads, VirtualClockTest,
                         ::testing::Values(VirtualClock::HandlerThread::Worker,
                                           VirtualClock::HandlerThread::Advancing),
                         [](const auto& info) {
                             return info.param == VirtualClock::HandlerThread::Worker ? "Worker"
                                                                                      : "Advancing";
                         });
