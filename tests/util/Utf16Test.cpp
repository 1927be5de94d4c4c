/*
 * Checks conversion between UTF-8 and UTF-16 in its three forms: the lenient one that replaces bad
 * input, the exact one that refuses it, and the one for fixed buffers.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "util/Utf16.h"

using Kavu::Util::Utf16;

namespace {

TEST(Utf16, RoundTripsTextOfEveryWidth) {
    for (const std::string text : {"", "Kavu Watch", "Grüße", "€ 5", "watch \xF0\x9F\x98\x80"})
        EXPECT_EQ(Utf16::ToUtf8(Utf16::FromUtf8(text)), text) << text;
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits 0x3D give D83D, its lower ten 0x200 give
    // DE00.
    EXPECT_EQ(Utf16::FromUtf8("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Utf16, InvalidInputBecomesTheReplacementCharacter) {
    // The literals are split because a "b" straight after the escape would be read as another hex
    // digit.
    EXPECT_EQ(Utf16::FromUtf8("a\xFF"
                              "b"),
              std::u16string(u"a\xFFFD"
                             u"b"));
    EXPECT_EQ(Utf16::FromUtf8("\xC3"), std::u16string(u"\xFFFD"));
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

TEST(Utf16, ExactConversionsKeepValidTextAndRefuseTheRest) {
    std::u16string units = u"left over";
    // The explicit length keeps the zero inside the text, which would otherwise end it after "a".
    EXPECT_TRUE(Utf16::FromUtf8Exactly(std::string("a\0\xF0\x9F\x98\x80", 6), units));
    EXPECT_EQ(units, std::u16string(u"a\0\xD83D\xDE00", 4));
    // In order: a stray byte, a cut sequence, an overlong zero, an encoded surrogate and a value
    // above U+10FFFF.
    for (const std::string invalid : {"a\xFF", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(Utf16::FromUtf8Exactly(invalid, units)) << invalid;

    std::string text = "left over";
    EXPECT_TRUE(Utf16::ToUtf8Exactly(std::u16string(u"\0\xD83D\xDE00", 3), text));
    EXPECT_EQ(text, std::string("\0\xF0\x9F\x98\x80", 5));
    for (const std::u16string& invalid : {std::u16string(u"\xDC00"), std::u16string(u"a\xD83D"),
                                          std::u16string(u"\xD83D"
                                                         u"b")})
        EXPECT_FALSE(Utf16::ToUtf8Exactly(invalid, text));
}

TEST(Utf16, BuffersAreZeroTerminatedAndCutWhole) {
    std::array<char16_t, 4> buffer{};
    // Four units hold three letters and the terminator.
    Utf16::Write("abcdef", buffer);
    EXPECT_EQ(Utf16::Read(buffer), "abc");
    Utf16::Write("ab\xF0\x9F\x98\x80", buffer);  // the pair would not fit with its terminator
    EXPECT_EQ(Utf16::Read(buffer), "ab");
    // With no zero in the array, reading stops at its end.
    const std::array<char16_t, 2> unterminated{u'o', u'k'};
    EXPECT_EQ(Utf16::Read(unterminated), "ok");
}

}  // namespace
