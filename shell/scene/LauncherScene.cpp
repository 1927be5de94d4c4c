#include "shell/scene/LauncherScene.h"

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Editor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/apps/ActivateOnAppOpen.h"
#include "shell/apps/AddCharToDial.h"
#include "shell/apps/BackplateAnimation.h"
#include "shell/apps/Bubble.h"
#include "shell/apps/CloseCurrentApp.h"
#include "shell/apps/DistplayTime.h"
#include "shell/apps/GlowOnHover.h"
#include "shell/apps/GridGenerator.h"
#include "shell/apps/IconOpenCloseAnimations.h"
#include "shell/apps/LoadImageOnAppOpen.h"
#include "shell/apps/LockUnlockOnPalmUpTap.h"
#include "shell/apps/MoveWithWind.h"
#include "shell/apps/Phone.h"
#include "shell/apps/ScaleOnAppOpen.h"
#include "shell/apps/ScaleOnHit.h"
#include "shell/apps/ScaleOnHover.h"
#include "shell/apps/SetAnimationSpeed.h"
#include "shell/apps/SetHapticFeedbackOnSliderChange.h"
#include "shell/apps/SetVolumeOnSliderChange.h"
#include "shell/apps/SnapToSelected.h"
#include "shell/apps/StatusBarAnimation.h"
#include "shell/apps/VRToggler.h"
#include "shell/input/ClickableToggleVisuals.h"
#include "shell/input/EnableOnRaycastMethodUpdate.h"
#include "shell/input/EyeTrackingFallback.h"
#include "shell/input/FollowWatchRotation.h"
#include "shell/input/HideWithLowTrackingConfidence.h"
#include "shell/input/OculusPinchToTap.h"
#include "shell/input/PlaySoundOnClick.h"
#include "shell/input/SetInputMethod.h"
#include "shell/input/SetMaterialOnInputChange.h"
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
#include "shell/input/WatchConnectionStatus.h"
#include "shell/input/WatchTap.h"

namespace {

// The menu and the app window two metres ahead; the app's widgets a little nearer, so that they stand in
// front of the shrunken icons.
constexpr Vector3 kMenuPosition{0.0f, 0.0f, 2.0f};
constexpr Vector3 kAppPosition{0.0f, 0.0f, 1.8f};
// Where the wrist holds the watch, below and ahead of the head.
constexpr Vector3 kWristPosition{0.0f, -0.4f, 0.3f};
constexpr Vector3 kIconSize{0.25f, 0.25f, 0.05f};
constexpr Vector3 kKeySize{0.1f, 0.1f, 0.03f};

// Objects are made inactive, so that their components' creation hooks run once their fields are set.
SceneObject& Inactive(std::string name, SceneObject* parent = nullptr, Vector3 localPosition = {}) {
    SceneObject& object = SceneObject::Create(std::move(name));
    object.SetActive(false);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
    object.GetTransform().SetLocalPosition(localPosition);
    return object;
}

// The moment in which the editor lays out what a component's edited fields describe.
void EditInEditor(Component& component) {
    const bool wasEditor = Application::IsEditor();
    Application::SetIsEditor(true);
    Editor::FieldsEdited(component);
    Application::SetIsEditor(wasEditor);
}

SceneObject& Shown(SceneObject& object) {
    object.SetActive(true);
    return object;
}

// A widget: a box the ray hits, a sound source and a hover sound.
template <class Widget>
Widget& MakeWidget(SceneObject& object, Vector3 size) {
    object.AddComponent<BoxCollider>().size = size;
    auto& audio = object.AddComponent<AudioSource>();
    auto& widget = object.AddComponent<Widget>();
    auto& hover = object.AddComponent<VibrateAndAudioOnHover>();
    hover.clickable = &widget;
    hover.audioSource = &audio;
    return widget;
}

Text& MakeText(std::string name, SceneObject& parent, Vector3 localPosition, std::string content = {}) {
    auto& text = Shown(Inactive(std::move(name), &parent, localPosition)).AddComponent<Text>();
    text.SetContent(std::move(content));
    return text;
}

class Builder {
public:
    explicit Builder(WatchManager& manager) : _manager(manager) {}

