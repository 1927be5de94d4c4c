/*
 * Checks lower-casing of UTF-8 across several scripts, with malformed bytes passed through
 * unchanged.
 */
#include "util/Utf8Case.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using Kavu::Util::LowerUtf8;

TEST(Utf8Case, LowersEveryLetterAndKeepsTheRest) {
    struct Case {
        std::string_view text;
        std::string_view lower;
    };
    // The result can be shorter than the text: "İ" takes two bytes and its "i" one, "ẞ" three and
    // "ß" two. A lone "Σ" becomes "σ", not the word-final form.
    const Case cases[] = {
        {"Kavu WATCH 42!", "kavu watch 42!"},
        {"WÄTCH ÀÉÎÕÜ Ÿ", "wätch àéîõü ÿ"},
        {"ŁÓDŹ ĄĘ", "łódź ąę"},
        {"ΡΟΛΌΙ Σ", "ρολόι σ"},
        {"МОИ ЧАСЫ Ё", "мои часы ё"},
        {"ՀԱՅ", "հայ"},
        {"ẞ Ǆ ǅ", "ß ǆ ǆ"},
        {"İ", "i"},
        {"ＫＡＶＵ", "ｋａｖｕ"},
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret, four bytes each
        {"ß ǆ 日本 😀", "ß ǆ 日本 😀"},
        // Not well-formed: kept byte for byte around the letters.
        {"A\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3"},
        {"\xED\xA0\x80X", "\xED\xA0\x80x"},
        {"\xC3\x28", "\xC3\x28"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LowerUtf8(c.text), c.lower) << c.text;
}

}  // namespace
