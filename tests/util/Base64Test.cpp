/*
 * Checks the Base64 decoder and encoder against fixed texts and against each other. One table of
 * good and bad texts goes through both the vector and the span form of Decode, which must agree on
 * what is accepted. The other tests cover a span that is too small, round trips, appending to a
 * message, and texts to be refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "util/Base64.h"

using ByteVector = std::vector<std::uint8_t>;

namespace {

struct DecodeCase {
    const char* text;
    std::optional<ByteVector> bytes;  // nothing: bad input
};

// "AA=E" ends in a letter, so its "=" counts as a bad symbol and not as padding; "AA==AAAA" has
// its "=" in a group that is not the last.
const DecodeCase kDecodeCases[] = {
    {"", ByteVector{}},
    {"AAE=", ByteVector{0x00, 0x01}},
    {"AQ==", ByteVector{0x01}},
    {"AAEC", ByteVector{0x00, 0x01, 0x02}},
    {"+/8=", ByteVector{0xFB, 0xFF}},
    {"AP8A/w==", ByteVector{0x00, 0xFF, 0x00, 0xFF}},
    {"AAE", std::nullopt},  // length not a multiple of 4
    {"AAE==", std::nullopt},
    {"AA=E", std::nullopt},  // padding inside
    {"A===", std::nullopt},  // too much padding
    {"====", std::nullopt},
    {"AA==AAAA", std::nullopt},  // padding before the end
    {"AA-_", std::nullopt},      // URL alphabet
    {"AA E", std::nullopt},      // whitespace
    {"AAE\n", std::nullopt},
    {"AA\xC3\xA9", std::nullopt},  // non-ASCII
};

}  // namespace

TEST(Base64, DecodesStandardTextAndRejectsBadInput) {
    for (const DecodeCase& c : kDecodeCases) {
        // Starts with a stale byte, so a decoder that left old content in place on bad input would
        // be noticed.
        ByteVector out{0xAA};
        EXPECT_EQ(Kavu::Util::Base64::Decode(c.text, out), c.bytes.has_value()) << c.text;
        EXPECT_EQ(out, c.bytes.value_or(ByteVector{})) << c.text;

        // Eight bytes hold every case (the longest texts need at most 6), so a failure here means
        // bad input and not lack of room.
        std::array<std::uint8_t, 8> buffer{};
        const std::optional<std::size_t> size = Kavu::Util::Base64::Decode(c.text, std::span(buffer));
        // Must stop the test on a mismatch, as *c.bytes is read below whenever size has a value.
        ASSERT_EQ(size.has_value(), c.bytes.has_value()) << c.text;
        if (size) {
            EXPECT_EQ(ByteVector(buffer.begin(), buffer.begin() + *size), *c.bytes) << c.text;
        }
    }
}

TEST(Base64, DecodingIntoASpanThatIsTooSmallFailsWithoutWriting) {
    std::array<std::uint8_t, 2> buffer{7, 7};
    // "AAEC" stands for three bytes and the span has two.
    EXPECT_EQ(Kavu::Util::Base64::Decode("AAEC", std::span(buffer)), std::nullopt);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 2>{7, 7}));
    // Padding counts: four characters could give 3 bytes, but "AAE=" gives 2 and fits exactly.
    EXPECT_EQ(Kavu::Util::Base64::Decode("AAE=", std::span(buffer)), 2u);
}

TEST(Base64, EncodesWithPaddingAndRoundTrips) {
    EXPECT_EQ(Kavu::Util::Base64::Encode(ByteVector{}), "");
    EXPECT_EQ(Kavu::Util::Base64::Encode(ByteVector{0x01}), "AQ==");
    EXPECT_EQ(Kavu::Util::Base64::Encode(ByteVector{0x00, 0x01}), "AAE=");
    // The bits regroup as 62, 63, 62, 63, which covers the two symbols that are neither letters
    // nor digits.
    EXPECT_EQ(Kavu::Util::Base64::Encode(ByteVector{0xFB, 0xFF, 0xBF}), "+/+/");
    ByteVector all(256);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i);
    // Every prefix length from 0 to 256 meets all three endings: no padding, one "=" and two.
    for (std::size_t length = 0; length <= all.size(); ++length) {
        const ByteVector bytes(all.begin(), all.begin() + length);
        ByteVector decoded;
        ASSERT_TRUE(Kavu::Util::Base64::Decode(Kavu::Util::Base64::Encode(bytes), decoded)) << length;
        EXPECT_EQ(decoded, bytes) << length;
    }
}

TEST(Base64, AppendingKeepsWhatWasThere) {
    std::string message = "DidUpdateValueForCharacteristic~X~";
    Kavu::Util::Base64::EncodeAppend(ByteVector{0x00, 0x01}, message);
    EXPECT_EQ(message, "DidUpdateValueForCharacteristic~X~AAE=");
    // Four bytes fill one group and start a second: (4 + 2) / 3 * 4 = 8.
    EXPECT_EQ(Kavu::Util::Base64::EncodedSize(4), 8u);
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const struct {
        std::string plain;
        std::string encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xff\xfe\x3e", "//4+"}};
    for (const auto& c : cases) {
        // Goes through the char range so that bytes above 0x7F, as in the last case, arrive
        // unchanged.
        const std::vector<std::uint8_t> bytes(c.plain.begin(), c.plain.end());
        EXPECT_EQ(Kavu::Util::Base64::Encode(bytes), c.encoded);
        EXPECT_EQ(Kavu::Util::Base64::Decode(c.encoded), bytes) << c.encoded;
    }
}

// The texts fail for their length ("Zg", "Zg="), for a misplaced or excess "=", or for a character
// outside the alphabet ("-", "_", space).
TEST(Base64, RejectsTextThatIsNotPaddedStandardBase64) {
    for (const char* text : {"Zg", "Zg=", "Z===", "Zg=A", "Zm9v-A==", "Zm9v_A==", "Zg==Zg==", "Zm 9"})
        EXPECT_FALSE(Kavu::Util::Base64::Decode(text).has_value()) << text;
}