    LauncherScene Build() {
        BuildWatch();
        BuildSources();
        BuildSelector();
        BuildMenu();
        BuildAppWindow();
        BuildDialer();
        BuildSettings();
        BuildBubbleGame();
        BuildLock();
        BuildVRFade();
        BuildPresence();
        BuildFeedback();
        return _scene;
    }

private:
    void BuildWatch() {
        SceneObject& watch = Inactive("Watch");
        watch.AddComponent<Watch>().watchManager = &_manager;
        Shown(watch);
    }

    void BuildSources() {
        SceneObject& fallback = Shown(Inactive("Gaze Fallback"));
        _scene.gazeTarget = &fallback.GetTransform();
        SceneObject& gaze = Inactive("Gaze Ray");
        _scene.gazeRay = &gaze.AddComponent<RayProvider>();
        gaze.AddComponent<EyeTrackingFallback>().fallbackTarget = &fallback.GetTransform();
        SceneObject& watchRay = Inactive("Watch Ray", nullptr, kWristPosition);
        _scene.watchRay = &watchRay.AddComponent<RayProvider>();
        watchRay.AddComponent<WatchCast>();
        watchRay.AddComponent<SetStartingRayProvider>().rayProvider = _scene.watchRay.Get();
        Shown(watchRay);
        Shown(gaze);
        Shown(Inactive("Ray Switch")).AddComponent<EnableOnRaycastMethodUpdate>().providers = {
            _scene.gazeRay, _scene.watchRay};

        auto& hand = Shown(Inactive("Left Hand")).AddComponent<TrackedHand>();
        hand.handedness = Handedness::Left;
        _scene.leftHand = &hand;
        // The watch's model on the wrist turns with the watch, and hides while the hand is poorly tracked.
        SceneObject& model = Inactive("Watch Model", nullptr, kWristPosition);
        model.AddComponent<FollowWatchRotation>();
        Shown(model);
        auto& hider = Shown(Inactive("Watch Model Hider")).AddComponent<HideWithLowTrackingConfidence>();
        hider.hand = &hand;
        hider.target = &model;
        SceneObject& taps = Inactive("Taps");
        auto& watchTap = taps.AddComponent<WatchTap>();
        _scene.watchTap = &watchTap;
        _scene.keyboardTap = &taps.AddComponent<KeyboardToTap>();
        auto& pinch = taps.AddComponent<OculusPinchToTap>();
        pinch.handLeft = &hand;
        _scene.pinchTap = &pinch;
        taps.AddComponent<SetStartingTapProvider>().tapProvider = &watchTap;
        Shown(taps);
    }

    void BuildSelector() {
        auto& selector = Shown(Inactive("Ray Selector")).AddComponent<RaySelector>();
        _scene.raySelector = &selector;
        // The line and its cursor share the watch ray's object as parent, so the line starts at the wrist.
        SceneObject& line = Inactive("Ray Line", &_scene.watchRay->Object());
        auto& renderer = line.AddComponent<LineRenderer>();
        renderer.SetPosition(1, {0.0f, 0.0f, 3.0f});
        Shown(line);
        SceneObject& cursor = Inactive("Cursor", &_scene.watchRay->Object());
        auto& snap = cursor.AddComponent<SnapToSelected>();
        snap.raySelector = &selector;
        snap.lineRenderer = &renderer;
        cursor.AddComponent<ScaleOnHit>().raySelector = &selector;
        Shown(cursor);
    }

