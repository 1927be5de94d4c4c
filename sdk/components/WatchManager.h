#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EditorEvent.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "sdk/client/Gesture.h"
#include "sdk/client/MotionEventArgs.h"
#include "sdk/client/TouchEventArgs.h"
#include "sdk/client/Watch.h"
#include "sdk/components/KavuGestureEvent.h"
#include "sdk/components/KavuMotionEvent.h"
#include "sdk/components/KavuTouchEvent.h"

// The scene's access to the watch: once the fine-location permission is held it creates the Watch and
// connects to the configured watch, forwards its events to editor-bound events, keeps the touch, rotary
// and tap values the scene reads every frame, and passes vibrations on. Main thread only.
class WatchManager : public Component {
public:
    static constexpr int kConnectTimeoutMs = 120000;

    // Editor-set. Each event exists by default, as the editor makes it; a builder may reset one to empty.
    std::unique_ptr<KavuGestureEvent> m_GestureEvent = std::make_unique<KavuGestureEvent>();
    std::unique_ptr<KavuTouchEvent> m_TouchEvent = std::make_unique<KavuTouchEvent>();
    std::unique_ptr<KavuMotionEvent> m_MotionEvent = std::make_unique<KavuMotionEvent>();
    std::unique_ptr<EditorEvent<>> m_ConnectEvent = std::make_unique<EditorEvent<>>();
    std::unique_ptr<EditorEvent<>> m_DisconnectEvent = std::make_unique<EditorEvent<>>();
    std::unique_ptr<EditorEvent<>> m_TimeoutEvent = std::make_unique<EditorEvent<>>();
    // Name fragment of the watch to pick; empty accepts any candidate.
    std::string watchName;

    // Zero (the all-zero quaternion for the orientation) without a Watch or before its first frame.
    Vector3 AngularVelocity() const;
    Vector3 Acceleration() const;
    Vector3 Gravity() const;
    Quaternion Orientation() const;
    bool IsTouching() const { return _isTouching; }
    Vector2 TouchCoordinates() const { return _touchCoordinates; }
    int RotaryPosition() const { return _rotaryPosition; }
    int TapCount() const { return _tapCount; }
    bool IsConnected() const { return _watch && _watch->IsConnected(); }

    // Each does nothing until the Watch exists.
    void Connect();
    void Disconnect();
    void Vibrate(int length, float amplitude);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool HasPermission();
    void Setup();
    void OnGesture(Kavu::Interaction::Gesture g);
    void OnTouch(Kavu::Interaction::TouchEventArgs e);
    void OnMotion(Kavu::Interaction::MotionEventArgs e);

    bool _isTouching = false;
    Vector2 _touchCoordinates;
    int _rotaryPosition = 0;
    int _tapCount = 0;
    std::unique_ptr<Kavu::Watch> _watch;
};
