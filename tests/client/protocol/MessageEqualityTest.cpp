/*
 * Pins down when two protobuf messages count as equal and what their hash is. Pairs of wire-format
 * hex strings are parsed into messages of a chosen type, which also reaches states that are
 * awkward to build with setters, such as unknown fields and NaNs with given bits. Each pair is
 * compared both ways round, and equal pairs must hash alike. Further tests fix how the hash is put
 * together and what the schema's file descriptors list.
 */
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/MessageEquality.h"
#include "sdk/client/protocol/Proto.h"
#include "sdk/client/protocol/VecReflection.h"
#include "sdk/client/protocol/WatchInputReflection.h"
#include "sdk/client/protocol/WatchOutputReflection.h"
#include "tests/client/protocol/Bytes.h"

namespace {

using namespace Kavu::Proto;
using google::protobuf::Message;

// The prototype picks the concrete type at run time, and the caller owns the new message. A failed
// parse is recorded with its hex but the message is still returned, so a bad table entry fails the
// test without a crash.
std::unique_ptr<Message> ParseAs(const Message& prototype, std::string_view hex) {
    std::unique_ptr<Message> message(prototype.New());
    const auto bytes = Hex(hex);
    EXPECT_TRUE(message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) << hex;
    return message;
}

TEST(MessageEqualityTest, ComparesBitsListsPresenceAndUnknownFields) {
    struct Case {
        const char* name;
        const Message& type;
        const char* a;
        const char* b;
        bool equal;
    };
    // Tag 0d is field 1 as a little-endian float, so 00 00 00 80 is -0.0, which a plain == would
    // take for the absent +0.0. Tags 78 and 80 01 are varints of fields 15 and 16, which Update
    // does not declare, so they end up among its unknown fields.
    const Case cases[] = {
        {"+0 and -0 differ", Vec2::default_instance(), "", "0d 00 00 00 80", false},
        {"NaNs with the same bits match", Vec2::default_instance(), "0d 00 00 c0 7f", "0d 00 00 c0 7f", true},
        {"NaNs with other bits differ", Vec2::default_instance(), "0d 00 00 c0 7f", "0d 01 00 c0 7f", false},
        {"equal floats", Vec2::default_instance(), "15 00 00 80 3f", "15 00 00 80 3f", true},
        {"list order matters", Update::default_instance(), "32 02 01 02", "32 02 02 01", false},
        {"packed and unpacked lists match", Update::default_instance(), "32 02 01 02", "30 01 30 02", true},
        {"an empty element is an element", Update::default_instance(), "", "0a 00", false},
        {"an absent sub-message differs from an empty one", SensorFrame::default_instance(), "", "0a 00",
         false},
        {"sub-message fields are compared", Update::default_instance(), "0a 02 28 01", "0a 02 28 02", false},
        {"unknown values are compared", Update::default_instance(), "78 01", "78 02", false},
        {"unknown fields are compared", Update::default_instance(), "", "78 01", false},
        {"unknown fields of other numbers may interleave", Update::default_instance(), "78 01 80 01 02",
         "80 01 02 78 01", true},
        {"unknown values of one number keep their order", Update::default_instance(), "78 01 78 02",
         "78 02 78 01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = ParseAs(c.type, c.a);
        const auto b = ParseAs(c.type, c.b);
        EXPECT_EQ(Equals(*a, *b), c.equal);
        // Swapped too, since a comparison that walked only its first argument's fields would miss
        // what only the second one has.
        EXPECT_EQ(Equals(*b, *a), c.equal);
        if (c.equal) {
            // Unequal messages may share a hash, so only equal pairs are held to this.
            EXPECT_EQ(Hash(*a), Hash(*b));
        }
    }
}

TEST(MessageEqualityTest, MessagesOfOtherTypesDiffer) {
    EXPECT_FALSE(Equals(Vec2{}, Vec3{}));
    // The same five bytes are x = 1 in a Vec3 and w = 1 in a Quat: field number and value agree,
    // so only the message type tells the two apart.
    EXPECT_FALSE(Equals(*ParseAs(Vec3::default_instance(), "0d 00 00 80 3f"),
                        *ParseAs(Quat::default_instance(), "0d 00 00 80 3f")));
}

TEST(MessageEqualityTest, ACloneIsEqualUnknownFieldsIncluded) {
    // One frame with quat w = 1, a signal with the number 7, and a2 06, which is field 100 and
    // unknown to Update.
    const Update original = Parse<Update>(Hex("0a 07 22 05 0d 00 00 80 3f 32 01 07 a2 06 01 09"));
    Update clone;
    clone.CopyFrom(original);
    EXPECT_TRUE(Equals(clone, original));
    EXPECT_EQ(Hash(clone), Hash(original));
}

TEST(MessageEqualityTest, HashStartsAtOneAndXorsInEachFieldNotAtItsDefault) {
    Vec3 none;
    Vec3 negativeZero;
    negativeZero.set_x(-0.0f);
    EXPECT_EQ(Hash(none), 1u);
    EXPECT_EQ(Hash(Update{}), 1u);
    // Equals tells -0.0 from an absent value, yet both hash to 1. That is allowed, as a hash only
    // has to agree for equal messages.
    EXPECT_EQ(Hash(negativeZero), 1u) << "-0.0 is at its default";

    Vec3 x;
    x.set_x(2.5f);
    Vec3 y;
    y.set_y(-7.0f);
    Vec3 both = x;
    both.set_y(-7.0f);
    // Each hash carries the starting 1, and the two cancel in the XOR; the last 1 puts it back:
    // (1^a) ^ (1^b) ^ 1 = 1^a^b.
    EXPECT_EQ(Hash(both), Hash(x) ^ Hash(y) ^ 1u);

    SensorFrame emptyGyro;
    emptyGyro.mutable_gyro();
    // An empty Vec3 hashes to 1, so the frame's hash is 1 ^ 1 = 0 and differs from that of a frame
    // without a gyro.
    EXPECT_EQ(Hash(emptyGyro), 1u ^ Hash(Vec3{})) << "a present sub-message counts";

    Vec3 unknown = x;
    unknown.GetReflection()->MutableUnknownFields(&unknown)->AddVarint(9, 1);
    EXPECT_NE(Hash(unknown), Hash(x));
}

TEST(MessageEqualityTest, EachSchemaFileHasItsDescriptor) {
    struct Case {
        const google::protobuf::FileDescriptor* file;
        const char* name;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {VecReflection::Descriptor(), "vec.proto", {"Vec2", "Vec3", "Quat"}},
        {WatchInputReflection::Descriptor(), "watch_input.proto", {"HapticEvent", "InputUpdate"}},
        {WatchOutputReflection::Descriptor(),
         "watch_output.proto",
         {"SensorFrame", "Gesture", "TouchEvent", "RotaryEvent", "ButtonEvent", "Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.file, nullptr);
        EXPECT_EQ(c.file->name(), c.name);
        EXPECT_EQ(c.file->package(), "Kavu.Proto");
        std::vector<std::string> messages;
        for (int i = 0; i < c.file->message_type_count(); ++i)
            messages.push_back(c.file->message_type(i)->name());
        EXPECT_EQ(messages, c.messages);
    }
    ASSERT_EQ(WatchOutputReflection::Descriptor()->dependency_count(), 1);
    // Compared by pointer: the dependency has to be the very descriptor that VecReflection hands
    // out, not a second one with the same content.
    EXPECT_EQ(WatchOutputReflection::Descriptor()->dependency(0), VecReflection::Descriptor());
}

}  // namespace
