/*
 * Runs one-shot timers against a virtual clock, so that intervals of up to 25 seconds pass without
 * real waiting. The clock moves only when a test advances it. The checks read the fire count
 * straight after an advance, so they rely on the advance returning only once the due handlers have
 * finished.
 */
#include "sdk/client/connection/OneShotTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"

using namespace std::chrono_literals;

namespace {

using Kavu::OneShotTimer;

class OneShotTimerTest : public ::testing::Test {
protected:
    VirtualClock clock;
    // Holds on to the clock declared above it, so the order of the two matters: the clock is built
    // first and destroyed last.
    Engine engine{clock};
    std::atomic<int> fired{0};
    std::atomic<std::thread::id> firedOn;

    OneShotTimer::Handler Count() {
        return [this] {
            firedOn = std::this_thread::get_id();
            ++fired;
        };
    }
};

TEST_F(OneShotTimerTest, FiresOnceAfterItsIntervalOnAWorkerThread) {
    // A negative interval fires at once, as zero does.
    for (const std::chrono::milliseconds interval : {25000ms, 3ms, 0ms, -5ms}) {
        SCOPED_TRACE(interval.count());
        fired = 0;
        OneShotTimer timer(interval, Count());
        timer.Start();
        if (interval > 0ms) {
            // Stops one microsecond short of the interval, at 24999999us for 25000ms. Zero and
            // negative intervals skip this step and must have fired by the end of the next one.
            clock.Advance(interval - 1us);
            EXPECT_EQ(fired, 0);
        }
        clock.Advance(1us);
        EXPECT_EQ(fired, 1);
        EXPECT_NE(firedOn.load(), std::this_thread::get_id());
        clock.Advance(100s);
        EXPECT_EQ(fired, 1);
    }
}

TEST_F(OneShotTimerTest, StartsOnlyOnceAndTakesSettingsUntilThen) {
    OneShotTimer timer;
    timer.SetInterval(10ms);
    timer.SetHandler(Count());
    timer.Start();
    // Comes after Start and must be ignored: if it counted, the timer would fire at 1ms and the
    // check at 9999us would fail.
    timer.SetInterval(1ms);
    timer.Start();
    clock.Advance(9999us);
    EXPECT_EQ(fired, 0);
    clock.Advance(1us);
    EXPECT_EQ(fired, 1);
}

TEST_F(OneShotTimerTest, ClosedBeforeItFiresItNeverFires) {
    OneShotTimer started(10ms, Count());
    started.Start();
    started.Close();
    OneShotTimer closedFirst(10ms, Count());
    closedFirst.Close();
    closedFirst.Start();
    clock.Advance(1s);
    EXPECT_EQ(fired, 0);
}

TEST_F(OneShotTimerTest, DroppingAStartedTimerDoesNotStopIt) {
    // The temporary timer is destroyed at the end of this statement, before the clock moves.
    OneShotTimer(10ms, Count()).Start();
    clock.Advance(10ms);
    EXPECT_EQ(fired, 1);
}

// The system closes timers while holding locks that their handlers take.
TEST_F(OneShotTimerTest, ClosingNeverWaitsForARunningHandler) {
    std::promise<void> entered, release;
    OneShotTimer timer(1ms, [&] {
        entered.set_value();
        release.get_future().wait();
        ++fired;
    });
    timer.Start();
    std::thread advancing([&] { clock.Advance(1ms); });
    entered.get_future().wait();
    // The handler is still blocked here. A Close that waited for it would never let this thread
    // reach the release, and the test would hang.
    timer.Close();
    release.set_value();
    advancing.join();
    EXPECT_EQ(fired, 1);
}

TEST_F(OneShotTimerTest, AHandlerMayCloseItsOwnTimer) {
    auto timer = std::make_shared<OneShotTimer>();
    timer->SetInterval(1ms);
    // A weak pointer, because a shared one inside the timer's own handler would keep the timer
    // alive through itself.
    timer->SetHandler([this, weak = std::weak_ptr(timer)] {
        if (const auto self = weak.lock()) self->Close();
        ++fired;
    });
    timer->Start();
    clock.Advance(1ms);
    EXPECT_EQ(fired, 1);
}

}  // namespace
