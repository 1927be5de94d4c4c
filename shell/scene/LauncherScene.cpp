#include "shell/scene/LauncherScene.h"

#include <array>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Editor.h"
#include "engine/math/Vector2.h"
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
#include "shell/apps/EnableOnHover.h"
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
#include "shell/input/VibrationManager.h"
#include "shell/input/Watch.h"
#include "shell/input/WatchCast.h"
#include "shell/input/WatchConnectionStatus.h"
#include "shell/input/WatchTap.h"
#include "shell/input/ZentSettings.h"

namespace {

// The menu and the app window a metre and a half ahead; the app's widgets a little nearer, so that they
// stand in front of the shrunken icons.
constexpr float kMenuDistance = 1.5f;
constexpr Vector3 kMenuPosition{0.0f, 0.0f, kMenuDistance};
constexpr Vector3 kAppPosition{0.0f, 0.0f, 1.35f};
// Where the wrist holds the watch, below and ahead of the head.
constexpr Vector3 kWristPosition{0.0f, -0.4f, 0.3f};
constexpr Vector3 kIconSize{0.25f, 0.25f, 0.05f};
constexpr Vector3 kKeySize{0.1f, 0.1f, 0.03f};
// The app window's header, in the window's space: the app's name, the clock and the close button.
constexpr float kHeaderHeight = 0.375f;
// A little in front of what a label is written on.
constexpr Vector3 kOnTop{0.0f, 0.0f, -0.01f};

// Text at scale 1 stands 1.5 cm high: these are the scales of the launcher's kinds of text.
constexpr float kTitleText = 2.2f;
constexpr float kLabelText = 1.7f;
constexpr float kKeyText = 2.2f;
constexpr float kNumberText = 3.0f;

constexpr Color kDim{0.5f, 0.5f, 0.5f};
constexpr Color kSoftText{0.78f, 0.82f, 0.90f};
constexpr Color kDarkText{0.10f, 0.12f, 0.18f};
constexpr Color kRayColor{0.45f, 0.80f, 1.0f};
constexpr Color kCursorColor{0.25f, 0.6f, 1.0f, 0.35f};
constexpr Color kTrackColor{0.34f, 0.39f, 0.50f};
constexpr Color kBubbleColor{0.6f, 0.85f, 1.0f, 0.3f};
constexpr Color kBubbleRimColor{1.0f, 1.0f, 1.0f, 0.35f};
constexpr Color kActiveMethod{0.24f, 0.52f, 0.92f};
constexpr Color kInactiveMethod{0.30f, 0.33f, 0.40f};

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

Text& MakeText(std::string name, SceneObject& parent, Vector3 localPosition, std::string content = {},
               float scale = kLabelText, Color color = Color::white()) {
    SceneObject& object = Inactive(std::move(name), &parent, localPosition);
    object.GetTransform().SetLocalScale(Vector3::one() * scale);
    auto& text = Shown(object).AddComponent<Text>();
    text.SetContent(std::move(content));
    text.SetColor(color);
    return text;
}

MeshRenderer& AddMesh(SceneObject& object, PrimitiveType mesh, Color color) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.GetMaterial().SetColor(color);
    return renderer;
}

// Shows what follows the widget's hover: hidden until the ray rests on the widget.
void ShowOnHover(Clickable& widget, SceneObject& shown) {
    auto& hover = widget.Object().AddComponent<EnableOnHover>();
    hover.clickable = &widget;
    hover.objectsToEnable = {&shown};
}

class Builder {
public:
    Builder(WatchManager& manager, const SpriteSource& pictures) : _manager(manager), _pictures(pictures) {}

    LauncherScene Build() {
        BuildHead();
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
    void BuildHead() {
        auto& camera = Shown(Inactive("Head")).AddComponent<Camera>();
        camera.isMain = true;
        _scene.head = &camera;
    }

    // The icons' glowing rim behind a widget, at scale (1 around an icon), shown while it is hovered.
    void HoverRim(Clickable& widget, Vector3 scale) {
        SceneObject& rim = Inactive(widget.Object().Name() + " Rim", &widget.Object(), {0.0f, 0.0f, 0.005f});
        rim.GetTransform().SetLocalScale(scale);
        AddSprite(rim, "icons/glow");
        ShowOnHover(widget, Shown(rim));
    }

    SpriteRenderer& AddSprite(SceneObject& object, const std::string& picture, Color tint = Color::white()) {
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(Picture(picture));
        renderer.GetMaterial().SetColor(tint);
        return renderer;
    }

    std::shared_ptr<const Sprite> Picture(const std::string& name) const {
        return _pictures ? _pictures(name) : nullptr;
    }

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
        model.GetTransform().SetLocalScale({0.045f, 0.006f, 0.045f});
        AddMesh(model, PrimitiveType::Cylinder, {0.2f, 0.22f, 0.26f});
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
        RayVisuals(_scene.watchRay->Object(), selector);
        RayVisuals(_scene.gazeRay->Object(), selector);
    }

