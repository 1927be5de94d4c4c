#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "examples/watchvis/Label.h"

namespace {

using Kavu::Examples::Label;

TEST(LabelTest, F4WritesFourDecimalsRoundedToTheNearest) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {9.81f, "9.8100"},      {0.0f, "0.0000"},         {-0.0f, "-0.0000"},
        {-0.00001f, "-0.0000"}, {1.0f / 3.0f, "0.3333"},  {2.0f / 3.0f, "0.6667"},
        {-1.23456f, "-1.2346"}, {12345.5f, "12345.5000"}, {0.99996f, "1.0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Label::F4(c.value), c.text) << c.value;
    EXPECT_EQ(Label::F4(std::numeric_limits<float>::max()).size(), 39u + 5u);
}

// A locale that writes a decimal comma.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(LabelTest, F4IgnoresTheProcessLocale) {
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where that locale is installed
    EXPECT_EQ(Label::F4(9.81f), "9.8100");
    std::locale::global(std::locale::classic());
    std::setlocale(LC_NUMERIC, "C");
}

TEST(LabelTest, ShowAndTintSkipAnAbsentLabel) {
    const Ref<Text> none;
    Label::Show(none, "x");
    Label::ShowF4(none, 1.0f);
    Label::Tint(none, Color::black());
}

}  // namespace
