/*
 * Checks the text helpers of Label, above all F4, which writes a float with four decimals. Fixed
 * examples come first, then a comparison with std::to_chars over a wide set of values. The
 * remaining tests show that the global locale does not affect the output and that absent labels
 * are accepted.
 */
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "examples/watchvis/Label.h"

namespace {

using Kavu::Examples::Label;

TEST(LabelTest, F4WritesFourDecimalsRoundedToTheNearest) {
    struct Case {
        float value;
        const char* text;
    };
    // Includes a negative value that rounds to zero but keeps its sign, and 0.99996, where
    // rounding carries into the integer part.
    const Case cases[] = {
        {9.81f, "9.8100"},      {0.0f, "0.0000"},         {-0.0f, "-0.0000"},
        {-0.00001f, "-0.0000"}, {1.0f / 3.0f, "0.3333"},  {2.0f / 3.0f, "0.6667"},
        {-1.23456f, "-1.2346"}, {12345.5f, "12345.5000"}, {0.99996f, "1.0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Label::F4(c.value), c.text) << c.value;
    // The largest float, about 3.4e38, has 39 digits before the point; the point and four decimals
    // add 5.
    EXPECT_EQ(Label::F4(std::numeric_limits<float>::max()).size(), 39u + 5u);
}

// Against the standard library's correctly rounded fixed notation: ties (1/32 lies halfway between two
// four-decimal values), neighbours of powers of ten, the largest and the non-finite.
TEST(LabelTest, F4AgreesWithToChars) {
    std::vector<float> values = {1.0f / 32,
                                 3.0f / 32,
                                 -5.0f / 32,
                                 0.00005f,
                                 0.99995f,
                                 9.99995f,
                                 1e11f,
                                 1e12f,
                                 -1e13f,
                                 1e30f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    for (float power = 1e-6f; power < 1e13f; power *= 10.0f) {
        // The next float below the power of ten, and on the following line the next one above it,
        // negated: there rounding may change the number of digits.
        values.push_back(std::nextafter(power, 0.0f));
        values.push_back(-std::nextafter(power, 1e30f));
    }
    for (int i = -2000; i <= 2000; ++i) values.push_back(static_cast<float>(i) * 0.0123457f);
    for (const float value : values) {
        // 64 characters are enough, since the longest value here, 1e30, needs 31 digits plus 5.
        std::array<char, 64> expected{};
        const auto end = std::to_chars(expected.data(), expected.data() + expected.size(), value,
                                       std::chars_format::fixed, 4)
                             .ptr;
        EXPECT_EQ(Label::F4(value), std::string(expected.data(), end)) << value;
    }
}

// A locale that writes a decimal comma.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(LabelTest, F4IgnoresTheProcessLocale) {
    // The locale takes ownership of the facet, so it needs no delete.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where that locale is installed
    EXPECT_EQ(Label::F4(9.81f), "9.8100");
    // Both locales are put back for the tests that follow. The check above is an EXPECT, which
    // carries on after a failure, so these lines are still reached.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_NUMERIC, "C");
}

TEST(LabelTest, ShowAndTintSkipAnAbsentLabel) {
    // An empty reference. There is nothing to compare: the test passes if the three calls return.
    const Ref<Text> none;
    Label::Show(none, "x");
    Label::ShowF4(none, 1.0f);
    Label::Tint(none, Color::black());
}

}  // namespace
