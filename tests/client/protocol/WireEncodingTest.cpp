/*
 * Fixes the bytes that Serialize writes and what Parse makes of given bytes, for the messages of
 * the schema. Expected bytes are spelled out in hex, so a change of field number, wire type, field
 * order or zero handling shows up as a differing string. The tests go from single tags to lists,
 * enums, floats, unknown fields, merging and broken input, and end with a full message whose bytes
 * must equal those of the library's own serialiser.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/MessageEquality.h"
#include "sdk/client/protocol/Proto.h"
#include "tests/client/protocol/Bytes.h"

namespace {

using namespace Kavu::Proto;
using Bytes = std::vector<std::uint8_t>;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

template <class T>
Bytes Reserialize(std::string_view hex) {
    // Parse throws on invalid bytes, so a bad input ends the calling test instead of coming back
    // as an empty result.
    return Serialize(Parse<T>(Hex(hex)));
}

// Gives one field of a fresh message a non-default value (one element for a repeated field).
std::unique_ptr<Message> WithOneField(std::string_view messageName, std::string_view fieldName) {
    // Looking types up by name lets one table cover the whole schema. Both names have to match it
    // exactly, case included, as the lookups return null for a name they do not know.
    const auto* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
        "Kavu.Proto." + std::string(messageName));
    // The factory keeps the prototype; New() makes a separate message, which the unique_ptr owns.
    std::unique_ptr<Message> message(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
    const FieldDescriptor* f = type->FindFieldByName(std::string(fieldName));
    const auto* r = message->GetReflection();
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_FLOAT:
            r->SetFloat(message.get(), f, 1.0f);
            break;
        case FieldDescriptor::CPPTYPE_INT32:
            // Reflection has separate calls for single and repeated fields and aborts the program
            // when the wrong one is used. The value is 1 because a single field at 0 would not be
            // written at all.
            f->is_repeated() ? r->AddInt32(message.get(), f, 1) : r->SetInt32(message.get(), f, 1);
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            f->is_repeated() ? r->AddEnumValue(message.get(), f, 1) : r->SetEnumValue(message.get(), f, 1);
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            // The returned pointers are not needed: a sub-message that is merely present is
            // already written, as its tag and a length of 0.
            f->is_repeated() ? (void)r->AddMessage(message.get(), f)
                             : (void)r->MutableMessage(message.get(), f);
            break;
        default:
            // Reached when the schema gains a field of another type, which then needs a case of
            // its own above.
            ADD_FAILURE() << "the schema has no field of this type";
    }
    return message;
}

TEST(WireEncodingTest, EveryFieldIsWrittenWithItsTag) {
    struct Case {
        const char* message;
        const char* field;
        std::uint8_t tag;
    };
    // A tag is the field number times 8 plus the wire type: Quat's z is 4 * 8 + 5 = 37 (32-bit),
    // Update's deltaTime is 7 * 8 + 0 = 56 (varint), and signals is 6 * 8 + 2 = 50 because the
    // list is written packed. The numbers stay below 16, so each tag fits in the one byte that is
    // compared.
    const Case cases[] = {
        {"Vec2", "x", 13},
        {"Vec2", "y", 21},
        {"Vec3", "x", 13},
        {"Vec3", "y", 21},
        {"Vec3", "z", 29},
        {"Quat", "w", 13},
        {"Quat", "x", 21},
        {"Quat", "y", 29},
        {"Quat", "z", 37},
        {"HapticEvent", "type", 8},
        {"HapticEvent", "intensity", 21},
        {"HapticEvent", "length", 24},
        {"InputUpdate", "hapticEvent", 10},
        {"SensorFrame", "gyro", 10},
        {"SensorFrame", "acc", 18},
        {"SensorFrame", "grav", 26},
        {"SensorFrame", "quat", 34},
        {"SensorFrame", "deltaTime", 40},
        {"Gesture", "type", 8},
        {"Gesture", "deltaTime", 16},
        {"TouchEvent", "eventType", 8},
        {"TouchEvent", "actionIndex", 16},
        {"TouchEvent", "pointerIds", 26},
        {"TouchEvent", "coords", 34},
        {"TouchEvent", "deltaTime", 40},
        {"RotaryEvent", "step", 8},
        {"RotaryEvent", "deltaTime", 16},
        {"ButtonEvent", "id", 8},
        {"ButtonEvent", "deltaTime", 16},
        {"Update", "sensorFrames", 10},
        {"Update", "gestures", 18},
        {"Update", "touchEvents", 26},
        {"Update", "buttonEvents", 34},
        {"Update", "rotaryEvents", 42},
        {"Update", "signals", 50},
        {"Update", "deltaTime", 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + "." + c.field);
        // With a single field set, the first byte written has to be its tag.
        const Bytes bytes = Serialize(*WithOneField(c.message, c.field));
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], c.tag);
    }
}

TEST(WireEncodingTest, QuatPutsTheScalarPartFirst) {
    // Only field 1 is on the wire, and it has to arrive in w, not in x.
    const Quat quat = Parse<Quat>(Hex("0d 00 00 80 3f"));
    EXPECT_EQ(quat.w(), 1.0f);
    EXPECT_EQ(quat.x(), 0.0f);
    EXPECT_EQ(quat.y(), 0.0f);
    EXPECT_EQ(quat.z(), 0.0f);

    // Set from last to first, so that the order of the output can only come from the field
    // numbers.
    Quat written;
    written.set_z(4.0f);
    written.set_y(3.0f);
    written.set_x(2.0f);
    written.set_w(1.0f);
    EXPECT_EQ(Serialize(written), Hex("0d 00 00 80 3f 15 00 00 00 40 1d 00 00 40 40 25 00 00 80 40"));
}

TEST(WireEncodingTest, FieldsFollowNumberOrderAndUnknownFieldsComeLast) {
    Update update;
    // The fields are filled from the highest number down, while the output has to ascend. The
    // elements added empty still appear, each as a tag and a length of 0, and the unknown field 9
    // comes last as 48 03.
    update.set_deltatime(1);
    update.add_signals(Update::DISCONNECT);
    update.add_rotaryevents();
    update.add_buttonevents();
    update.add_touchevents();
    update.add_gestures();
    update.add_sensorframes();
    update.GetReflection()->MutableUnknownFields(&update)->AddVarint(9, 3);
    EXPECT_EQ(Serialize(update), Hex("0a 00 12 00 1a 00 22 00 2a 00 32 01 01 38 01 48 03"));
}

TEST(WireEncodingTest, RepeatedScalarsParsePackedUnpackedOrMixedAndAreWrittenPacked) {
    struct Case {
        const char* name;
        const char* input;
        std::vector<int> values;
        const char* written;
    };
    // Tag 32 is field 6 as one packed block and 30 the same field as a single varint. Blocks and
    // single values may alternate and add up in wire order. A -1 takes ten bytes, sign-extended to
    // 64 bits, hence the length 0a.
    const Case signals[] = {
        {"packed", "32 03 01 02 03", {1, 2, 3}, "32 03 01 02 03"},
        {"unpacked", "30 01 30 02 30 03", {1, 2, 3}, "32 03 01 02 03"},
        {"unpacked then packed", "30 01 32 02 02 03", {1, 2, 3}, "32 03 01 02 03"},
        {"packed around unpacked", "32 01 01 30 02 32 01 03", {1, 2, 3}, "32 03 01 02 03"},
        {"undeclared packed", "32 01 07", {7}, "32 01 07"},
        {"undeclared unpacked", "30 07", {7}, "32 01 07"},
        {"negative", "32 0a ff ff ff ff ff ff ff ff ff 01", {-1}, "32 0a ff ff ff ff ff ff ff ff ff 01"},
    };
    for (const Case& c : signals) {
        SCOPED_TRACE(std::string("signals ") + c.name);
        const Update update = Parse<Update>(Hex(c.input));
        EXPECT_EQ(std::vector<int>(update.signals().begin(), update.signals().end()), c.values);
        EXPECT_EQ(Serialize(update), Hex(c.written));
    }
    // The same rules on an int32 list, where 1a is the packed tag of field 3 and 18 the unpacked
    // one.
    const Case pointerIds[] = {
        {"packed", "1a 02 05 06", {5, 6}, "1a 02 05 06"},
        {"unpacked", "18 05 18 06", {5, 6}, "1a 02 05 06"},
        {"mixed", "18 05 1a 01 06", {5, 6}, "1a 02 05 06"},
    };
    for (const Case& c : pointerIds) {
        SCOPED_TRACE(std::string("pointerIds ") + c.name);
        const TouchEvent touch = Parse<TouchEvent>(Hex(c.input));
        EXPECT_EQ(std::vector<int>(touch.pointerids().begin(), touch.pointerids().end()), c.values);
        EXPECT_EQ(Serialize(touch), Hex(c.written));
    }
}

TEST(WireEncodingTest, UndeclaredEnumNumbersSurvive) {
    // The numbers 9 and 5 are outside the declared values. They stay in their fields rather than
    // move to the unknown ones, and the output puts gestures, field 2, ahead of touchEvents, field
    // 3.
    const Update update = Parse<Update>(Hex("1a 02 08 09 12 02 08 05"));
    EXPECT_EQ(update.touchevents(0).eventtype(), 9);
    EXPECT_EQ(update.gestures(0).type(), 5);
    EXPECT_EQ(Serialize(update), Hex("12 02 08 05 1a 02 08 09"));
}

TEST(WireEncodingTest, FloatsThatCompareEqualToZeroAreNotWritten) {
    Vec3 negativeX;
    negativeX.set_x(-0.0f);
    Vec3 negativeXPositiveY = negativeX;
    negativeXPositiveY.set_y(1.0f);
    HapticEvent negativeIntensity;
    negativeIntensity.set_type(HapticEvent::ONESHOT);
    negativeIntensity.set_intensity(-0.0f);
    Update negativeGyro;
    // mutable_gyro() makes the gyro present, and it stays so when its only value is left out.
    negativeGyro.add_sensorframes()->mutable_gyro()->set_x(-0.0f);
    Vec2 nan;
    nan.set_x(std::numeric_limits<float>::quiet_NaN());

    struct Case {
        const char* name;
        const Message& message;
        const char* written;
    };
    // The table holds references, so the messages above have to outlive it. In the nested case the
    // lengths count only what is written: the gyro shrinks to 0a 00, and the frame around it has
    // length 2.
    const Case cases[] = {
        {"-0 alone", negativeX, ""},
        {"-0 beside a value", negativeXPositiveY, "15 00 00 80 3f"},
        {"-0 intensity", negativeIntensity, "08 01"},
        {"-0 deep inside, the sub-messages stay", negativeGyro, "0a 02 0a 00"},
        {"NaN is not zero", nan, "0d 00 00 c0 7f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Serialize(c.message), Hex(c.written));
    }
    // signbit is needed because -0.0 == 0.0 would hide a lost sign.
    EXPECT_TRUE(std::signbit(negativeX.x())) << "serialising leaves the message itself alone";
}

TEST(WireEncodingTest, WhatTheHeadsetSendsMatchesTheWorkedEncodings) {
    HapticEvent vibration;
    vibration.set_type(HapticEvent::ONESHOT);
    vibration.set_intensity(0.5f);
    vibration.set_length(500);
    InputUpdate vibrate;
    *vibrate.mutable_hapticevent() = vibration;
    InputUpdate cancel;
    // Asking for the mutable sub-message is enough to make it present. A cancel is therefore a
    // haptic event with nothing set, which is not the same as no event.
    cancel.mutable_hapticevent();

    // The length 500 is f4 03: 0x74 = 116 in the low seven bits plus 3 * 128. The event takes 2 +
    // 5 + 3 = 10 bytes, the 0a that follows the tag in the next line.
    EXPECT_EQ(Serialize(vibration), Hex("08 01 15 00 00 00 3f 18 f4 03"));
    EXPECT_EQ(Serialize(vibrate), Hex("0a 0a 08 01 15 00 00 00 3f 18 f4 03"));
    EXPECT_EQ(Serialize(cancel), Hex("0a 00"));

    const InputUpdate parsed = Parse<InputUpdate>(Hex("0a 0a 08 01 15 00 00 00 3f 18 f4 03"));
    EXPECT_EQ(parsed.hapticevent().type(), HapticEvent::ONESHOT);
    EXPECT_EQ(parsed.hapticevent().intensity(), 0.5f);
    EXPECT_EQ(parsed.hapticevent().length(), 500);
    // Presence has to survive a length of 0, or a cancel would arrive as an empty message.
    EXPECT_TRUE(Parse<InputUpdate>(Hex("0a 00")).has_hapticevent());
}

TEST(WireEncodingTest, UnknownFieldsAreKeptThroughParseAndReserialise) {
    struct Case {
        const char* name;
        const char* input;
        const char* written;
    };
    // Tags of two bytes carry larger numbers: a5 01 is 165 = 20 * 8 + 5, field 20 as fixed32, and
    // a9 01 is field 21 as fixed64. 3d is deltaTime's number 7 with the fixed32 wire type, so it
    // does not fit the declared field and is kept as an unknown one.
    const Case cases[] = {
        {"varint", "38 05 78 2a", "38 05 78 2a"},
        {"length-delimited", "a2 06 03 01 02 03", "a2 06 03 01 02 03"},
        {"fixed32", "a5 01 01 02 03 04", "a5 01 01 02 03 04"},
        {"fixed64", "a9 01 01 02 03 04 05 06 07 08", "a9 01 01 02 03 04 05 06 07 08"},
        {"inside a sub-message", "0a 04 0a 02 48 01", "0a 04 0a 02 48 01"},
        {"known number with another wire type", "3d 01 00 00 00", "3d 01 00 00 00"},
        {"moved behind the known fields", "78 2a 38 05", "38 05 78 2a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reserialize<Update>(c.input), Hex(c.written));
    }
}

TEST(WireEncodingTest, RepeatedOccurrencesOfASubMessageMergeIntoOne) {
    // gyro {x: 1} then gyro {y: 2} inside one frame.
    const SensorFrame frame = Parse<SensorFrame>(Hex("0a 05 0d 00 00 80 3f 0a 05 15 00 00 00 40"));
    // The second gyro does not mention x, so the value from the first one stays.
    EXPECT_EQ(frame.gyro().x(), 1.0f);
    EXPECT_EQ(frame.gyro().y(), 2.0f);

    // Two elements of a repeated message field stay two.
    const Update update = Parse<Update>(Hex("0a 02 28 01 0a 02 28 02"));
    ASSERT_EQ(update.sensorframes_size(), 2);
    EXPECT_EQ(update.sensorframes(0).deltatime(), 1);
    EXPECT_EQ(update.sensorframes(1).deltatime(), 2);
}

TEST(WireEncodingTest, MergeAppendsListsMergesSubMessagesAndKeepsDefaultsFromOverwriting) {
    // The target starts with one frame of deltaTime 3, the signal 1 and a deltaTime of 7.
    Update into = Parse<Update>(Hex("0a 02 28 03 32 01 01 38 07"));
    into.MergeFrom(Parse<Update>(Hex("0a 02 28 04 32 01 02")));
    ASSERT_EQ(into.sensorframes_size(), 2);
    EXPECT_EQ(into.sensorframes(0).deltatime(), 3);
    EXPECT_EQ(into.sensorframes(1).deltatime(), 4);
    EXPECT_EQ(std::vector<int>(into.signals().begin(), into.signals().end()), (std::vector<int>{1, 2}));
    // The merged message has no deltaTime, and a field at its default does not overwrite, so 7
    // stays. The next merge brings 9, which does.
    EXPECT_EQ(into.deltatime(), 7);
    into.MergeFrom(Parse<Update>(Hex("38 09")));
    EXPECT_EQ(into.deltatime(), 9);

    InputUpdate haptic = Parse<InputUpdate>(Hex("0a 02 08 01"));
    haptic.MergeFrom(Parse<InputUpdate>(Hex("0a 02 18 05")));
    // hapticEvent is a single field, so the merge goes inside it: type comes from the first
    // message and length from the second.
    EXPECT_EQ(haptic.hapticevent().type(), HapticEvent::ONESHOT);
    EXPECT_EQ(haptic.hapticevent().length(), 5);
}

TEST(WireEncodingTest, InvalidBytesFailToParse) {
    const char* cases[] = {
        "0a",                 // tag without a length
        "0a 05 0a 00",        // length past the end
        "0a 02 0a 05",        // nested length past the end
        "0a 04 0a 02 0d 00",  // truncated float deep inside
        "38",                 // tag without its varint
        "38 80",              // truncated varint
        "32 03 01 02",        // packed list past the end
        "0f",                 // wire type 7 does not exist
        "33",                 // group that never ends
        "00",                 // field number 0
    };
    // A broken input has to end in a ParseError; the part read before the fault must not come back
    // as a result.
    for (const char* input : cases) {
        SCOPED_TRACE(input);
        EXPECT_THROW(Parse<Update>(Hex(input)), ParseError);
    }
}

TEST(WireEncodingTest, ZeroBytesAreAnEmptyUpdate) {
    // Zero bytes are a valid message with every field at its default, and such a message is
    // written as zero bytes again.
    const Update update = Parse<Update>({});
    EXPECT_TRUE(Equals(update, Update{}));
    EXPECT_TRUE(Serialize(update).empty());
}

TEST(WireEncodingTest, AFullUpdateRoundTripsAndMatchesTheLibraryWithoutNegativeZeros) {
    Update update;
    SensorFrame* frame = update.add_sensorframes();
    frame->mutable_gyro()->set_x(0.25f);
    frame->mutable_acc()->set_y(-9.5f);
    frame->mutable_grav()->set_z(9.81f);
    frame->mutable_quat()->set_w(0.5f);
    frame->mutable_quat()->set_z(-0.5f);
    frame->set_deltatime(16);
    update.add_gestures()->set_type(Gesture::TAP);
    TouchEvent* touch = update.add_touchevents();
    touch->set_eventtype(TouchEvent::MOVE);
    // A 0 in a list is still an element and is written, unlike a single field at 0.
    touch->add_pointerids(0);
    touch->add_pointerids(3);
    touch->add_coords()->set_x(225.0f);
    update.add_buttonevents()->set_id(7);
    update.add_rotaryevents()->set_step(-2);
    update.add_signals(Update::CONNECT_APPROVED);
    update.set_deltatime(-1);

    const Bytes bytes = Serialize(update);
    const std::string library = update.SerializeAsString();
    // Holds because no float set above is -0.0, where the two serialisers may part ways.
    EXPECT_EQ(bytes, Bytes(library.begin(), library.end()));
    EXPECT_TRUE(Equals(Parse<Update>(bytes), update));
}

}  // namespace