    // The ray's line and the cursor on what it hits share the ray's source object as parent, so the line
    // starts at the source: the wrist, or the head (seen end on, the gaze's line is a dot where it points).
    void RayVisuals(SceneObject& source, RaySelector& selector) {
        SceneObject& line = Inactive(source.Name() + " Line", &source);
        auto& renderer = line.AddComponent<LineRenderer>();
        renderer.SetPosition(1, {0.0f, 0.0f, 3.0f});
        renderer.GetMaterial().SetColor(kRayColor);
        Shown(line);
        SceneObject& cursor = Inactive(source.Name() + " Cursor", &source);
        cursor.GetTransform().SetLocalScale(Vector3::one() * 0.025f);
        // See-through, a bright rim about a clear middle: the label it rests on still reads through it.
        AddMesh(cursor, PrimitiveType::Sphere, kCursorColor);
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
        const std::array<const char*, 3> pictures{"dialer", "bubbles", "settings"};
        const std::array<const char*, 3> labels{"Phone", "Bubbles", "Settings"};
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
            auto& app = icon.AddComponent<MiniApp>();
            app.clickable = &widget;
            app.SetAppImage(Picture(std::string("panels/") + pictures[i]));
            icon.AddComponent<IconOpenCloseAnimations>().miniApp = &app;
            icon.AddComponent<PlaySoundOnClick>().clickable = &widget;
            // What the icon shows grows and glows on a face of its own: an unhover's growth back to the
            // face's own scale then stays inside the icon's scale, which the menu shrinks to hide it.
            SceneObject& face = Inactive(std::string(names[i]) + " Face", &icon);
            // The rim that lights up, behind the icon's picture.
            AddSprite(face, "icons/glow", kDim);
            face.AddComponent<ScaleOnHover>().clickable = &widget;
            face.AddComponent<GlowOnHover>().clickable = &widget;
            AddSprite(Shown(Inactive(std::string(names[i]) + " Picture", &face, kOnTop)),
                      std::string("icons/") + pictures[i]);
            MakeText(std::string(names[i]) + " Label", face, {0.0f, -0.175f, 0.0f}, labels[i]);
            Shown(face);
            *apps[i] = &app;
            Shown(icon);
        }
        SceneObject& backplate = Inactive("Backplate", _menu, {0.0f, -0.02f, 0.05f});
        AddSprite(backplate, "panels/menu");
        backplate.AddComponent<BackplateAnimation>();
        Shown(backplate);
    }

    void BuildAppWindow() {
        _window = &Shown(Inactive("App Window", nullptr, kAppPosition));
        SceneObject& picture = Inactive("App Picture", _window, {0.0f, 0.0f, 0.05f});
        picture.AddComponent<LoadImageOnAppOpen>().spriteRenderer = &picture.AddComponent<SpriteRenderer>();
        Shown(picture);
        SceneObject& close = Inactive(LauncherScene::kCloseButton, _window, {0.4f, kHeaderHeight, 0.0f});
        auto& closeWidget = MakeWidget<Clickable>(close, {0.08f, 0.08f, 0.03f});
        AddSprite(close, "icons/close");
        close.AddComponent<CloseCurrentApp>().clickable = &closeWidget;
        close.AddComponent<ScaleOnAppOpen>().doScaleToZeroOnStart = true;
        Shown(close);
        SceneObject& bar = Inactive("Status Bar", _window, {0.16f, kHeaderHeight, 0.0f});
        bar.AddComponent<StatusBarAnimation>();
        auto& clock = MakeText("Clock", bar, {});
        bar.AddComponent<DistplayTime>().textClock = &clock;
        _scene.clockText = &clock;
        Shown(bar);
    }

    // A panel of the app window shown while its app is open, with the app's name in the header.
    SceneObject& AppPanel(std::string name, const Ref<MiniApp>& app, const char* title) {
        SceneObject& panel = Inactive(std::move(name), _window);
        MakeText(panel.Name() + " Title", panel, {-0.3f, kHeaderHeight, 0.0f}, title, kTitleText);
        auto& shower = Shown(Inactive(panel.Name() + " Switch")).AddComponent<ActivateOnAppOpen>();
        shower.app = app;
        shower.targetToActivate = &panel;
        return panel;
    }

    void BuildDialer() {
        SceneObject& panel = AppPanel("Dialer", _scene.dialer, "Phone");
        SceneObject& field = Shown(Inactive("Dial Field", &panel, {0.0f, 0.23f, 0.01f}));
        field.GetTransform().SetLocalScale({0.5f, 0.09f, 1.0f});
        AddMesh(field, PrimitiveType::Quad, {0.05f, 0.06f, 0.09f});
        auto& number = MakeText("Dial Number", panel, {0.0f, 0.23f, 0.0f}, {}, kNumberText);
        panel.AddComponent<Phone>().numberText = &number;
        _scene.dialText = &number;
        const std::array<const char*, 12> keys{"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
        constexpr float kPitch = 0.12f;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Vector3 at{kPitch * (static_cast<float>(i % 3) - 1.5f),
                             0.08f - kPitch * static_cast<float>(i / 3), 0.0f};
            SceneObject& key = Inactive(LauncherScene::KeyName(keys[i]), &panel, at);
            auto& widget = Key(key, keys[i]);
            auto& dial = key.AddComponent<AddCharToDial>();
            dial.clickable = &widget;
            dial.number = keys[i];
            Shown(key);
        }
        EditKey(LauncherScene::kDeleteKey, "Del", panel, {1.5f * kPitch, 0.08f, 0.0f},
                &Phone::RemoveLastNumber);
        EditKey(LauncherScene::kClearKey, "C", panel, {1.5f * kPitch, 0.08f - kPitch, 0.0f},
                &Phone::ClearDialNumber);
    }

    // A key cap with its characters, growing a little and lit by a rim while hovered, with a sound on
    // click.
    Clickable& Key(SceneObject& key, const char* characters) {
        auto& widget = MakeWidget<Clickable>(key, kKeySize);
        AddSprite(key, "icons/key");
        HoverRim(widget, {kKeySize.x / kIconSize.x, kKeySize.y / kIconSize.y, 1.0f});
        MakeText(key.Name() + " Characters", key, kOnTop, characters, kKeyText, kDarkText);
        key.AddComponent<ScaleOnHover>().clickable = &widget;
        key.AddComponent<PlaySoundOnClick>().clickable = &widget;
        return widget;
    }

    void EditKey(const char* name, const char* characters, SceneObject& panel, Vector3 at, void (*edit)()) {
        SceneObject& key = Inactive(name, &panel, at);
        Key(key, characters).OnClick.Add([edit] { edit(); });
        Shown(key);
    }

    // A slider along a 0.4 m track: its value is the hit point's share of the track, from the left end.
    // Drawn as a thin bar with a handle at the value and, while hovered, a marker under the ray.
    // It starts at the value of the setting it edits.
    ClickableSlider& Slider(const char* name, const char* label, SceneObject& panel, float height,
                            float startingValue) {
        MakeText(std::string(name) + " Label", panel, {-0.1f, height + 0.055f, 0.0f}, label, kLabelText,
                 kSoftText);
        SceneObject& track = Shown(Inactive(std::string(name) + " Track", &panel, {-0.3f, height, 0.0f}));
        track.GetTransform().SetLocalScale({0.4f, 0.06f, 0.03f});
        SceneObject& bar = Shown(Inactive(std::string(name) + " Bar", &track, {0.5f, 0.0f, 0.0f}));
        bar.GetTransform().SetLocalScale({1.0f, 0.3f, 0.5f});
        AddMesh(bar, PrimitiveType::Cube, kTrackColor);
        SceneObject& object = Inactive(name, &track, {0.5f, 0.0f, 0.0f});
        auto& slider = MakeWidget<ClickableSlider>(object, Vector3::one());
        slider.raySelector = _scene.raySelector;
        slider.startingValue = startingValue;
        auto& text = object.AddComponent<UpdateTextWithSliderValue>();
        text.clickableSlider = &slider;
        text.text = &MakeText(std::string(name) + " Value", panel, {0.25f, height, 0.0f});
        auto& handle = object.AddComponent<SliderHandleVisual>();
        handle.clickableSlider = &slider;
        // The preview a thin needle in the ray's colour, standing out above and below the track; the handle
        // a broad white block.
        handle.hoverPreview = &Marker(std::string(name) + " Preview", track, {0.012f, 1.8f}, kRayColor);
        handle.sliderHandle = &Marker(std::string(name) + " Handle", track, {0.06f, 1.2f}, Color::white());
        auto& ticks = object.AddComponent<VibrateOnPreviewInterval>();
        ticks.clickableSlider = &slider;
        ticks.audioSource = object.GetComponent<AudioSource>();
        return slider;
    }

    // A slider's handle or hover marker: an upright block on the track, its size in the track's space.
    SceneObject& Marker(std::string name, SceneObject& track, Vector2 size, Color color) {
        SceneObject& marker = Inactive(std::move(name), &track);
        marker.GetTransform().SetLocalScale({size.x, size.y, 1.0f});
        AddMesh(marker, PrimitiveType::Cube, color);
        return Shown(marker);
    }

    void BuildSettings() {
        SceneObject& panel = AppPanel("Settings Panel", _scene.settings, "Settings");
        auto& speed = Slider(LauncherScene::kAnimationSpeedSlider, "Animation speed", panel, 0.2f,
                             ZentSettings::AnimationDuration());
        speed.Object().AddComponent<SetAnimationSpeed>().clickableSlider = &speed;
        auto& haptic = Slider(LauncherScene::kHapticStrengthSlider, "Haptic strength", panel, 0.05f,
                              VibrationManager::VibrationStrength());
        haptic.Object().AddComponent<SetHapticFeedbackOnSliderChange>().clickableSlider = &haptic;
        auto& volume = Slider(LauncherScene::kVolumeSlider, "Volume", panel, -0.1f, AudioListener::Volume());
        volume.Object().AddComponent<SetVolumeOnSliderChange>().clickableSlider = &volume;
        for (ClickableSlider* slider : {&speed, &haptic, &volume}) Shown(slider->Object());
        _scene.animationSpeed = &speed;
        _scene.hapticStrength = &haptic;
        _scene.volume = &volume;

        MakeText("VR Label", panel, {-0.2f, -0.26f, 0.0f}, "VR mode", kLabelText, kSoftText);
        SceneObject& vr = Inactive(LauncherScene::kVRToggle, &panel, {0.05f, -0.26f, 0.0f});
        auto& toggle = MakeWidget<ClickableToggle>(vr, kKeySize);
        // Around the switch's picture, 64 x 34 pixels.
        HoverRim(toggle, {0.55f, 0.32f, 1.0f});
        vr.AddComponent<ScaleOnHover>().clickable = &toggle;
        vr.AddComponent<VRToggler>().clickableToggle = &toggle;
        auto& visuals = vr.AddComponent<ClickableToggleVisuals>();
        visuals.clickableToggle = &toggle;
        SceneObject& on = Inactive("VR On", &vr);
        AddSprite(on, "icons/toggle-on");
        visuals.toggleMarkOn = &Shown(on);
        SceneObject& off = Inactive("VR Off", &vr);
        AddSprite(off, "icons/toggle-off");
        visuals.toggleMarkOff = &Shown(off);
        Shown(vr);
        _scene.vrToggle = &toggle;
    }

    // The bubbles rise around the head. The template sits in a hidden holder, so that it never lives
    // itself while its copies, made under the spawner, do.
    void BuildBubbleGame() {
        SceneObject& game = AppPanel("Bubble Game", _scene.bubbles, "Bubbles");
        MakeText("Bubble Game Hint", game, {0.0f, 0.29f, 0.0f}, "Point at a bubble and tap to pop it",
                 kLabelText, kSoftText);
        // Below the head, on the axis the ring of bubbles turns about.
        SceneObject& ring = Shown(Inactive("Bubble Spawner", &game));
        ring.GetTransform().SetPosition({0.0f, -1.3f, 0.0f});
        SceneObject& holder = Inactive("Bubble Templates");
        SceneObject& bubble = Inactive("Bubble", &holder);
        bubble.AddComponent<SphereCollider>();
        AddMesh(bubble, PrimitiveType::Sphere, kBubbleColor);
        bubble.AddComponent<AudioSource>();
        bubble.AddComponent<ParticleSystem>();
        auto& widget = bubble.AddComponent<Clickable>();
        bubble.AddComponent<Bubble>().clickable = &widget;
        bubble.AddComponent<MoveWithWind>();
        // A brighter skin around the bubble the ray rests on; it grows with the bubble.
        SceneObject& rim = Inactive("Bubble Rim", &bubble);
        rim.GetTransform().SetLocalScale(Vector3::one() * 1.15f);
        AddMesh(rim, PrimitiveType::Sphere, kBubbleRimColor);
        ShowOnHover(widget, Shown(rim));
        Shown(bubble);
        _scene.bubbleTemplate = &bubble;
        auto& spawner = ring.AddComponent<BalloonSpawner>();
        spawner.balloonTemplate = &bubble;
        _scene.spawner = &spawner;
    }

    void BuildLock() {
        SceneObject& face = Shown(Inactive("Palm Up"));
        auto& direction = face.AddComponent<WatchFaceDirection>();
        _scene.watchFace = &direction;
        // With the palm up a tap is the lock's alone; see RaySelector::palmUpGesture.
        _scene.raySelector->palmUpGesture = &direction;
        SceneObject& prompt = Inactive("Lock Prompt", nullptr, {0.0f, -0.5f, 1.4f});
        AddSprite(prompt, "panels/prompt");
        _scene.promptText = &MakeText("Prompt Text", prompt, kOnTop, {}, kLabelText);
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
        // Clear until VR mode comes: the renderer draws this material as a fade of the whole view.
        fade.AddComponent<MeshRenderer>().GetMaterial().SetFloat("_FadeValue", 0.0f);
        _scene.vrFade = &fade.AddComponent<ToggleVRMode>();
        Shown(fade);
    }

    // The menu and the watch ray need the watch; a prompt to connect it stands in for them meanwhile.
    void BuildPresence() {
        SceneObject& status = Inactive("Watch Status", nullptr, {0.55f, 0.3f, kMenuDistance - 0.01f});
        auto& images = status.AddComponent<WatchConnectionStatus>();
        SceneObject& connected = Inactive("Watch Connected", &status);
        AddSprite(connected, "icons/watch-connected");
        images.watchConnectedImage = &Shown(connected);
        SceneObject& notConnected = Inactive("Watch Not Connected", &status);
        AddSprite(notConnected, "icons/watch-disconnected");
        images.watchNotConnectedImage = &Shown(notConnected);
        Shown(status);
        SceneObject& connect = Shown(Inactive("Connect Prompt", nullptr, kMenuPosition));
        MakeText("Connect Text", connect, {}, "Connect your watch", kTitleText);
        _scene.watchDependent = {_menu, &_scene.watchRay->Object()};
        SceneObject& enforcer = Inactive("Connection Enforcer");
        auto& component = enforcer.AddComponent<WatchConnectionEnforcer>();
        component.enableWithConnectedWatch = _scene.watchDependent;
        component.disableWithConnectedWatch = &connect;
        _scene.connectPrompt = &connect;
        Shown(enforcer);
        _scene.enforcer = &component;

        SceneObject& methods = Shown(Inactive("Input Methods", nullptr, {0.0f, -0.34f, kMenuDistance}));
        InputMethodButton(LauncherScene::kWatchInputButton, "Watch", methods, -0.12f, _scene.watchTap,
                          _scene.watchRay);
        InputMethodButton(LauncherScene::kGazeInputButton, "Gaze", methods, 0.12f, _scene.pinchTap,
                          _scene.gazeRay);
    }

    // A flat block, lit in the accent colour while its input method is the one in use, with its name on it.
    void InputMethodButton(const char* name, const char* label, SceneObject& parent, float x,
                           const Ref<TapProvider>& tap, const Ref<RayProvider>& ray) {
        SceneObject& button = Inactive(name, &parent, {x, 0.0f, 0.0f});
        // The block is the button's own scaled box, so its collider is the unit box.
        button.GetTransform().SetLocalScale({0.2f, 0.07f, 0.02f});
        auto& widget = MakeWidget<Clickable>(button, Vector3::one());
        auto& method = button.AddComponent<SetInputMethod>();
        method.clickable = &widget;
        method.tapProvider = tap;
        method.rayProvider = ray;
        button.AddComponent<MeshRenderer>();
        auto& highlight = button.AddComponent<SetMaterialOnInputChange>();
        highlight.rayProvider = ray;
        highlight.active.SetColor(kActiveMethod);
        highlight.inactive.SetColor(kInactiveMethod);
        Shown(button);
        // The block's sibling rather than its child, so that the block's scale leaves the letters alone.
        MakeText(std::string(name) + " Label", parent, {x, 0.0f, -0.015f}, label);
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
    const SpriteSource& _pictures;
    LauncherScene _scene;
    SceneObject* _menu = nullptr;
    SceneObject* _window = nullptr;
};

}  // namespace

LauncherScene BuildLauncherScene(Engine&, WatchManager& watchManager, const SpriteSource& pictures) {
    return Builder(watchManager, pictures).Build();
}
