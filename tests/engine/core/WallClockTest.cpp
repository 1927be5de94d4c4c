/*
 * Checks that the wall clock gives the system's local time of day until a source is set, and again
 * once the source is removed. Times are compared as seconds since midnight, which turns hours,
 * minutes and seconds into one number.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/WallClock.h"

namespace {

int SecondsOfDay(int hour, int minute, int second) {
    return hour * 3600 + minute * 60 + second;
}

// The wall clock agrees with the system's local time, allowing for the two reads to straddle a second
// (or midnight).
::testing::AssertionResult ReadsTheSystemClock() {
    // The system is read first, so the wall clock's reading can be equal or later but not earlier.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const WallClock::TimeOfDay read = WallClock::Now();
    const int expected = SecondsOfDay(local.tm_hour, local.tm_min, local.tm_sec);
    const int actual = SecondsOfDay(read.hour, read.minute, read.second);
    // With 23:59:59 read first, expected is 86399 and actual may already be 0.
    if (actual - expected == 0 || actual - expected == 1 || (actual == 0 && expected >= 86'399))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " s of the day, the system says " << expected;
}

TEST(WallClockTest, ReadsTheLocalTimeOfDayUnlessAnotherSourceIsSet) {
    EXPECT_TRUE(ReadsTheSystemClock());

    WallClock::SetSource([] { return WallClock::TimeOfDay{9, 5, 7}; });
    const WallClock::TimeOfDay morning = WallClock::Now();
    EXPECT_EQ(SecondsOfDay(morning.hour, morning.minute, morning.second), SecondsOfDay(9, 5, 7));

    // Also keeps the fixed time from reaching tests that run later in the same process.
    WallClock::SetSource(nullptr);
    EXPECT_TRUE(ReadsTheSystemClock());
}

}  // namespace
