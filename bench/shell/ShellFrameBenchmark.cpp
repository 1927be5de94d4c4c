// One frame of the launcher shell's input on a scene of 50 widgets: the watch's presence, the tap sources,
// the ray selector's cast along the gaze, hover and slider feedback. The watch manager holds no Watch (no
// location permission), so no stream reaches the frame and the shell reads a disconnected watch.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/MeasureWithAllocations.h"
#include "bench/MedianReporter.h"
#include "bench/shell/FrameGoal.h"
#include "engine/android/AndroidPermissions.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text.h"
#include "engine/xr/EyeTracking.h"
#include "engine/xr/TrackedHand.h"
#include "sdk/components/WatchManager.h"
#include "shell/input/ClickableSlider.h"
#include "shell/input/ClickableToggle.h"
#include "shell/input/ClickableToggleVisuals.h"
#include "shell/input/EnableOnRaycastMethodUpdate.h"
#include "shell/input/EyeTrackingFallback.h"
#include "shell/input/FollowWatchRotation.h"
#include "shell/input/HideWithLowTrackingConfidence.h"
#include "shell/input/KeyboardToTap.h"
#include "shell/input/OculusPinchToTap.h"
#include "shell/input/PlaySoundOnClick.h"
#include "shell/input/RayProvider.h"
#include "shell/input/RaySelector.h"
#include "shell/input/SetStartingRayProvider.h"
#include "shell/input/SetStartingTapProvider.h"
#include "shell/input/SliderHandleVisual.h"
#include "shell/input/TapSound.h"
#include "shell/input/TapVFX.h"
#include "shell/input/UpdateTextWithSliderValue.h"
#include "shell/input/VibrateAndAudioOnHover.h"
#include "shell/input/VibrateOnPreviewInterval.h"
#include "shell/input/VibrateOnTap.h"
#include "shell/input/Watch.h"
#include "shell/input/WatchCast.h"
#include "shell/input/WatchConnectionEnforcer.h"
#include "shell/input/WatchConnectionStatus.h"
#include "shell/input/WatchFaceDirection.h"
#include "shell/input/WatchTap.h"

namespace {

// The three counts add up to 50, which fills the grid of Place exactly: ten columns by five rows.
// Its offsets centre that shape, so fewer widgets leave a gap and more start another row on top.
constexpr int kButtons = 40;
constexpr int kToggles = 5;
constexpr int kSliders = 5;

// The shell's input scene, built in the order the shell needs: the watch first, then ray and tap
// sources, the selector, the widgets in a grid 2 m ahead (buttons with hover and click sounds, toggles
// with their marks, sliders with handle, text and ticks), and the feedback of taps.
class ShellInputScene {
public:
    // The members' initialisers have already built the engine when this body runs. BuildWatch
    // leaves the hand that BuildSources wires into the pinch source, and the selector has to exist
    // before BuildWidgets hands it to every slider; in another order those pointers would still be
    // null.
    ShellInputScene() {
        AndroidPermissions::SetAnswer("android.permission.ACCESS_FINE_LOCATION",
                                      AndroidPermissions::Answer::Denied);
        // With eye tracking off, the gaze is steered by the fallback target, the transform that
        // GazeAtSlider and GazeAway move.
        EyeTracking::SetEnabled(false);
        BuildWatch();
        BuildSources();
        _selector = &SceneObject::Create("Ray Selector").AddComponent<RaySelector>();
        BuildWidgets();
        BuildFeedback();
        // These are the first frames of the scene: everything above is wired before they run. They
        // stay out of the measurement, since Scene() returns before timing starts.
        for (int frame = 0; frame < 10; ++frame) _engine.Step();
    }

    void Frame() { _engine.Step(); }
    // Points the gaze at a slider, or into empty space.
    void GazeAtSlider() { _gazeTarget->SetPosition(_sliders.front()->GetTransform().Position() - kDepth); }
    void GazeAway() { _gazeTarget->SetPosition({0, -10, 0}); }
    bool Hovering() const { return _selector->SelectedClickable() != nullptr; }

private:
    // Place adds this offset and GazeAtSlider takes it away again, so the two stay matched if the
    // distance changes. For the first slider, at (0.15, 0.6, 2), the gaze starts at (0.15, 0.6,
    // 0), straight in front of it.
    static constexpr Vector3 kDepth{0, 0, 2};

    // For objects whose components need their fields before they are switched on: the caller adds
    // and wires them, then calls SetActive(true) itself.
    static SceneObject& Inactive(std::string name) {
        SceneObject& object = SceneObject::Create(std::move(name));
        object.SetActive(false);
        return object;
    }
    static SceneObject& Child(std::string name, SceneObject& parent) {
        SceneObject& object = SceneObject::Create(std::move(name));
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return object;
    }

