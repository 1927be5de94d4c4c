/*
 * Checks the time of day shown in virtual runs, first as plain arithmetic on a start time and then
 * through the wall clock as an engine on a virtual clock advances.
 */
#include "apps/demo/VirtualTimeOfDay.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"

namespace {

bool operator==(const WallClock::TimeOfDay& a, const WallClock::TimeOfDay& b) {
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

struct AfterCase {
    WallClock::TimeOfDay start;
    double seconds;
    WallClock::TimeOfDay shown;
};

// Fractions are cut, not rounded: 14.9 s shows 14. In the last case three whole days fall away and
// 60.5 s moves 9:30:00 to 9:31:00.
TEST(VirtualTimeOfDayTest, CountsWholeSecondsFromTheStartRoundTheClock) {
    for (const AfterCase& c :
         {AfterCase{{9, 30, 0}, 0.0, {9, 30, 0}}, AfterCase{{9, 30, 0}, 14.9, {9, 30, 14}},
          AfterCase{{9, 59, 59}, 1.0, {10, 0, 0}}, AfterCase{{23, 59, 30}, 45.0, {0, 0, 15}},
          AfterCase{{9, 30, 0}, 3.0 * 24 * 3600 + 60.5, {9, 31, 0}}}) {
        const WallClock::TimeOfDay shown = VirtualTimeOfDay::After(c.start, c.seconds);
        EXPECT_TRUE(shown == c.shown)
            << c.seconds << " s: " << shown.hour << ":" << shown.minute << ":" << shown.second;
    }
}

TEST(VirtualTimeOfDayTest, TheWallClockFollowsTheEnginesTimeWhileItLives) {
    VirtualClock clock;
    Engine engine(clock);
    engine.SetFrameInterval(std::chrono::milliseconds(250));
    // Has to stay in scope for both readings, as the wall clock follows the engine's time only
    // during its life.
    const VirtualTimeOfDay timeOfDay;
    EXPECT_TRUE(WallClock::Now() == VirtualTimeOfDay::kStart);
    // Eight frames of 250 ms, which add up to exactly two seconds in binary floating point.
    engine.RunFor(2.0f);
    EXPECT_TRUE(WallClock::Now() == (WallClock::TimeOfDay{9, 30, 2}));
}

}  // namespace
