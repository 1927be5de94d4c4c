/*
 * Parses many messages through one reused parser and compares each with its source, to show that
 * reusing the memory neither leaks old content into a new message nor disturbs one still held.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sdk/client/protocol/ArenaParser.h"
#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/MessageEquality.h"
#include "sdk/client/protocol/Proto.h"

namespace {

using namespace Kavu::Proto;
using Bytes = std::vector<std::uint8_t>;

// Fills nested messages, a repeated field with two entries and an enumeration list, so a
// comparison covers several kinds of storage.
Update Full() {
    Update update;
    auto* frame = update.add_sensorframes();
    frame->mutable_acc()->set_x(1.5f);
    frame->mutable_quat()->set_w(1.0f);
    frame->set_deltatime(20);
    update.add_gestures()->set_type(Gesture::TAP);
    update.add_gestures()->set_type(Gesture::CLENCH);
    update.add_signals(Update::DISCONNECT);
    return update;
}

Update TouchOnly() {
    Update update;
    update.add_touchevents()->add_coords()->set_x(0.25f);
    return update;
}

TEST(ArenaParser, EveryParseHoldsExactlyItsOwnBytes) {
    ArenaParser<Update> parser;
    // Neighbours differ on purpose: the empty message follows a filled one, so anything left over
    // from the earlier parse would show.
    const Update expected[] = {Full(), TouchOnly(), Update(), Full()};
    // Far past the point where the arena is emptied.
    for (int round = 0; round < 2000; ++round) {
        const Update& want = expected[round % 4];
        const auto parsed = parser.Parse(Serialize(want));
        ASSERT_TRUE(Equals(*parsed, want)) << round;
    }
}

TEST(ArenaParser, InvalidBytesThrowAndTheNextParseSucceeds) {
    ArenaParser<Update> parser;
    // The failed parse must leave the parser usable, which the next call proves on the same
    // object.
    EXPECT_THROW(parser.Parse(Bytes{0x0a, 0x05, 0x01}), ParseError);
    const auto parsed = parser.Parse(Serialize(Full()));
    EXPECT_TRUE(Equals(*parsed, Full()));
}

// A callback of the first parse's user parsing again must leave the first message as it was, however
// much the nested parses use.
TEST(ArenaParser, AHeldMessageSurvivesNestedParses) {
    ArenaParser<Update> parser;
    // Held through the whole loop, while each inner result is released at the end of its pass. The
    // parser may therefore not reclaim the outer message's memory when an inner one goes.
    const auto outer = parser.Parse(Serialize(Full()));
    for (int nested = 0; nested < 2000; ++nested) {
        const auto inner = parser.Parse(Serialize(TouchOnly()));
        ASSERT_TRUE(Equals(*inner, TouchOnly())) << nested;
    }
    EXPECT_TRUE(Equals(*outer, Full()));
}

}  // namespace
