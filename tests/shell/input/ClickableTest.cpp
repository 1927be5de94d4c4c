#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "shell/input/Clickable.h"
#include "shell/input/ClickableSlider.h"
#include "shell/input/ClickableToggle.h"
#include "shell/input/Hoverable.h"
#include "shell/input/TapManager.h"
#include "tests/shell/input/ShellFixture.h"

namespace {

class HoverJournal : public Hoverable {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void StartHover() override { journal->push_back("start"); }
    void EndHover() override { journal->push_back("end"); }
};

class ClickableFixture : public ShellFixture {
protected:
    std::vector<std::string> journal;

    Clickable& Widget(std::string name, float secondsBetweenClicks = 0.0f) {
        auto& widget =
            Add<Clickable>(name, [&](Clickable& c) { c.secondsBetweenClicks = secondsBetweenClicks; });
        widget.OnClick.Add([this, name] { journal.push_back("click " + name); });
        return widget;
    }
    // A tap whose dispatch clicks the widget, as the ray selector's tap handler does.
    void TapOn(Clickable& widget) {
        const Event<>::Token token = TapManager::OnTap.Add([&] { widget.Click(); });
        TapManager::ForceTap();
        TapManager::OnTap.Remove(token);
    }
};

TEST_F(ClickableFixture, ClickRaisesOnClickAndLogsTheDisplayText) {
    auto& button = Widget("Play");
    StepFor(0.1f);
    TapOn(button);
    EXPECT_EQ(journal, std::vector<std::string>{"click Play"});
    EXPECT_EQ(LogCount("ClickPlay (Clickable)"), 1u);
}

// The debounce compares with the previous dispatched tap, whichever widget it clicked.
struct DebounceCase {
    const char* name;
    float firstTapAt;    // frame time of the first tap, on widget A
    float secondTapAt;   // frame time of the second, on the widget named below
    bool secondOnOther;  // the second tap lands on widget B, which has the same debounce
    std::vector<std::string> clicks;
};

void PrintTo(const DebounceCase& c, std::ostream* os) {
    *os << c.name;
}

class Debounce : public ClickableFixture, public ::testing::WithParamInterface<DebounceCase> {};

TEST_P(Debounce, ClickWithinTheWindowOfThePreviousTapIsDropped) {
    auto& a = Widget("A", 0.5f);
    auto& b = Widget("B", 0.5f);
    engine.SetFrameInterval(std::chrono::milliseconds(100));
    StepFor(GetParam().firstTapAt);
    TapOn(a);
    StepFor(GetParam().secondTapAt - GetParam().firstTapAt);
    TapOn(GetParam().secondOnOther ? b : a);
    EXPECT_EQ(journal, GetParam().clicks);
    EXPECT_EQ(LogCount("ClickA (Clickable)") + LogCount("ClickB (Clickable)"), GetParam().clicks.size());
}

INSTANTIATE_TEST_SUITE_P(
    Taps, Debounce,
    ::testing::Values(DebounceCase{"SameWidget01sApart", 1.0f, 1.1f, false, {"click A"}},
                      DebounceCase{"OtherWidget01sApart", 1.0f, 1.1f, true, {"click A"}},
                      DebounceCase{"OtherWidget06sApart", 1.0f, 1.6f, true, {"click A", "click B"}},
                      DebounceCase{"FirstTapOfTheAppAtTheWindow", 0.5f, 1.1f, false, {"click A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickableFixture, HoverAndUnHoverRaiseTheirEventsAroundIsHovering) {
    auto& button = Widget("Play");
    std::vector<bool> seenHovering;
    button.OnHover.Add([&] { seenHovering.push_back(button.IsHovering()); });
    button.OnUnHover.Add([&] { seenHovering.push_back(button.IsHovering()); });
    button.Hover();
    EXPECT_TRUE(button.IsHovering());
    button.UnHover();
    EXPECT_FALSE(button.IsHovering());
    // Each event is raised before the flag changes.
    EXPECT_EQ(seenHovering, (std::vector<bool>{false, true}));
    EXPECT_EQ(LogCount("HoverPlay (Clickable)"), 1u);
    EXPECT_EQ(LogCount("UnHoverPlay (Clickable)"), 1u);
}

TEST_F(ClickableFixture, ReEnabledHoverableFollowsTheWidgetOnce) {
    auto& button = Widget("Play");
    auto& follower = Add<HoverJournal>("glow", [&](HoverJournal& h) {
        h.clickable = &button;
        h.journal = &journal;
    });
    follower.SetEnabled(false);
    button.Hover();
    follower.SetEnabled(true);
    follower.SetEnabled(false);
    follower.SetEnabled(true);
    EXPECT_EQ(button.OnHover.Count(), 1u);
    EXPECT_EQ(button.OnUnHover.Count(), 1u);
    button.UnHover();
    button.Hover();
    EXPECT_EQ(journal, (std::vector<std::string>{"end", "start"}));
}

// A key that removes itself when clicked: the tap forced between frames (the window's click, a test)
// still finishes its click, log line included, before the key goes.
TEST_F(ClickableFixture, WidgetDestroyedByItsOwnClickOnATapForcedOutsideAFrameGoesAfterTheClick) {
    auto& key = Widget("Last Key");
    key.OnClick.Add([&] { SceneObject::Destroy(key.Object()); });
    StepFor(0.1f);
    TapOn(key);
    EXPECT_EQ(journal, std::vector<std::string>{"click Last Key"});
    EXPECT_EQ(LogCount("ClickLast Key (Clickable)"), 1u);
    EXPECT_EQ(engine.Find("Last Key"), nullptr) << "destroyed once the tap was dispatched";
}

// A template copy takes the widget's settings but none of its input state: a copy of a hovered widget is
// not hovered until the ray selector hovers it.
template <class Widget>
class WidgetCopy : public ClickableFixture {};

using Widgets = ::testing::Types<Clickable, ClickableToggle, ClickableSlider>;
TYPED_TEST_SUITE(WidgetCopy, Widgets);

TYPED_TEST(WidgetCopy, CopyOfAHoveredWidgetStartsUnhoveredWithTheSameSettings) {
    auto& original =
        this->template Add<TypeParam>("template", [](TypeParam& w) { w.secondsBetweenClicks = 0.3f; });
    original.Hover();
    const SceneObject& copy = SceneObject::Instantiate(original.Object());
    const TypeParam* widget = copy.GetComponent<TypeParam>();
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->IsHovering());
    EXPECT_EQ(widget->secondsBetweenClicks, 0.3f);
    EXPECT_TRUE(original.IsHovering());
}

}  // namespace
