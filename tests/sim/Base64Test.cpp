/*
 * Checks Base64 in both directions against one table of pairs, then checks that malformed text
 * decodes to no value.
 */
#include "sim/Base64.h"

#include <gtest/gtest.h>

using Kavu::Sim::Base64;

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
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
    // In the last case the bytes ff fe 3e split into the sextets 63, 63, 56 and 62, so both '/'
    // and '+' are covered.
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> bytes(c.plain.begin(), c.plain.end());
        EXPECT_EQ(Base64::Encode(bytes), c.encoded);
        EXPECT_EQ(Base64::Decode(c.encoded), bytes) << c.encoded;
    }
}

TEST(Base64Test, RejectsTextThatIsNotPaddedStandardBase64) {
    for (const char* text : {"Zg", "Zg=", "Z===", "Zg=A", "Zm9v-A==", "Zm9v_A==", "Zg==Zg==", "Zm 9"})
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
}
