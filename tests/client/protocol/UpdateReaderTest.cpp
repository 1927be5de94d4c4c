// The wire walk of an Update against the library's parser, input by input: what it reads it reads as the
// library does, bit for bit; what it declines the library decides; it never accepts what the library
// rejects.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/client/protocol/Proto.h"
#include "sdk/client/protocol/UpdateContents.h"
#include "sdk/client/protocol/UpdateReader.h"
#include "tests/client/protocol/Bytes.h"

namespace {

using namespace Kavu::Proto;

// The walk's answer and the library's, taken together. The fourth combination, read by the walk
// but rejected by the library, has no name because no input may lead to it.
enum class Verdict {
    Reads,             // the walk reads it, as the library parses it
    LeftToTheLibrary,  // the walk declines; the library accepts it
    Rejected,          // the walk declines; the library rejects it
};

// The name is both the suffix of the generated test's name and the key by which Case() finds the
// input again.
struct WireCase {
    std::string name;
    std::string hex;
    Verdict verdict;
};

// A typical sensor frame's body (75 bytes): gyro and acc, then grav, quat and deltaTime, which a second
// frame reuses.
const std::string kFrameRest =
    "1a 0f 0d e1 7a 94 3e 15 e1 7a 1c 41 1d cd cc cc be 22 14 0d ec 51 78 3f 15 8f c2 f5 3d 1d cd cc 4c "
    "be 25 cd cc 4c 3d 28 14";
// Built from kFrameRest, which therefore has to be defined above it. The parts are 17 bytes each
// for gyro, acc and grav, 22 for quat and 2 for deltaTime: 75, or 4b in the cases that wrap it.
const std::string kFrameBody =
    "0a 0f 0d 0a d7 23 3c 15 0a d7 a3 bc 1d 6f 12 83 3b 12 0f 0d 52 b8 9e 3e 15 1f 85 1b 41 1d 3d 0a d7 be " +
    kFrameRest;

// The lengths are written by hand and must follow any change to the frame strings: 0a 3a announces
// 58 bytes, a 17-byte gyro and the 41 of kFrameRest. In Int32KeepsTheLow32Bits the varint 82 80 80
// 80 80 20 is 2^40 + 2, of which 2 is left, and ff ff ff ff 1f is 2^33 - 1, which becomes -1. In
// NonShortestVarint, 81 80 80 00 is a four-byte way to write 1.
const std::vector<WireCase> kCases = {
    {"Empty", "", Verdict::Reads},
    {"FrameAndTap", "0a 4b " + kFrameBody + " 12 02 08 01", Verdict::Reads},
    {"OutOfOrderFields",
     "12 02 08 01 38 05 0a 41 28 03 22 0a 25 00 00 00 3f 0d 00 00 80 3f 1a "
     "0f 0d 00 00 80 3f 15 00 00 00 40 1d 00 00 40 40 0a 0f 0d 00 00 80 40 "
     "15 00 00 a0 40 1d 00 00 c0 40 12 0f 0d 00 00 e0 40 15 00 00 00 41 1d "
     "00 00 10 41",
     Verdict::Reads},
    {"TheLastOfTwoFramesCounts",
     "0a 4b " + kFrameBody + " 0a 3a 0a 0f 0d 00 00 80 3f 15 00 00 80 3f 1d 00 00 80 3f " + kFrameRest,
     Verdict::Reads},
    {"AVectorTwiceMerges",
     "0a 19 0a 0a 0d 00 00 80 3f 15 00 00 00 40 0a 05 15 00 00 a0 40 12 00 "
     "1a 00 22 00",
     Verdict::Reads},
    // Three float fields, as long as a Vec3 written in order, but not in order.
    {"AWholeVec3OutOfOrder", "0a 11 0a 0f 1d 00 00 40 40 0d 00 00 80 3f 15 00 00 00 40", Verdict::Reads},
    {"AFieldTwiceInAWholeVec3", "0a 11 0a 0f 0d 00 00 80 3f 0d 00 00 00 40 1d 00 00 40 40", Verdict::Reads},
    {"NegativeZeroAndNaN",
     "0a 17 0a 0f 0d 00 00 00 80 15 01 00 c0 7f 1d 00 00 80 ff 12 00 1a 00 "
     "22 00",
     Verdict::Reads},
    {"PackedSignals", "32 03 01 03 02", Verdict::Reads},
    {"UnpackedSignals", "30 02 30 01", Verdict::Reads},
    {"PackedAndUnpackedSignalsTogether", "30 03 32 01 01 30 00", Verdict::Reads},
    {"TouchesAndTheFirstCoordinates",
     "1a 1d 08 01 10 00 1a 02 07 08 22 0a 0d 00 00 80 3e 15 00 00 40 3f 22 "
     "05 0d 00 00 10 41 28 04 1a 04 08 02 18 05",
     Verdict::Reads},
    {"ButtonsAndRotarySteps",
     "22 04 08 02 10 01 2a 0d 08 ff ff ff ff ff ff ff ff ff 01 10 01 2a 02 "
     "08 01",
     Verdict::Reads},
    {"Int32KeepsTheLow32Bits", "12 07 08 82 80 80 80 80 20 2a 06 08 ff ff ff ff 1f", Verdict::Reads},
    {"NonShortestVarint", "12 05 08 81 80 80 00", Verdict::Reads},
    {"EnumValueOutsideTheSchema", "12 02 08 4d 30 09", Verdict::Reads},
    {"UnknownField", "12 02 08 01 48 01", Verdict::LeftToTheLibrary},
    {"UnknownFieldInAFrame", "0a 4f " + kFrameBody + " 62 02 01 02", Verdict::LeftToTheLibrary},
    {"KnownFieldWithAnotherWireType", "12 05 0d 00 00 80 3f", Verdict::LeftToTheLibrary},
    // Five bytes each, as long as a float field: the walk still looks at their tags.
    {"VarintsInAVector", "0a 07 0a 05 20 81 01 28 01", Verdict::LeftToTheLibrary},
    {"FourthFloatInAVec3", "0a 07 0a 05 25 00 00 80 3f", Verdict::LeftToTheLibrary},
    {"TwoByteTagInAVector", "0a 0c 0a 0a 8d 00 00 00 80 3f 20 01 28 01", Verdict::LeftToTheLibrary},
    {"UnknownGroup", "12 02 08 01 4b 08 05 4c", Verdict::LeftToTheLibrary},
    {"TwoByteTag", "12 02 08 01 80 01 01", Verdict::LeftToTheLibrary},
    {"NonShortestLength", "12 82 00 08 01", Verdict::LeftToTheLibrary},
    {"FieldZero", "00", Verdict::Rejected},
    {"TruncatedFloat", "0a 05 0a 03 0d 00 00", Verdict::Rejected},
    {"TruncatedVarint", "38 80", Verdict::Rejected},
    {"LengthBeyondTheEnd", "12 05 08 01", Verdict::Rejected},
    {"TruncatedPackedSignals", "32 02 01 80", Verdict::Rejected},
    {"EndGroupAlone", "12 02 08 01 4c", Verdict::Rejected},
    {"WireTypeSix", "0e", Verdict::Rejected},
    {"OverlongVarint", "38 ff ff ff ff ff ff ff ff ff ff 01", Verdict::Rejected},
};

class UpdateReaderTest : public ::testing::TestWithParam<WireCase> {};

TEST_P(UpdateReaderTest, ReadsAsTheLibraryParsesOrLeavesItToTheLibrary) {
    const std::vector<std::uint8_t> bytes = Hex(GetParam().hex);
    Update parsed;
    const bool accepted = parsed.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
    UpdateContents walked;
    const bool read = UpdateReader::Read(bytes, walked);
    // The two flags spell out the verdict: both true for Reads, only accepted for
    // LeftToTheLibrary, neither for Rejected.
    EXPECT_EQ(read, GetParam().verdict == Verdict::Reads);
    EXPECT_EQ(accepted, GetParam().verdict != Verdict::Rejected);
    // There is something to compare only when both sides took the input; what a declined walk
    // leaves in its contents is not looked at.
    if (!read || !accepted) return;
    UpdateContents expected;
    expected.Assign(parsed);
    // One case holds NaNs, so this comparison has to go by bits: by value, a NaN would not even
    // equal itself.
    EXPECT_TRUE(walked == expected);
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and wants them unique,
// which limits how a case may be named.
INSTANTIATE_TEST_SUITE_P(Inputs, UpdateReaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// Throws on an unknown name, so a misspelt one cannot pass as an empty input. The reference points
// into kCases and stays valid for the whole run.
const WireCase& Case(const std::string& name) {
    for (const WireCase& c : kCases)
        if (c.name == name) return c;
    throw std::out_of_range(name);
}

// Meant for cases with the verdict Reads. A declined input is recorded as a failure under its
// name, and the contents are returned all the same.
UpdateContents Walked(const std::string& name) {
    UpdateContents contents;
    EXPECT_TRUE(UpdateReader::Read(Hex(Case(name).hex), contents)) << name;
    return contents;
}

// Needed where == on floats says too little: -0.0 equals 0.0, and a NaN equals nothing.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// The values themselves, so that the walk and the conversion from the library cannot share a mistake.
TEST(UpdateReaderValuesTest, AreTheOnesTheWatchUses) {
    const UpdateContents typical = Walked("FrameAndTap");
    ASSERT_TRUE(typical.hasFrame);
    EXPECT_EQ(typical.lastFrame.acc.values[1], 9.72f);
    EXPECT_EQ(typical.lastFrame.quat.values[0], 0.97f) << "w first";
    EXPECT_EQ(typical.gestures, std::vector<int>{1});

    // The first gyro sends x = 1 and y = 2, the second only y = 5.
    const UpdateContents merged = Walked("AVectorTwiceMerges");
    EXPECT_EQ(merged.lastFrame.gyro.values[0], 1.0f) << "kept from the first";
    EXPECT_EQ(merged.lastFrame.gyro.values[1], 5.0f) << "replaced by the second";

    // On the wire z comes first, as 1d with 3.0. A reader that copied the three floats by position
    // would put 3.0 into x.
    EXPECT_EQ(Walked("AWholeVec3OutOfOrder").lastFrame.gyro.values[2], 3.0f);
    // The wire holds x = 1, x = 2 and z = 3. Its length is that of a complete Vec3, but y is not
    // in it and stays 0.
    const UpdateContents twice = Walked("AFieldTwiceInAWholeVec3");
    EXPECT_EQ(twice.lastFrame.gyro.values[0], 2.0f) << "the later one";
    EXPECT_EQ(twice.lastFrame.gyro.values[1], 0.0f);

    const UpdateContents odd = Walked("NegativeZeroAndNaN");
    EXPECT_EQ(Bits(odd.lastFrame.gyro.values[0]), 0x80000000u);
    // The NaN's lowest bit is set on the wire and has to come through unchanged.
    EXPECT_EQ(Bits(odd.lastFrame.gyro.values[1]), 0x7fc00001u);

    const UpdateContents touches = Walked("TouchesAndTheFirstCoordinates");
    ASSERT_EQ(touches.touches.size(), 2u);
    // The first touch has two coordinates, with x at 0.25 and at 9.0, and the first of them is the
    // one kept. The second touch sends none.
    EXPECT_EQ(touches.touches[0].x, 0.25f);
    EXPECT_FALSE(touches.touches[1].hasCoords);

    // -1 travels as a ten-byte varint, sign-extended to 64 bits.
    EXPECT_EQ(Walked("ButtonsAndRotarySteps").rotarySteps, (std::vector<int>{-1, 1}));
    // Wire order holds across the two encodings: 30 03 gives 3, the packed 32 01 01 gives 1, and
    // 30 00 gives 0, which counts as an element although it is the default value.
    EXPECT_EQ(Walked("PackedAndUnpackedSignalsTogether").signals, (std::vector<int>{3, 1, 0}));
    EXPECT_EQ(Walked("Int32KeepsTheLow32Bits").gestures, std::vector<int>{2});
}

}  // namespace
