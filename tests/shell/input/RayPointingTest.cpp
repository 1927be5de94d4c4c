/*
 * Checks how a ray source, the ray selector and taps together hover and click widgets, and how
 * components react when the current source changes. A test moves the source, steps the engine so
 * that the selector casts, and reads a journal in which each hover, unhover and click carries its
 * frame number. The selector keeps a widget selected for a set time after the ray leaves it, and
 * most of the expected frame numbers follow from that countdown. The tap and ray providers are
 * shared through TapManager and RaycastManager, so switching one reaches each component that
 * listens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/xr/EyeTracking.h"
#include "shell/input/Clickable.h"
#include "shell/input/EnableOnRaycastMethodUpdate.h"
#include "shell/input/EnableTargetOnInputMethodChange.h"
#include "shell/input/EyeTrackingFallback.h"
#include "shell/input/KeyboardToTap.h"
#include "shell/input/RaySelector.h"
#include "shell/input/RaycastManager.h"
#include "shell/input/SetInputMethod.h"
#include "shell/input/SetMaterialOnInputChange.h"
#include "shell/input/SetStartingRayProvider.h"
#include "shell/input/TapManager.h"
#include "shell/input/WatchCast.h"
#include "tests/shell/input/ShellFixture.h"

namespace {

// Widgets stand in a row 5 m ahead; the ray source looks straight ahead from where a test puts it.
class RayPointing : public ShellFixture {
protected:
    // Must equal the frame interval set in SetUp, since Frame() divides the engine's time by it.
    static constexpr float kFrame = 0.1f;
    // Lies midway between five and six frames, so rounding in the summed deltas cannot shift an
    // unhover to a neighbouring frame.
    static constexpr float kClear = 0.55f;

    std::vector<std::string> journal;
    RayProvider* source = nullptr;
    RaySelector* selector = nullptr;

    // The source has to exist before the starting provider is configured, because the lambda
    // copies the pointer at that moment.
    void SetUp() override {
        engine.SetFrameInterval(std::chrono::milliseconds(100));
        source = &Add<RayProvider>("gaze ray");
        Add<SetStartingRayProvider>("start", [&](SetStartingRayProvider& s) { s.rayProvider = source; });
        selector =
            &Add<RaySelector>("selector", [](RaySelector& s) { s.clearClickableAfterSeconds = kClear; });
    }

    // The box is one unit wide and centred on (x, 0, 5). A ray from x = 0.4 therefore hits a
    // widget at 0 and one from x = 1 misses it; the front face is at z = 4.5.
    Clickable& Widget(const std::string& name, float x) {
        SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition({x, 0, 5});
        object.AddComponent<BoxCollider>();
        auto& widget = object.AddComponent<Clickable>();
        Follow(widget, name);
        return widget;
    }
    // The lambdas hold their own copy of the name, because they run long after the caller's string
    // may be gone.
    void Follow(Clickable& widget, const std::string& name) {
        widget.OnHover.Add([this, name] { Note("hover " + name); });
        widget.OnUnHover.Add([this, name] { Note("unhover " + name); });
        widget.OnClick.Add([this, name] { Note("click " + name); });
    }
    void Note(const std::string& what) { journal.push_back(what + " @" + Frame()); }
    // Adding a half rounds to the nearest frame. Without it, a time just under 0.3 s would be cut
    // down to frame 2.
    static std::string Frame() { return std::to_string(static_cast<int>(Time::time() / kFrame + 0.5f)); }

    // Only moves the source. The selector notices at the next step, so a tap before that still
    // acts on the old selection.
    void PointAt(float x) { source->GetTransform().SetPosition({x, 0, 0}); }
    // Steps one frame with the ray at x.
    void FrameAt(float x) {
        PointAt(x);
        engine.Step();
    }
};

TEST_F(RayPointing, SweepHoversOnceAndUnHoversClearTimeAfterTheLastContact) {
    Widget("A", 0.0f);
    const float sweep[] = {-3.0f, -1.0f, -0.4f, 0.0f, 0.4f, 1.0f, 3.0f};
    for (float x : sweep) FrameAt(x);  // frames 1 to 7; contact in frames 3 to 5
    // Frame 7 is two frames after the last contact, so the widget is still selected although the
    // ray has left it.
    EXPECT_TRUE(selector->SelectedClickable()->IsHovering());
    for (int frame = 0; frame < 10; ++frame) FrameAt(3.0f);
    // The last contact frame's own delta counts: 0.55 s of hover runs out in the fifth frame after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"hover A @3", "unhover A @10"}));
    EXPECT_EQ(selector->SelectedClickable(), nullptr);
}

TEST_F(RayPointing, RestingOnAWidgetHoversOnce) {
    Widget("A", 0.0f);
    // These 200 frames last 20 s, far beyond the clear time, so each contact must start the
    // countdown afresh.
    for (int frame = 0; frame < 200; ++frame) FrameAt(0.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"hover A @1"});
    EXPECT_TRUE(selector->IsHitting());
    EXPECT_EQ(selector->LastHitPoint(), Vector3(0, 0, 4.5f));
}

TEST_F(RayPointing, MovingStraightFromAToBSwapsTheHoverInOneFrame) {
    Widget("A", 0.0f);
    Widget("B", 1.0f);
    FrameAt(0.0f);
    FrameAt(0.0f);
    // Hitting another widget ends the old hover at once, without waiting for the clear time, and
    // the unhover comes before the new hover.
    FrameAt(1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"hover A @1", "unhover A @3", "hover B @3"}));
}

TEST_F(RayPointing, NonWidgetHitMovesTheHitPointWhileTheHoverCountsDown) {
    Widget("A", 0.0f);
    SceneObject& wall = engine.CreateObject("wall");
    wall.GetTransform().SetPosition({3, 0, 8});
    wall.AddComponent<BoxCollider>();
    FrameAt(0.0f);
    // The wall's front face is at 8 - 0.5 = 7.5. It has no Clickable, so A's countdown runs as if
    // the ray hit nothing: frames 1 to 6 add up to 0.6 s, the first sum above 0.55.
    FrameAt(3.0f);
    EXPECT_TRUE(selector->IsHitting());
    EXPECT_EQ(selector->LastHitPoint(), Vector3(3, 0, 7.5f));
    for (int frame = 0; frame < 5; ++frame) FrameAt(3.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"hover A @1", "unhover A @6"}));
}

TEST_F(RayPointing, WidgetOutsideTheLayerMaskIsNotHit) {
    Clickable& a = Widget("A", 0.0f);
    a.Object().SetLayer(5);
    // Every bit but that of layer 5 is set, so the ray passes over A and would still hit objects
    // on other layers.
    selector->layerMask = ~(1 << 5);
    FrameAt(0.0f);
    EXPECT_FALSE(selector->IsHitting());
    EXPECT_TRUE(journal.empty());
}

TEST_F(RayPointing, TapClicksTheHoveredWidgetAndNothingWithoutOne) {
    Widget("A", 0.0f);
    // The ray misses in frame 1, so the first tap has no selection and leaves no entry.
    FrameAt(3.0f);
    TapManager::ForceTap();
    FrameAt(0.0f);
    TapManager::ForceTap();
    EXPECT_EQ(journal, (std::vector<std::string>{"hover A @2", "click A @2"}));
}

TEST_F(RayPointing, DestroyedSelectionIsReplacedByTheNextWidget) {
    Clickable& a = Widget("A", 0.0f);
    Widget("B", 1.0f);
    FrameAt(0.0f);
    // The selected widget goes away while it is hovered. The journal then has no unhover for A,
    // and B is hovered in the very next frame.
    SceneObject::Destroy(a.Object());
    FrameAt(1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"hover A @1", "hover B @2"}));
}

// Clicking an input-method button switches the tap source, then the ray source, and blinds the ray for
// disableSeconds; the button stays selected until its hover runs out, and a tap meanwhile still clicks it.
TEST_F(RayPointing, InputMethodButtonSwitchesSourcesAndSuppressesTheRay) {
    Clickable& button = Widget("Keyboard", 0.0f);
    auto& keyboard = Add<KeyboardToTap>("keyboard");
    auto& handRay = Add<RayProvider>("hand ray");
    Add<SetInputMethod>("method", [&](SetInputMethod& m) {
        m.clickable = &button;
        m.tapProvider = &keyboard;
        m.rayProvider = &handRay;
    });
    std::vector<std::string> order;
    TapManager::OnTapProviderUpdated.Add([&](TapProvider*) { order.push_back("tap source"); });
    RaycastManager::OnRaycastProviderUpdated.Add([&](RayProvider*) { order.push_back("ray source"); });
    FrameAt(0.0f);
    // The new source also points at the button, so the misses that follow can come only from the
    // suppression and not from a ray that looks elsewhere.
    handRay.GetTransform().SetPosition({0, 0, 0});

    TapManager::ForceTap();  // frame 1: click, suppression for 1 s
    EXPECT_EQ(order, (std::vector<std::string>{"tap source", "ray source"}));
    EXPECT_EQ(TapManager::Provider(), &keyboard);
    EXPECT_EQ(RaycastManager::Provider(), &handRay);
    engine.Step();
    EXPECT_FALSE(selector->IsHitting());
    EXPECT_EQ(selector->SelectedClickable(), &button);
    // The second click comes at 0.2 s, which moves the end of the suppression from 1.1 s to 1.2 s,
    // or frame 12.
    TapManager::ForceTap();  // clicks again, and so suppresses until frame 12
    for (int frame = 3; frame <= 11; ++frame) {
        engine.Step();
        EXPECT_FALSE(selector->IsHitting()) << Frame();
    }
    engine.Step();
    EXPECT_TRUE(selector->IsHitting());
    // The last contact was in frame 1 and clicks do not renew the countdown, so the unhover comes
    // in frame 6, while the ray is still suppressed.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"hover Keyboard @1", "click Keyboard @1", "click Keyboard @2",
                                        "unhover Keyboard @6", "hover Keyboard @12"}));
}

// Without a ray source nothing is hit, and the hovered widget counts down as when the ray leaves it.
TEST_F(RayPointing, WithoutRaySourceNothingIsHitAndTheHoverRunsOut) {
    Widget("A", 0.0f);
    FrameAt(0.0f);
    RaycastManager::SetProvider(nullptr);
    for (int frame = 0; frame < 5; ++frame) {
        engine.Step();
        EXPECT_FALSE(selector->IsHitting());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"hover A @1", "unhover A @6"}));
}

TEST_F(RayPointing, ReEnabledSelectorListensOnce) {
    // The counts are taken with the selector enabled. A listener left over from a disable would
    // raise them, and one tap would then click twice.
    const std::size_t taps = TapManager::OnTap.Count();
    const std::size_t sources = RaycastManager::OnRaycastProviderUpdated.Count();
    selector->SetEnabled(false);
    selector->SetEnabled(true);
    selector->SetEnabled(false);
    selector->SetEnabled(true);
    EXPECT_EQ(TapManager::OnTap.Count(), taps);
    EXPECT_EQ(RaycastManager::OnRaycastProviderUpdated.Count(), sources);
}

TEST_F(RayPointing, OnlyTheCurrentSourcesObjectStaysActive) {
    auto& hand = Add<RayProvider>("hand ray");
    auto& watch = Add<RayProvider>("watch ray");
    Add<EnableOnRaycastMethodUpdate>("switch", [&](EnableOnRaycastMethodUpdate& e) {
        e.providers = {source, &hand, &watch};
    });
    engine.Step();
    EXPECT_TRUE(source->Object().ActiveSelf());
    EXPECT_FALSE(hand.Object().ActiveSelf());
    EXPECT_FALSE(watch.Object().ActiveSelf());
    // No step follows, so the objects must be switched within this call. The new source's own
    // object is still inactive when it is chosen.
    RaycastManager::SetProvider(&watch);
    EXPECT_FALSE(source->Object().ActiveSelf());
    EXPECT_FALSE(hand.Object().ActiveSelf());
    EXPECT_TRUE(watch.Object().ActiveSelf());
}

TEST_F(RayPointing, ButtonOfTheCurrentSourceShowsItAtOnce) {
    auto& hand = Add<RayProvider>("hand ray");
    SceneObject& marker = engine.CreateObject("current marker");
    Add<EnableTargetOnInputMethodChange>("marker", [&](EnableTargetOnInputMethodChange& e) {
        e.target = &marker;
        e.rayProvider = &hand;
    });
    SceneObject& button = engine.CreateObject("hand button");
    // The button is enabled only once its source and materials are set. It must then compare
    // itself with the current source by itself, since no change is announced until the hand ray is
    // chosen below.
    button.SetActive(false);
    button.AddComponent<MeshRenderer>();
    auto& highlight = button.AddComponent<SetMaterialOnInputChange>();
    highlight.rayProvider = source;
    highlight.active = Material("Active");
    highlight.inactive = Material("Inactive");
    button.SetActive(true);
    EXPECT_EQ(button.GetComponent<MeshRenderer>()->GetMaterial().Name(), "Active");
    EXPECT_FALSE(marker.ActiveSelf());
    RaycastManager::SetProvider(&hand);
    EXPECT_EQ(button.GetComponent<MeshRenderer>()->GetMaterial().Name(), "Inactive");
    EXPECT_TRUE(marker.ActiveSelf());
}

TEST_F(RayPointing, WithoutEyeTrackingTheGazeSitsAtItsFallbackPose) {
    SceneObject& marker = engine.CreateObject("gaze fallback");
    marker.GetTransform().SetPosition({0.1f, 1.6f, 0.2f});
    marker.GetTransform().SetRotation(Quaternion::Euler(10, 20, 0));
    source->Object().AddComponent<EyeTrackingFallback>().fallbackTarget = &marker.GetTransform();
    EyeTracking::SetEnabled(true);
    engine.Step();
    // With eye tracking on, the fallback leaves the source where it is, although its target is
    // already set.
    EXPECT_EQ(source->GetTransform().Position(), Vector3(0, 0, 0));
    EyeTracking::SetEnabled(false);
    engine.Step();
    EXPECT_EQ(source->GetTransform().Position(), Vector3(0.1f, 1.6f, 0.2f));
    EXPECT_EQ(source->GetTransform().Rotation(), Quaternion::Euler(10, 20, 0));
}

TEST_F(RayPointing, WatchCastPointsTheRayWhereTheWatchPoints) {
    PublishWatch();
    engine.Step();
    ConnectPeer();
    source->Object().AddComponent<WatchCast>();
    Widget("Right", 5.0f);
    // An eighth of a turn about up points the ray at the widget 5 m ahead and 5 m to the right. The
    // source is posed before the selector casts, though its WatchCast came after the selector.
    SendOrientation(Quaternion::Euler(0, 45, 0));
    engine.Step();
    // Frame 1 went into starting the watch manager, so frame 2 is the only one with this
    // orientation. If the selector cast before the source was posed, the journal would be empty.
    EXPECT_EQ(journal, std::vector<std::string>{"hover Right @2"});
}

}  // namespace
