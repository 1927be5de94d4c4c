#include <gtest/gtest.h>

#include <array>
#include <string>

#include "util/Utf16.h"

using Kavu::Util::Utf16;

namespace {

TEST(Utf16, RoundTripsTextOfEveryWidth) {
    for (const std::string text : {"", "Kavu Watch", "Grüße", "€ 5", "watch \xF0\x9F\x98\x80"})
        EXPECT_EQ(Utf16::ToUtf8(Utf16::FromUtf8(text)), text) << text;
    EXPECT_EQ(Utf16::FromUtf8("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Utf16, InvalidInputBecomesTheReplacementCharacter) {
    EXPECT_EQ(Utf16::FromUtf8("a\xFF"
                              "b"),
              std::u16string(u"a\xFFFD"
                             u"b"));
    EXPECT_EQ(Utf16::FromUtf8("\xC3"), std::u16string(u"\xFFFD"));
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

TEST(Utf16, BuffersAreZeroTerminatedAndCutWhole) {
    std::array<char16_t, 4> buffer{};
    Utf16::Write("abcdef", buffer);
    EXPECT_EQ(Utf16::Read(buffer), "abc");
    Utf16::Write("ab\xF0\x9F\x98\x80", buffer);  // the pair would not fit with its terminator
    EXPECT_EQ(Utf16::Read(buffer), "ab");
    const std::array<char16_t, 2> unterminated{u'o', u'k'};
    EXPECT_EQ(Utf16::Read(unterminated), "ok");
}

}  // namespace
