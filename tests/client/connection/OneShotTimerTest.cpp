#include "sdk/client/connection/OneShotTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"

namespace {

using Kavu::OneShotTimer;

class OneShotTimerTest : public ::testing::Test {
protected:
    VirtualClock clock;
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
    struct Case {
        double intervalMillis;
        Clock::Micros firesAt;
    };
    for (const Case c : {Case{25000, 25'000'000}, Case{2.5, 2'500}, Case{0, 0}}) {
        SCOPED_TRACE(c.intervalMillis);
        fired = 0;
        OneShotTimer timer(c.intervalMillis, Count());
        timer.Start();
        if (c.firesAt > 0) {
            clock.Advance(c.firesAt - 1);
            EXPECT_EQ(fired, 0);
        }
        clock.Advance(1);
        EXPECT_EQ(fired, 1);
        EXPECT_NE(firedOn.load(), std::this_thread::get_id());
        clock.Advance(100'000'000);
        EXPECT_EQ(fired, 1);
    }
}

TEST_F(OneShotTimerTest, StartsOnlyOnceAndTakesSettingsUntilThen) {
    OneShotTimer timer;
    timer.SetInterval(10);
    timer.SetHandler(Count());
    timer.Start();
    timer.SetInterval(1);
    timer.Start();
    clock.Advance(9'999);
    EXPECT_EQ(fired, 0);
    clock.Advance(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(OneShotTimerTest, ClosedBeforeItFiresItNeverFires) {
    OneShotTimer started(10, Count());
    started.Start();
    started.Close();
    OneShotTimer closedFirst(10, Count());
    closedFirst.Close();
    closedFirst.Start();
    clock.Advance(1'000'000);
    EXPECT_EQ(fired, 0);
}

TEST_F(OneShotTimerTest, DroppingAStartedTimerDoesNotStopIt) {
    OneShotTimer(10, Count()).Start();
    clock.Advance(10'000);
    EXPECT_EQ(fired, 1);
}

// The system closes timers while holding locks that their handlers take.
TEST_F(OneShotTimerTest, ClosingNeverWaitsForARunningHandler) {
    std::promise<void> entered, release;
    OneShotTimer timer(1, [&] {
        entered.set_value();
        release.get_future().wait();
        ++fired;
    });
    timer.Start();
    std::thread advancing([&] { clock.Advance(1'000); });
    entered.get_future().wait();
    timer.Close();
    release.set_value();
    advancing.join();
    EXPECT_EQ(fired, 1);
}

TEST_F(OneShotTimerTest, AHandlerMayCloseItsOwnTimer) {
    auto timer = std::make_shared<OneShotTimer>();
    timer->SetInterval(1);
    timer->SetHandler([this, weak = std::weak_ptr(timer)] {
        if (const auto self = weak.lock()) self->Close();
        ++fired;
    });
    timer->Start();
    clock.Advance(1'000);
    EXPECT_EQ(fired, 1);
}

}  // namespace
