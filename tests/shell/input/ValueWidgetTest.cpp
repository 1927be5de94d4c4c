#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/input/ClickableToggle.h"
#include "shell/input/ClickableToggleVisuals.h"
#include "shell/input/TapManager.h"
#include "tests/shell/input/ShellFixture.h"

namespace {

class Toggle : public ShellFixture {
protected:
    std::vector<std::string> journal;
    ClickableToggle* toggle = nullptr;

    void SetUp() override {
        toggle =
            &Add<ClickableToggle>("vr toggle", [](ClickableToggle& t) { t.secondsBetweenClicks = 0.5f; });
        toggle->OnToggleValueChanged.Add([this] { journal.push_back(toggle->ToggleValue() ? "on" : "off"); });
        toggle->OnClick.Add([this] { journal.push_back("click"); });
        StepFor(1.0f);
    }
};

TEST_F(Toggle, ClickFlipsThenClicksAndADebouncedClickStillFlips) {
    toggle->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"on", "click"}));
    // Within the debounce window of the last tap: the value flips, the click is dropped.
    TapManager::ForceTap();
    toggle->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"on", "click", "off"}));
    EXPECT_FALSE(toggle->ToggleValue());
}

TEST_F(Toggle, SetToggleValueRaisesEvenWithoutAChangeAndNeverClicks) {
    toggle->SetToggleValue(false);
    toggle->SetToggleValue(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"off", "on"}));
}

TEST_F(Toggle, VisualsShowTheValueFromEnablingOn) {
    SceneObject& on = engine.CreateObject("on");
    SceneObject& off = engine.CreateObject("off");
    off.SetActive(false);
    toggle->SetToggleValue(false);
    auto& visuals = Add<ClickableToggleVisuals>("visuals", [&](ClickableToggleVisuals& v) {
        v.clickableToggle = toggle;
        v.toggleMarkOn = &on;
        v.toggleMarkOff = &off;
    });
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
    toggle->Click();
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    visuals.SetEnabled(false);
    visuals.SetEnabled(true);
    EXPECT_EQ(toggle->OnToggleValueChanged.Count(), 2u);
}

}  // namespace