    // The icons, laid out by the grid as the editor did when the scene was made, then animated from
    // where it put them.
    void BuildMenu() {
        _menu = &Shown(Inactive("Menu", nullptr, kMenuPosition));
        const std::array<const char*, 3> names{LauncherScene::kDialerIcon, LauncherScene::kBubblesIcon,
                                               LauncherScene::kSettingsIcon};
        std::array<SceneObject*, 3> icons{};
        auto& grid = _menu->AddComponent<GridGenerator>();
        grid.columns = 3;
        grid.gap = {0.35f, 0.35f};
        for (std::size_t i = 0; i < icons.size(); ++i) {
            icons[i] = &Inactive(names[i], _menu);
            grid.gridObjects.push_back(icons[i]);
        }
        EditInEditor(grid);
        std::array<Ref<MiniApp>*, 3> apps{&_scene.dialer, &_scene.bubbles, &_scene.settings};
        for (std::size_t i = 0; i < icons.size(); ++i) {
            SceneObject& icon = *icons[i];
            auto& widget = MakeWidget<Clickable>(icon, kIconSize);
            icon.AddComponent<MeshRenderer>();
            auto& app = icon.AddComponent<MiniApp>();
            app.clickable = &widget;
            app.SetAppImage(std::make_shared<const Sprite>());
            icon.AddComponent<IconOpenCloseAnimations>().miniApp = &app;
            icon.AddComponent<ScaleOnHover>().clickable = &widget;
            icon.AddComponent<GlowOnHover>().clickable = &widget;
            icon.AddComponent<PlaySoundOnClick>().clickable = &widget;
            *apps[i] = &app;
            Shown(icon);
        }
        SceneObject& backplate = Inactive("Backplate", _menu, {0.0f, 0.0f, 0.05f});
        backplate.GetTransform().SetLocalScale({1.2f, 0.5f, 0.01f});
        backplate.AddComponent<BackplateAnimation>();
        Shown(backplate);
    }

    void BuildAppWindow() {
        _window = &Shown(Inactive("App Window", nullptr, kAppPosition));
        SceneObject& picture = Inactive("App Picture", _window, {0.0f, 0.0f, 0.1f});
        picture.AddComponent<LoadImageOnAppOpen>().spriteRenderer = &picture.AddComponent<SpriteRenderer>();
        Shown(picture);
        SceneObject& close = Inactive(LauncherScene::kCloseButton, _window, {0.35f, 0.3f, 0.0f});
        auto& closeWidget = MakeWidget<Clickable>(close, {0.08f, 0.08f, 0.03f});
        close.AddComponent<CloseCurrentApp>().clickable = &closeWidget;
        close.AddComponent<ScaleOnAppOpen>().doScaleToZeroOnStart = true;
        Shown(close);
        SceneObject& bar = Inactive("Status Bar", _window, {0.0f, 0.4f, 0.0f});
        bar.AddComponent<StatusBarAnimation>();
        auto& clock = MakeText("Clock", bar, {});
        bar.AddComponent<DistplayTime>().textClock = &clock;
        _scene.clockText = &clock;
        Shown(bar);
    }

    // A panel of the app window shown while its app is open.
    SceneObject& AppPanel(std::string name, const Ref<MiniApp>& app) {
        SceneObject& panel = Inactive(std::move(name), _window);
        auto& shower = Shown(Inactive(panel.Name() + " Switch")).AddComponent<ActivateOnAppOpen>();
        shower.app = app;
        shower.targetToActivate = &panel;
        return panel;
    }

    void BuildDialer() {
        SceneObject& panel = AppPanel("Dialer", _scene.dialer);
        auto& number = MakeText("Dial Number", panel, {0.0f, 0.25f, 0.0f});
        panel.AddComponent<Phone>().numberText = &number;
        _scene.dialText = &number;
        const std::array<const char*, 12> keys{"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
        constexpr float kPitch = 0.12f;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Vector3 at{kPitch * (static_cast<float>(i % 3) - 1.0f),
                             0.1f - kPitch * static_cast<float>(i / 3), 0.0f};
            SceneObject& key = Inactive(LauncherScene::KeyName(keys[i]), &panel, at);
            auto& widget = MakeWidget<Clickable>(key, kKeySize);
            auto& dial = key.AddComponent<AddCharToDial>();
            dial.clickable = &widget;
            dial.number = keys[i];
            key.AddComponent<PlaySoundOnClick>().clickable = &widget;
            Shown(key);
        }
        EditKey(LauncherScene::kDeleteKey, panel, {2.0f * kPitch, 0.1f, 0.0f}, &Phone::RemoveLastNumber);
        EditKey(LauncherScene::kClearKey, panel, {2.0f * kPitch, 0.1f - kPitch, 0.0f},
                &Phone::ClearDialNumber);
    }

    void EditKey(const char* name, SceneObject& panel, Vector3 at, void (*edit)()) {
        SceneObject& key = Inactive(name, &panel, at);
        auto& widget = MakeWidget<Clickable>(key, kKeySize);
        widget.OnClick.Add([edit] { edit(); });
        key.AddComponent<PlaySoundOnClick>().clickable = &widget;
        Shown(key);
    }