    void BuildWatch() {
        auto& manager = SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        SceneObject& shellWatch = Inactive("Watch");
        shellWatch.AddComponent<Watch>().watchManager = &manager;
        shellWatch.SetActive(true);
        SceneObject& status = SceneObject::Create("Watch Status");
        auto& statusImages = status.AddComponent<WatchConnectionStatus>();
        statusImages.watchConnectedImage = &Child("Connected", status);
        statusImages.watchNotConnectedImage = &Child("Not Connected", status);
        auto& enforcer = SceneObject::Create("Connection Enforcer").AddComponent<WatchConnectionEnforcer>();
        enforcer.enableWithConnectedWatch = {&SceneObject::Create("Menu"), &SceneObject::Create("Watch Ray")};
        enforcer.disableWithConnectedWatch = &SceneObject::Create("Connect Prompt");
        SceneObject::Create("Palm Up").AddComponent<WatchFaceDirection>();
        SceneObject& model = SceneObject::Create("Watch Model");
        model.AddComponent<FollowWatchRotation>();
        auto& hand = SceneObject::Create("Left Hand").AddComponent<TrackedHand>();
        hand.handedness = Handedness::Left;
        auto& hider = SceneObject::Create("Hide Watch Model").AddComponent<HideWithLowTrackingConfidence>();
        hider.hand = &hand;
        hider.target = &model;
        _leftHand = &hand;
    }

    void BuildSources() {
        _gazeTarget = &SceneObject::Create("Gaze Fallback").GetTransform();
        GazeAway();
        SceneObject& gaze = Inactive("Gaze Ray");
        auto& gazeSource = gaze.AddComponent<RayProvider>();
        gaze.AddComponent<EyeTrackingFallback>().fallbackTarget = _gazeTarget;
        gaze.AddComponent<SetStartingRayProvider>().rayProvider = &gazeSource;
        gaze.SetActive(true);
        SceneObject& watchRay = SceneObject::Create("Watch Cast");
        auto& watchSource = watchRay.AddComponent<RayProvider>();
        watchRay.AddComponent<WatchCast>();
        SceneObject::Create("Ray Switch").AddComponent<EnableOnRaycastMethodUpdate>().providers = {
            &gazeSource, &watchSource};
        SceneObject& taps = Inactive("Taps");
        auto& watchTap = taps.AddComponent<WatchTap>();
        taps.AddComponent<KeyboardToTap>();
        auto& pinch = taps.AddComponent<OculusPinchToTap>();
        pinch.handLeft = _leftHand;
        taps.AddComponent<SetStartingTapProvider>().tapProvider = &watchTap;
        taps.SetActive(true);
    }

    // A widget with its collider at a place of the grid, 2 m ahead.
    template <class Widget>
    Widget& Place(std::string name, int index, SceneObject* parent = nullptr) {
        // The object is active on return and already carries its AudioSource, which callers fetch
        // with GetComponent. With a parent, it is attached first and positioned afterwards.
        SceneObject& object = parent ? Child(name, *parent) : SceneObject::Create(name);
        // The column is index % 10 and the row index / 10, an integer division done before the
        // cast. Index 0 lands at (-1.35, -0.6); index 45 is column 5, row 4, so 0.3 * 5 - 1.35 =
        // 0.15 and 0.3 * 4 - 0.6 = 0.6.
        const Vector3 cell{0.3f * static_cast<float>(index % 10) - 1.35f,
                           0.3f * static_cast<float>(index / 10) - 0.6f, 0};
        object.GetTransform().SetPosition(cell + kDepth);
        // Boxes 0.25 wide on a pitch of 0.3 leave 0.05 between neighbours, so they do not overlap.
        object.AddComponent<BoxCollider>().size = {0.25f, 0.25f, 0.05f};
        auto& widget = object.AddComponent<Widget>();
        object.AddComponent<AudioSource>();
        return widget;
    }

