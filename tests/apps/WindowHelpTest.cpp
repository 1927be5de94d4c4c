#include "apps/demo/WindowHelp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/apps/MenuState.h"

namespace {

using Input = WindowView::Input;

bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Only a locked menu asks for the gesture a mouse user cannot guess.
TEST(WindowHelpTest, TheLauncherLinesTellTheControlsAndHowALockedMenuOpens) {
    const WindowHelp help;
    MenuState::OpenMenu();
    const std::vector<std::string> open = help.LauncherLines();
    EXPECT_TRUE(Mentions(open, "Click or Space: tap"));
    EXPECT_TRUE(Mentions(open, "h: hide"));
    EXPECT_FALSE(Mentions(open, "Locked"));
    MenuState::LockMenu();
    EXPECT_TRUE(Mentions(help.LauncherLines(), "Locked: turn the palm up with u and tap"));
    EXPECT_TRUE(Mentions(help.SensorLines(), "h: hide"));
}

// The help key toggles the overlay each time and reaches nobody else; every other input passes on, in
// its order.
TEST(WindowHelpTest, ItsKeyHidesAndShowsItAndTheOtherInputsPassOn) {
    WindowHelp help;
    const Input pointer{.kind = Input::Kind::PointerMoved, .at = {0.25f, 0.5f}};
    const std::vector<Input> inputs{pointer, {.key = 'u'}, {.key = WindowHelp::kToggleKey}, {.key = ' '}};
    const std::vector<Input> others = help.Take(inputs);
    ASSERT_EQ(others.size(), 3u);
    EXPECT_EQ(others[0].kind, Input::Kind::PointerMoved);
    EXPECT_EQ(others[1].key, 'u');
    EXPECT_EQ(others[2].key, ' ');
    EXPECT_FALSE(help.Shown());
    EXPECT_TRUE(help.LauncherLines().empty());
    EXPECT_TRUE(help.SensorLines().empty());
    help.Take({{.key = WindowHelp::kToggleKey}});
    EXPECT_TRUE(help.Shown());
    EXPECT_FALSE(help.LauncherLines().empty());
}

}  // namespace
