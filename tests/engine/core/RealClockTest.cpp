/*
 * Exercises a clock that runs in real time: handlers are handed over with a delay, run on another
 * thread than the caller's, and can be withdrawn until they are due. The tests really wait, so
 * they leave wide margins between a deadline and the check on it.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/RealClock.h"

using namespace std::chrono_literals;

TEST(RealClockTest, EarlierTimerScheduledLaterFiresFirstOnWorkerThread) {
    RealClock clock;
    std::mutex mutex;
    std::condition_variable done;
    std::vector<int> order;
    std::thread::id handlerThread;
    clock.Schedule(200ms, [&] {
        std::lock_guard lock(mutex);
        order.push_back(2);
        done.notify_all();
    });
    clock.Schedule(1ms, [&] {
        std::lock_guard lock(mutex);
        handlerThread = std::this_thread::get_id();
        order.push_back(1);
    });
    // The wait releases the mutex while it sleeps, so the handlers can lock it, and its predicate
    // also covers handlers that ran before the wait began.
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NE(handlerThread, std::this_thread::get_id());
}

TEST(RealClockTest, CancelledTimerDoesNotFire) {
    RealClock clock;
    std::atomic<bool> fired{false};
    const auto id = clock.Schedule(50ms, [&] { fired = true; });
    EXPECT_TRUE(clock.Cancel(id));
    // Twice the delay, so a timer that was still pending would have had time to fire.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fired);
}