    void BuildWidgets() {
        // One index runs through the three loops, so no two widgets share a cell: buttons take 0
        // to 39, toggles 40 to 44, sliders 45 to 49.
        int index = 0;
        for (int i = 0; i < kButtons; ++i, ++index) {
            auto& button = Place<Clickable>("Button " + std::to_string(i), index);
            SceneObject& object = button.Object();
            // Place returns an active object, so the button is switched off while its hover and
            // click components get their fields, and comes back on complete.
            object.SetActive(false);
            auto& hover = object.AddComponent<VibrateAndAudioOnHover>();
            hover.clickable = &button;
            hover.audioSource = object.GetComponent<AudioSource>();
            object.AddComponent<PlaySoundOnClick>().clickable = &button;
            object.SetActive(true);
        }
        for (int i = 0; i < kToggles; ++i, ++index) {
            auto& toggle = Place<ClickableToggle>("Toggle " + std::to_string(i), index);
            auto& visuals = toggle.Object().AddComponent<ClickableToggleVisuals>();
            visuals.clickableToggle = &toggle;
            visuals.toggleMarkOn = &Child("On", toggle.Object());
            visuals.toggleMarkOff = &Child("Off", toggle.Object());
            // The visuals were added to an active object before their fields were set; switching
            // it off and on lets whatever runs on activation see the toggle and both marks.
            toggle.Object().SetActive(false);
            toggle.Object().SetActive(true);
        }
        for (int i = 0; i < kSliders; ++i, ++index) {
            // The label, hover marker and handle hang from the track beside the slider, not below
            // it, so switching the slider off while it is wired leaves them active.
            SceneObject& track = SceneObject::Create("Slider Track " + std::to_string(i));
            auto& slider = Place<ClickableSlider>("Slider " + std::to_string(i), index, &track);
            slider.raySelector = _selector;
            SceneObject& object = slider.Object();
            object.SetActive(false);
            auto& label = Child("Label", track).AddComponent<Text>();
            auto& text = object.AddComponent<UpdateTextWithSliderValue>();
            text.clickableSlider = &slider;
            text.text = &label;
            auto& handle = object.AddComponent<SliderHandleVisual>();
            handle.clickableSlider = &slider;
            handle.hoverPreview = &Child("Hover Marker", track);
            handle.sliderHandle = &Child("Handle", track);
            auto& ticks = object.AddComponent<VibrateOnPreviewInterval>();
            ticks.clickableSlider = &slider;
            ticks.audioSource = object.GetComponent<AudioSource>();
            object.SetActive(true);
            _sliders.push_back(&slider);
        }
    }

    void BuildFeedback() {
        SceneObject& feedback = SceneObject::Create("Tap Feedback");
        feedback.AddComponent<VibrateOnTap>();
        // The right side of an assignment is evaluated first, so the AudioSource is on the object
        // before TapSound is added. The same holds for the ParticleSystem and TapVFX below.
        feedback.AddComponent<TapSound>().audioSource = &feedback.AddComponent<AudioSource>();
        SceneObject& effect = Inactive("Tap Effect");
        effect.AddComponent<TapVFX>().ps = &effect.AddComponent<ParticleSystem>();
        effect.SetActive(true);
    }

    // Declared before the engine, which is built on it: members are initialised in this order and
    // destroyed in reverse, so the clock outlives the engine.
    VirtualClock _clock;
    Engine _engine{_clock};
    TrackedHand* _leftHand = nullptr;
    Transform* _gazeTarget = nullptr;
    RaySelector* _selector = nullptr;
    std::vector<ClickableSlider*> _sliders;
};

// Built on the first call, then shared by both benchmarks and all their repetitions. The gaze
// stays where the last run put it, so each benchmark sets it before measuring.
ShellInputScene& Scene() {
    static ShellInputScene scene;
    return scene;
}

// The heaviest steady frame: the gaze rests on a slider, which recomputes and raises its preview.
void BM_ShellFrameGazeOnSlider(benchmark::State& state) {
    ShellInputScene& scene = Scene();
    scene.GazeAtSlider();
    // Moving the target selects nothing by itself; one untimed frame has to cast the ray before
    // Hovering can tell.
    scene.Frame();
    if (!scene.Hovering()) state.SkipWithError("the gaze does not hover the slider");
    MeasureWithAllocations(state, [&] { scene.Frame(); });
}

void BM_ShellFrameGazeOnNothing(benchmark::State& state) {
    ShellInputScene& scene = Scene();
    scene.GazeAway();
    // Sixty untimed frames, against one in the slider benchmark, give a hover left over from an
    // earlier gaze at the slider time to end before the check.
    for (int frame = 0; frame < 60; ++frame) scene.Frame();
    if (scene.Hovering()) state.SkipWithError("the gaze still hovers a widget");
    MeasureWithAllocations(state, [&] { scene.Frame(); });
}

}  // namespace

// An odd count makes the median one of the measured runs, the eighth of fifteen in order, and not
// a mean of two.
constexpr int kRepetitions = 15;
BENCHMARK(BM_ShellFrameGazeOnSlider)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShellFrameGazeOnNothing)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

namespace {

// The names are looked up as text and must match the registered functions; one without a median is
// silently left out of the summary. The goal of 20'000 ns is printed as 20 us, and a median of
// exactly that misses it, as does any heap allocation.
void PrintSummary(const MedianReporter& reporter) {
    FrameGoal::PrintSummary(reporter, 20'000.0, {"BM_ShellFrameGazeOnSlider", "BM_ShellFrameGazeOnNothing"});
}

}  // namespace

int main(int argc, char** argv) {
    return MedianReporter::RunAll(argc, argv, PrintSummary);
}
