/*
 * Checks the widgets that hold a value: a toggle and a slider, with the visuals and texts that
 * follow them. A slider frame casts the ray, turns the hit into a preview on the track, and a tap
 * commits that preview as the value, which the label and the handle then show. Value changes and
 * clicks are separate events, and the debounce between clicks holds back the click but not the
 * value. The slider tests move the ray and step a frame before they tap, because the commit takes
 * the preview left by the last frame that hit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Text.h"
#include "shell/input/ClickableToggle.h"
#include "shell/input/ClickableToggleVisuals.h"
#include "shell/input/SliderHandleVisual.h"
#include "shell/input/TapManager.h"
#include "shell/input/UpdateTextWithSliderValue.h"
#include "shell/input/ZentSettings.h"
#include "tests/shell/input/ShellFixture.h"
#include "tests/shell/input/SliderScene.h"

namespace {

class Toggle : public ShellFixture {
protected:
    // One list for both events, so their order can be checked as well as their number.
    std::vector<std::string> journal;
    ClickableToggle* toggle = nullptr;

    void SetUp() override {
        toggle =
            &Add<ClickableToggle>("vr toggle", [](ClickableToggle& t) { t.secondsBetweenClicks = 0.5f; });
        toggle->OnToggleValueChanged.Add([this] { journal.push_back(toggle->ToggleValue() ? "on" : "off"); });
        toggle->OnClick.Add([this] { journal.push_back("click"); });
        // The last tap time starts at 0, so a full second puts the first click well outside the
        // 0.5 s debounce window.
        StepFor(1.0f);
    }
};

TEST_F(Toggle, ClickFlipsThenClicksAndADebouncedClickStillFlips) {
    // The value is flipped before the click is raised, so a click listener already reads the new
    // value.
    toggle->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"on", "click"}));
    // Within the debounce window of the last tap: the value flips, the click is dropped.
    TapManager::ForceTap();
    toggle->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"on", "click", "off"}));
    EXPECT_FALSE(toggle->ToggleValue());
}

TEST_F(Toggle, SetToggleValueRaisesEvenWithoutAChangeAndNeverClicks) {
    // The toggle is already off here, yet the event is still raised. Listeners can't take it as
    // proof that the value changed.
    toggle->SetToggleValue(false);
    toggle->SetToggleValue(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"off", "on"}));
}

TEST_F(Toggle, VisualsShowTheValueFromEnablingOn) {
    SceneObject& on = engine.CreateObject("on");
    SceneObject& off = engine.CreateObject("off");
    // The marks start out opposite to the toggle's value, so the visuals have to correct both as
    // soon as they are enabled, without waiting for a change.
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
    // One handler is the journal's and the other the visuals'. A third would mean that switching
    // off and on left a subscription behind.
    EXPECT_EQ(toggle->OnToggleValueChanged.Count(), 2u);
}

}  // namespace

namespace {

using Slider = SliderScene;

struct PreviewCase {
    float trackX;
    float preview;
    const char* text;
};

class SliderPreview : public SliderScene, public ::testing::WithParamInterface<PreviewCase> {};

// The preview is the hit point's track x clamped to the range; a click commits it and the text shows the
// truncated percentage.
TEST_P(SliderPreview, ClampedPreviewIsCommittedByAClickAndShownAsATruncatedPercentage) {
    Text& label = engine.CreateObject("label").AddComponent<Text>();
    Add<UpdateTextWithSliderValue>("label text", [&](UpdateTextWithSliderValue& u) {
        u.clickableSlider = slider;
        u.text = &label;
    });
    EXPECT_EQ(label.Content(), "0%");
    // The first frame settles the hover on the slider; the second moves the ray to the x under
    // test. The collider spans track x -1.5 to 2.5, so -0.3 and 1.7 are real hits outside the
    // range and test the clamping.
    FrameAtTrackX(0.3f);
    FrameAtTrackX(GetParam().trackX);
    EXPECT_FLOAT_EQ(slider->SliderValuePreview(), GetParam().preview);
    // Hovering moves the preview alone; the value waits for the tap.
    EXPECT_EQ(slider->SliderValue(), 0.0f);
    TapManager::ForceTap();
    EXPECT_FLOAT_EQ(slider->SliderValue(), GetParam().preview);
    EXPECT_EQ(label.Content(), GetParam().text);
}

// The 0.999 case separates truncation from rounding: 99.9 shows as 99%, where rounding would give
// 100%.
INSTANTIATE_TEST_SUITE_P(Hits, SliderPreview,
                         ::testing::Values(PreviewCase{-0.3f, 0.0f, "0%"}, PreviewCase{0.25f, 0.25f, "25%"},
                                           PreviewCase{0.5f, 0.5f, "50%"}, PreviewCase{0.999f, 0.999f, "99%"},
                                           PreviewCase{1.7f, 1.0f, "100%"}));

struct StartCase {
    float startingValue;
    float value;
    const char* text;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << std::setprecision(9) << c.startingValue;
}

class SliderStart : public ShellFixture, public ::testing::WithParamInterface<StartCase> {};

// The editor-set start is the value and the preview before any click, and the text shows it; a value a
// float's rounding put a hair below a whole percentage still shows that percentage.
TEST_P(SliderStart, StartingValueIsTheValueBeforeAnyClickAndItsTextIsNotCutByRounding) {
    Text& label = engine.CreateObject("label").AddComponent<Text>();
    SceneObject& object = engine.CreateObject("slider");
    // Slider and text share one inactive object, so the starting value and both links are set
    // before either of them starts.
    object.SetActive(false);
    auto& slider = object.AddComponent<ClickableSlider>();
    slider.startingValue = GetParam().startingValue;
    auto& text = object.AddComponent<UpdateTextWithSliderValue>();
    text.clickableSlider = &slider;
    text.text = &label;
    object.SetActive(true);
    EXPECT_FLOAT_EQ(slider.SliderValue(), GetParam().value);
    EXPECT_FLOAT_EQ(slider.SliderValuePreview(), GetParam().value);
    EXPECT_EQ(label.Content(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, SliderStart,
                         ::testing::Values(StartCase{0.0f, 0.0f, "0%"}, StartCase{0.5f, 0.5f, "50%"},
                                           StartCase{0.8f, 0.8f, "80%"},
                                           StartCase{0.79999995f, 0.79999995f, "80%"},
                                           StartCase{0.289999992f, 0.289999992f, "29%"},
                                           StartCase{0.999f, 0.999f, "99%"}, StartCase{1.0f, 1.0f, "100%"},
                                           StartCase{1.5f, 1.0f, "100%"}, StartCase{-0.2f, 0.0f, "0%"}));

TEST_F(Slider, PreviewIsRaisedEveryHoveredFrameAndKeptWhileNotHit) {
    int raises = 0;
    slider->OnSliderPreviewValueChanged.Add([&] { ++raises; });
    for (int frame = 0; frame < 5; ++frame) FrameAtTrackX(0.4f);
    // Five frames at the same x give five events, so the preview event means "hovered this frame"
    // and not "moved".
    EXPECT_EQ(raises, 5);
    // Off the slider: still hovered for a moment, but nothing is hit, so no preview.
    source->GetTransform().SetPosition({10, 0, 0});
    engine.Step();
    EXPECT_TRUE(slider->IsHovering());
    EXPECT_EQ(raises, 5);
    EXPECT_FLOAT_EQ(slider->SliderValuePreview(), 0.4f);
}

// A copy of the hovered slider, elsewhere, while the ray stays on the original: nobody points at the
// copy, so it previews nothing (its preview would drive ticks and vibrations).
TEST_F(Slider, CopyOfTheHoveredSliderDoesNotPreview) {
    // The slider is hovered at the moment of copying, which is the state the copy must not carry
    // over.
    FrameAtTrackX(0.4f);
    ASSERT_TRUE(slider->IsHovering());
    // The copy sits at height 10 while the ray stays at height 0, so the ray can't hit it.
    SceneObject& copy = SceneObject::Instantiate(slider->Object(), {0, 10, 5}, Quaternion::identity());
    auto* copied = copy.GetComponent<ClickableSlider>();
    int previews = 0;
    copied->OnSliderPreviewValueChanged.Add([&] { ++previews; });
    for (int frame = 0; frame < 3; ++frame) FrameAtTrackX(0.6f);
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(copied->IsHovering());
    EXPECT_FLOAT_EQ(slider->SliderValuePreview(), 0.6f);
}

class SliderMadeBeforeTheSelector : public SliderScene {
protected:
    // Set in the constructor because the test framework calls SetUp afterwards, and SetUp reads
    // the flag.
    SliderMadeBeforeTheSelector() { sliderBeforeSelector = true; }
};

// The selector casts the frame's ray before any widget reads it, whichever was made first.
TEST_F(SliderMadeBeforeTheSelector, PreviewFollowsThisFramesHit) {
    FrameAtTrackX(0.3f);
    FrameAtTrackX(0.3f);
    // A slider that read the previous frame's hit would still preview 0.3 here.
    FrameAtTrackX(0.7f);
    EXPECT_FLOAT_EQ(slider->SliderValuePreview(), 0.7f);
}

TEST_F(Slider, DebouncedClickStillCommitsTheValue) {
    // Ten seconds is far longer than the test runs, so the click falls inside the debounce window.
    slider->secondsBetweenClicks = 10.0f;
    std::vector<std::string> events;
    slider->OnSliderValueChanged.Add([&] { events.push_back("value"); });
    slider->OnClick.Add([&] { events.push_back("click"); });
    FrameAtTrackX(0.6f);
    TapManager::ForceTap();
    EXPECT_FLOAT_EQ(slider->SliderValue(), 0.6f);
    EXPECT_EQ(events, std::vector<std::string>{"value"});
}

}  // namespace

namespace {

// Adds a handle and a hover marker under the track, so their local x is directly comparable with
// the slider's value.
class SliderHandle : public SliderScene {
protected:
    SceneObject* handle = nullptr;
    SceneObject* marker = nullptr;
    SliderHandleVisual* visual = nullptr;

    void SetUp() override {
        SliderScene::SetUp();
        // Short frames of 10 ms give the tests a view into the middle of the handle's tween.
        engine.SetFrameInterval(std::chrono::milliseconds(10));
        handle = &engine.CreateObject("handle");
        marker = &engine.CreateObject("marker");
        for (SceneObject* part : {handle, marker})
            part->GetTransform().SetParent(&track->GetTransform(), false);
        // The handle starts off its proper place in x and y, so the first test can see the visual
        // put it right on enabling.
        handle->GetTransform().SetLocalPosition({0.3f, 0.2f, 0});
        visual = &Add<SliderHandleVisual>("handle visual", [&](SliderHandleVisual& v) {
            v.clickableSlider = slider;
            v.hoverPreview = marker;
            v.sliderHandle = handle;
        });
    }
    float HandleX() const { return handle->GetTransform().LocalPosition().x; }
};

TEST_F(SliderHandle, HandleStartsAtTheValueAndTweensToEachCommittedValue) {
    // The value is 0, and the misplaced height is cleared along with x.
    EXPECT_EQ(handle->GetTransform().LocalPosition(), Vector3::zero());
    FrameAtTrackX(0.6f);
    TapManager::ForceTap();
    // Six frames are 60 ms after the tap, so the handle must have left 0 without having reached
    // 0.6.
    for (int frame = 0; frame < 6; ++frame) FrameAtTrackX(0.6f);
    EXPECT_GT(HandleX(), 0.1f);
    EXPECT_LT(HandleX(), 0.5f);
    // A new click cancels the running tween and sets out from where the handle stands.
    FrameAtTrackX(0.2f);
    TapManager::ForceTap();
    // The margin of 0.05 s lets the last step of the tween land. Had the old tween kept running,
    // it would pull the handle towards 0.6.
    StepFor(ZentSettings::AnimationDuration() + 0.05f);
    EXPECT_FLOAT_EQ(HandleX(), 0.2f);
}

TEST_F(SliderHandle, MarkerShowsWhileHoveredAndClosesATenthOfTheWayEachFrame) {
    // The marker moves a tenth of the remaining distance per frame: x goes from 0 to 0.05 and then
    // 0.05 + 0.045 = 0.095 towards 0.5, while y goes from 1 to 0.9 to 0.81. The step depends on
    // the frame count, not on elapsed time.
    marker->GetTransform().SetLocalPosition({0, 1, 0});
    FrameAtTrackX(0.5f);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_NEAR(marker->GetTransform().LocalPosition().x, 0.05f, 1e-5f);
    FrameAtTrackX(0.5f);
    EXPECT_NEAR(marker->GetTransform().LocalPosition().x, 0.095f, 1e-5f);
    EXPECT_NEAR(marker->GetTransform().LocalPosition().y, 0.81f, 1e-5f);
    source->GetTransform().SetPosition({10, 0, 0});
    // The hover outlasts the last hit for a moment, so the marker is checked after a second and
    // not in the next frame.
    StepFor(1.0f);
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(SliderHandle, ReEnabledVisualFollowsClicksOnce) {
    // Counted after the visual has subscribed. Disabling must then take away exactly one handler,
    // and enabling again must restore just that one.
    const std::size_t handlers = slider->OnClick.Count();
    visual->SetEnabled(false);
    visual->SetEnabled(true);
    EXPECT_EQ(slider->OnClick.Count(), handlers);
    visual->SetEnabled(false);
    EXPECT_EQ(slider->OnClick.Count(), handlers - 1);
}

}  // namespace
