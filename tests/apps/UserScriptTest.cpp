#include "apps/demo/UserScript.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Kind = UserScript::Action::Kind;

TEST(UserScriptTest, ReadsEveryCommandInTimeOrder) {
    const UserScript script = UserScript::Parse(R"(# comment
2.0 aim  Dialer Icon   # names may hold spaces
1.0 slide 0.25 Haptic Strength Slider
2.0 tap
3 palmup
3 palmdown
4 pinch
4 key
5 linkloss
)");
    const auto& actions = script.Actions();
    ASSERT_EQ(actions.size(), 8u);
    EXPECT_EQ(actions[0].kind, Kind::Slide);
    EXPECT_EQ(actions[0].target, "Haptic Strength Slider");
    EXPECT_FLOAT_EQ(actions[0].fraction, 0.25f);
    EXPECT_EQ(actions[1].kind, Kind::Aim);
    EXPECT_EQ(actions[1].target, "Dialer Icon");
    // Same time: the order of the text.
    EXPECT_EQ(actions[2].kind, Kind::Tap);
    EXPECT_EQ(actions[3].kind, Kind::PalmUp);
    EXPECT_EQ(actions[4].kind, Kind::PalmDown);
    EXPECT_EQ(actions[7].kind, Kind::LinkLoss);
    EXPECT_EQ(UserScript::Describe(actions[0]), "slide 0.25 Haptic Strength Slider");
    EXPECT_EQ(UserScript::Describe(actions[2]), "tap");
}

TEST(UserScriptTest, NamesTheLineOfTheFirstError) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"x tap", "expected a time"},       {"-1 tap", "expected a time"},
        {"nan tap", "expected a time"},     {"1", "expected a command"},
        {"1 wave", "unknown command"},      {"1 aim", "expected a widget's name"},
        {"1 slide 1.5 Volume", "fraction"}, {"1 slide Volume", "fraction"},
        {"1 tap twice", "unexpected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            UserScript::Parse(std::string("0 tap\n\n") + c.line + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("line 3: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(UserScriptTest, TheBuiltInTourParsesAndEndsLocked) {
    const UserScript tour = UserScript::BuiltInTour();
    const auto& actions = tour.Actions();
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front().kind, Kind::PalmUp);
    EXPECT_EQ(actions.back().kind, Kind::PalmDown);
}

}  // namespace