    // A slider along a 0.4 m track: its value is the hit point's share of the track, from the left end.
    ClickableSlider& Slider(const char* name, SceneObject& panel, float height) {
        SceneObject& track = Shown(Inactive(std::string(name) + " Track", &panel, {-0.2f, height, 0.0f}));
        track.GetTransform().SetLocalScale({0.4f, 0.06f, 0.03f});
        SceneObject& object = Inactive(name, &track, {0.5f, 0.0f, 0.0f});
        auto& slider = MakeWidget<ClickableSlider>(object, Vector3::one());
        slider.raySelector = _scene.raySelector;
        auto& text = object.AddComponent<UpdateTextWithSliderValue>();
        text.clickableSlider = &slider;
        text.text = &MakeText(std::string(name) + " Value", panel, {0.3f, height, 0.0f});
        auto& handle = object.AddComponent<SliderHandleVisual>();
        handle.clickableSlider = &slider;
        handle.hoverPreview = &Shown(Inactive(std::string(name) + " Preview", &track));
        handle.sliderHandle = &Shown(Inactive(std::string(name) + " Handle", &track));
        auto& ticks = object.AddComponent<VibrateOnPreviewInterval>();
        ticks.clickableSlider = &slider;
        ticks.audioSource = object.GetComponent<AudioSource>();
        return slider;
    }

    void BuildSettings() {
        SceneObject& panel = AppPanel("Settings Panel", _scene.settings);
        auto& speed = Slider(LauncherScene::kAnimationSpeedSlider, panel, 0.2f);
        speed.Object().AddComponent<SetAnimationSpeed>().clickableSlider = &speed;
        auto& haptic = Slider(LauncherScene::kHapticStrengthSlider, panel, 0.05f);
        haptic.Object().AddComponent<SetHapticFeedbackOnSliderChange>().clickableSlider = &haptic;
        auto& volume = Slider(LauncherScene::kVolumeSlider, panel, -0.1f);
        volume.Object().AddComponent<SetVolumeOnSliderChange>().clickableSlider = &volume;
        for (ClickableSlider* slider : {&speed, &haptic, &volume}) Shown(slider->Object());
        _scene.animationSpeed = &speed;
        _scene.hapticStrength = &haptic;
        _scene.volume = &volume;

        SceneObject& vr = Inactive(LauncherScene::kVRToggle, &panel, {0.0f, -0.25f, 0.0f});
        auto& toggle = MakeWidget<ClickableToggle>(vr, kKeySize);
        vr.AddComponent<VRToggler>().clickableToggle = &toggle;
        auto& visuals = vr.AddComponent<ClickableToggleVisuals>();
        visuals.clickableToggle = &toggle;
        visuals.toggleMarkOn = &Shown(Inactive("VR On", &vr));
        visuals.toggleMarkOff = &Shown(Inactive("VR Off", &vr));
        Shown(vr);
        _scene.vrToggle = &toggle;
    }

    // The bubbles rise around the head. The template sits in a hidden holder, so that it never lives
    // itself while its copies, made under the spawner, do.
    void BuildBubbleGame() {
        SceneObject& game = AppPanel("Bubble Game", _scene.bubbles);
        game.GetTransform().SetParent(nullptr, false);
        game.GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
        SceneObject& holder = Inactive("Bubble Templates");
        SceneObject& bubble = Inactive("Bubble", &holder);
        bubble.AddComponent<SphereCollider>();
        bubble.AddComponent<MeshRenderer>();
        bubble.AddComponent<AudioSource>();
        bubble.AddComponent<ParticleSystem>();
        auto& widget = bubble.AddComponent<Clickable>();
        bubble.AddComponent<Bubble>().clickable = &widget;
        bubble.AddComponent<MoveWithWind>();
        Shown(bubble);
        _scene.bubbleTemplate = &bubble;
        auto& spawner = game.AddComponent<BalloonSpawner>();
        spawner.balloonTemplate = &bubble;
        _scene.spawner = &spawner;
    }

