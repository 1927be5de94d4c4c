/*
 * Sends values through the motion, touch and gesture events and checks what the listeners receive:
 * numbers without a declared enumerator arrive unchanged, and listeners run in order, each with
 * its own copy.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "sdk/client/Gesture.h"
#include "sdk/client/MotionEventArgs.h"
#include "sdk/client/TouchEventArgs.h"
#include "sdk/components/KavuGestureEvent.h"
#include "sdk/components/KavuMotionEvent.h"
#include "sdk/components/KavuTouchEvent.h"

namespace {

using namespace Kavu::Interaction;

TEST(InteractionEventsTest, UndeclaredNumbersPassThroughTheEventsUnchanged) {
    // Includes both ends of the 32-bit range, so narrowing or clamping on the way would be
    // noticed.
    const std::int32_t numbers[] = {
        0, 1, 7, 9, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    for (const std::int32_t number : numbers) {
        SCOPED_TRACE(number);
        KavuMotionEvent motion;
        KavuTouchEvent touch;
        KavuGestureEvent gesture;
        std::vector<std::int32_t> seen;
        motion.Add([&](MotionEventArgs args) { seen.push_back(static_cast<std::int32_t>(args.info)); });
        touch.Add([&](TouchEventArgs args) { seen.push_back(static_cast<std::int32_t>(args.type)); });
        gesture.Add([&](Gesture g) { seen.push_back(static_cast<std::int32_t>(g)); });

        motion.Invoke(MotionEventArgs(MotionType::Button, static_cast<MotionInfo>(number)));
        touch.Invoke(TouchEventArgs(static_cast<TouchType>(number), Vector2(1.0f, 2.0f)));
        gesture.Invoke(static_cast<Gesture>(number));
        // One entry for each event, in the order invoked. The check follows directly, so the
        // listeners must have run inside Invoke.
        EXPECT_EQ(seen, (std::vector<std::int32_t>{number, number, number}));
    }
}

TEST(InteractionEventsTest, EveryListenerGetsItsOwnCopyInTheOrderAdded) {
    KavuTouchEvent touch;
    std::vector<float> xs;
    touch.Add([&](TouchEventArgs args) {
        xs.push_back(args.coords.x);
        // Changes only this listener's copy. If the next one shared it, it would record -1 + 1000
        // = 999 instead of 450 + 1000 = 1450.
        args.coords.x = -1.0f;
    });
    touch.Add([&](TouchEventArgs args) { xs.push_back(args.coords.x + 1000.0f); });
    const TouchEventArgs sent(TouchType::Move, Vector2(450.0f, 3.0f));
    touch.Invoke(sent);
    EXPECT_EQ(xs, (std::vector<float>{450.0f, 1450.0f}));
    // The sender's own object must keep its value too.
    EXPECT_EQ(sent.coords.x, 450.0f);
}

}  // namespace
