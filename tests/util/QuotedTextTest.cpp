/*
 * Checks the quoted form of a text: plain characters stay, while control bytes, quotes,
 * backslashes and non-ASCII bytes become \xNN.
 */
#include "util/QuotedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedTextTest, EscapesWhatATerminalWouldActOnAndCutsLongText) {
    // A text of exactly maxBytes stays whole: "abc" at 3 gets no dots, "abcdef" at 3 does.
    const struct {
        std::string text;
        std::size_t maxBytes;
        const char* quoted;
    } cases[] = {
        {"tap", 48, "\"tap\""},
        {"", 48, "\"\""},
        {"\x89PNG\r\n\x1a\n", 48, "\"\\x89PNG\\x0D\\x0A\\x1A\\x0A\""},
        {std::string("a\0b", 3), 48, "\"a\\x00b\""},
        {"\x1b[2J", 48, "\"\\x1B[2J\""},
        {"say \"hi\" \\", 48, "\"say \\x22hi\\x22 \\x5C\""},
        {"\xc3\xa9", 48, "\"\\xC3\\xA9\""},
        {"abcdef", 3, "\"abc...\""},
        {"abc", 3, "\"abc\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(Kavu::Util::QuotedText(c.text, c.maxBytes), c.quoted);
    }
}

}  // namespace