    void BuildLock() {
        SceneObject& face = Shown(Inactive("Palm Up"));
        auto& direction = face.AddComponent<WatchFaceDirection>();
        _scene.watchFace = &direction;
        SceneObject& prompt = Inactive("Lock Prompt", nullptr, {0.0f, -0.45f, 1.9f});
        _scene.promptText = &MakeText("Prompt Text", prompt, {});
        _scene.prompt = &prompt;
        SceneObject& lock = Inactive("Lock");
        auto& ui = lock.AddComponent<LockStatusUI>();
        ui.showHideUI = &prompt;
        ui.unlockText = _scene.promptText;
        ui.watchFaceDirection = &direction;
        lock.AddComponent<LockUnlockOnPalmUpTap>().watchFaceDirection = &direction;
        Shown(lock);
    }

    void BuildVRFade() {
        SceneObject& fade = Inactive("VR Fade");
        fade.AddComponent<MeshRenderer>();
        _scene.vrFade = &fade.AddComponent<ToggleVRMode>();
        Shown(fade);
    }

    // The menu and the watch ray need the watch; a prompt to connect it stands in for them meanwhile.
    void BuildPresence() {
        SceneObject& status = Inactive("Watch Status", nullptr, {0.5f, 0.45f, 2.0f});
        auto& images = status.AddComponent<WatchConnectionStatus>();
        images.watchConnectedImage = &Shown(Inactive("Watch Connected", &status));
        images.watchNotConnectedImage = &Shown(Inactive("Watch Not Connected", &status));
        Shown(status);
        SceneObject& connect = Shown(Inactive("Connect Prompt", nullptr, {0.0f, 0.0f, 2.0f}));
        MakeText("Connect Text", connect, {}, "Connect your watch");
        _scene.watchDependent = {_menu, &_scene.watchRay->Object()};
        SceneObject& enforcer = Inactive("Connection Enforcer");
        auto& component = enforcer.AddComponent<WatchConnectionEnforcer>();
        component.enableWithConnectedWatch = _scene.watchDependent;
        component.disableWithConnectedWatch = &connect;
        _scene.connectPrompt = &connect;
        Shown(enforcer);
        _scene.enforcer = &component;

        SceneObject& methods = Shown(Inactive("Input Methods", nullptr, {0.0f, -0.35f, 2.0f}));
        InputMethodButton(LauncherScene::kWatchInputButton, methods, -0.15f, _scene.watchTap,
                          _scene.watchRay);
        InputMethodButton(LauncherScene::kGazeInputButton, methods, 0.15f, _scene.pinchTap, _scene.gazeRay);
    }

    void InputMethodButton(const char* name, SceneObject& parent, float x, const Ref<TapProvider>& tap,
                           const Ref<RayProvider>& ray) {
        SceneObject& button = Inactive(name, &parent, {x, 0.0f, 0.0f});
        auto& widget = MakeWidget<Clickable>(button, {0.2f, 0.08f, 0.03f});
        auto& method = button.AddComponent<SetInputMethod>();
        method.clickable = &widget;
        method.tapProvider = tap;
        method.rayProvider = ray;
        button.AddComponent<MeshRenderer>();
        auto& highlight = button.AddComponent<SetMaterialOnInputChange>();
        highlight.rayProvider = ray;
        highlight.active.SetColor("_Color", Color::white());
        highlight.inactive.SetColor("_Color", Color::grey());
        Shown(button);
    }

    void BuildFeedback() {
        SceneObject& feedback = Inactive("Tap Feedback");
        feedback.AddComponent<VibrateOnTap>();
        feedback.AddComponent<TapSound>().audioSource = &feedback.AddComponent<AudioSource>();
        Shown(feedback);
        SceneObject& effect = Inactive("Tap Effect");
        auto& vfx = effect.AddComponent<TapVFX>();
        vfx.ps = &effect.AddComponent<ParticleSystem>();
        vfx.raySelector = _scene.raySelector;
        Shown(effect);
    }

    WatchManager& _manager;
    LauncherScene _scene;
    SceneObject* _menu = nullptr;
    SceneObject* _window = nullptr;
};

}  // namespace

LauncherScene BuildLauncherScene(Engine&, WatchManager& watchManager) {
    return Builder(watchManager).Build();
}
