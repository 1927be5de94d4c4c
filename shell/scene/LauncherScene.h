#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteSource.h"
#include "engine/render/Text.h"
#include "engine/xr/TrackedHand.h"
#include "sdk/components/WatchManager.h"
#include "shell/apps/BalloonSpawner.h"
#include "shell/apps/LockStatusUI.h"
#include "shell/apps/MiniApp.h"
#include "shell/apps/ToggleVRMode.h"
#include "shell/input/ClickableSlider.h"
#include "shell/input/ClickableToggle.h"
#include "shell/input/KeyboardToTap.h"
#include "shell/input/RayProvider.h"
#include "shell/input/RaySelector.h"
#include "shell/input/TapProvider.h"
#include "shell/input/WatchConnectionEnforcer.h"
#include "shell/input/WatchFaceDirection.h"

// The parts of the launcher an app or a script reads. Every widget also has a stable object name, so
// that SceneObject::Find reaches it: the names are the constants below.
struct LauncherScene {
    static constexpr const char* kDialerIcon = "Dialer Icon";
    static constexpr const char* kBubblesIcon = "Bubbles Icon";
    static constexpr const char* kSettingsIcon = "Settings Icon";
    static constexpr const char* kCloseButton = "Close Button";
    static constexpr const char* kDeleteKey = "Delete Key";
    static constexpr const char* kClearKey = "Clear Key";
    static constexpr const char* kAnimationSpeedSlider = "Animation Speed Slider";
    static constexpr const char* kHapticStrengthSlider = "Haptic Strength Slider";
    static constexpr const char* kVolumeSlider = "Volume Slider";
    static constexpr const char* kVRToggle = "VR Toggle";
    static constexpr const char* kWatchInputButton = "Watch Input Button";
    static constexpr const char* kGazeInputButton = "Gaze Input Button";
    // The launcher's pictures (data/icons, data/panels) are drawn at this many pixels a metre.
    static constexpr float kPixelsPerUnit = 512.0f;
    // A dialer key's name: "Key 1", "Key *".
    static std::string KeyName(const std::string& characters) { return "Key " + characters; }

    // The headset's view: the main camera on the head.
    Ref<Camera> head;
    Ref<RaySelector> raySelector;
    Ref<RayProvider> watchRay;
    Ref<RayProvider> gazeRay;
    Ref<TapProvider> watchTap;
    Ref<KeyboardToTap> keyboardTap;
    Ref<TapProvider> pinchTap;
    // Where the gaze fallback poses the gaze ray source.
    Ref<Transform> gazeTarget;
    Ref<TrackedHand> leftHand;
    Ref<WatchFaceDirection> watchFace;
    Ref<MiniApp> dialer;
    Ref<MiniApp> bubbles;
    Ref<MiniApp> settings;
    Ref<Text> dialText;
    Ref<Text> promptText;
    Ref<SceneObject> prompt;
    Ref<Text> clockText;
    Ref<ToggleVRMode> vrFade;
    Ref<BalloonSpawner> spawner;
    Ref<SceneObject> bubbleTemplate;
    Ref<ClickableSlider> animationSpeed;
    Ref<ClickableSlider> hapticStrength;
    Ref<ClickableSlider> volume;
    Ref<ClickableToggle> vrToggle;
    Ref<WatchConnectionEnforcer> enforcer;
    // Shown while the watch is connected, hidden while it is not.
    std::vector<Ref<SceneObject>> watchDependent;
    // Shown instead while the watch is not connected.
    Ref<SceneObject> connectPrompt;
};

// Builds the launcher in front of the origin (the head and its camera, looking along +z): the shell's
// Watch on the given manager first, the tap and ray sources, the selector with its line and cursor, the
// menu's icons a metre and a half ahead, the app window with the dialer, the settings and the bubble
// game, the lock prompt, the VR fade, the watch's presence and the feedback of taps. Its pictures come
// from the given source, by the names of the files under data/ ("icons/dialer"); without it, or for a
// picture it lacks, a sprite shows nothing and everything else works the same.
LauncherScene BuildLauncherScene(Engine& engine, WatchManager& watchManager,
                                 const SpriteSource& pictures = {});
