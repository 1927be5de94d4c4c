/*
 * Checks that the clock text shows the time of day as hours, minutes and seconds, refreshed each
 * frame. A replaceable time source returns the fixture's own value, so a test sets that value and
 * steps a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "engine/render/Text.h"
#include "shell/apps/DistplayTime.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

class DistplayTimeTest : public ShellSceneFixture {
protected:
    WallClock::TimeOfDay now;
    Text& clockText = Add<Text>("Clock");

    DistplayTimeTest() {
        // The source reads the member on each call, so assigning a new time is enough to change
        // the clock.
        WallClock::SetSource([this] { return now; });
        AddTo<DistplayTime>(clockText.Object(), [&](DistplayTime& d) { d.textClock = &clockText; });
    }
    // The source holds a pointer to this fixture and must be removed before the fixture is gone.
    ~DistplayTimeTest() override { WallClock::SetSource({}); }
};

TEST_F(DistplayTimeTest, ShowsTheTimeOfDayInTwoDigitFieldsEveryFrame) {
    struct Case {
        WallClock::TimeOfDay time;
        const char* shown;
    };
    for (const Case& c : {Case{{9, 5, 7}, "09:05:07"}, Case{{0, 0, 0}, "00:00:00"},
                          Case{{23, 59, 59}, "23:59:59"}, Case{{12, 30, 5}, "12:30:05"}}) {
        now = c.time;
        engine.Step();
        EXPECT_EQ(clockText.Content(), c.shown);
    }
}

TEST_F(DistplayTimeTest, PutsTheTimeBackWhenItsTextWasChangedWithinTheSameSecond) {
    now = {12, 30, 5};
    engine.Step();
    clockText.SetContent("--:--:--");
    engine.Step();
    EXPECT_EQ(clockText.Content(), "12:30:05");
}

}  // namespace
