/*
 * Ties one Watch to the life of a scene component. Start creates it if the location permission is
 * held and otherwise asks for the permission, after which Update keeps checking until it is
 * granted. Setup then installs the handlers and connects; from there each watch event runs through
 * a handler that raises the editor event and updates the values the scene polls.
 */
#include "sdk/components/WatchManager.h"

#include <string_view>

#include "engine/android/AndroidPermissions.h"
#include "engine/core/EngineLog.h"
#include "sdk/client/MotionInfo.h"
#include "sdk/client/MotionType.h"
#include "sdk/client/TouchType.h"

// The protocol has a Gesture message of its own, so these stay qualified.
namespace Interaction = Kavu::Interaction;

namespace {

constexpr std::string_view kLocationPermission = "android.permission.ACCESS_FINE_LOCATION";

// An event that was reset to empty is skipped, so the handlers need no checks of their own.
template <class Event, class... Args>
void Raise(const std::unique_ptr<Event>& event, Args... args) {
    if (event) event->Invoke(args...);
}

}  // namespace

Vector3 WatchManager::AngularVelocity() const {
    return _watch ? _watch->AngularVelocity().value_or(Vector3::zero()) : Vector3::zero();
}

Vector3 WatchManager::Acceleration() const {
    return _watch ? _watch->Acceleration().value_or(Vector3::zero()) : Vector3::zero();
}

Vector3 WatchManager::Gravity() const {
    return _watch ? _watch->Gravity().value_or(Vector3::zero()) : Vector3::zero();
}

// Quaternion() is all zeros, not the identity. WatchTracker tests for exactly that to tell a
// missing orientation from a real one, so the fallback must not become the identity.
Quaternion WatchManager::Orientation() const {
    return _watch ? _watch->Orientation().value_or(Quaternion()) : Quaternion();
}

void WatchManager::Connect() {
    if (!_watch) return;
    // The callbacks look up the event members when they run, so an event replaced after connecting
    // is still the one raised. The timeout of 120000 ms is two minutes.
    _watch->Connect(
        watchName, [this] { Raise(m_ConnectEvent); }, [this] { Raise(m_DisconnectEvent); },
        [this] { Raise(m_TimeoutEvent); }, kConnectTimeoutMs);
}

void WatchManager::Disconnect() {
    if (_watch) _watch->Disconnect();
}

void WatchManager::Vibrate(int length, float amplitude) {
    if (_watch) _watch->Vibrate(length, amplitude);
}

void WatchManager::Start() {
    if (HasPermission()) {
        Setup();
        return;
    }
    EngineLog::Info("No location permission.");
    AndroidPermissions::RequestUserPermission(kLocationPermission);
}

void WatchManager::Update() {
    // The test for the Watch comes first, so the permission is no longer queried each frame once
    // the Watch exists.
    if (!_watch && HasPermission()) Setup();
}

void WatchManager::OnDestroy() {
    Disconnect();
}

bool WatchManager::HasPermission() {
    return AndroidPermissions::HasUserAuthorizedPermission(kLocationPermission);
}

void WatchManager::Setup() {
    _watch = std::make_unique<Kavu::Watch>();
    // The handlers are set before connecting, so that no event of the new connection is missed.
    _watch->OnGesture = [this](Interaction::Gesture g) { OnGesture(g); };
    _watch->OnTouchEvent = [this](Interaction::TouchEventArgs e) { OnTouch(e); };
    _watch->OnMotionEvent = [this](Interaction::MotionEventArgs e) { OnMotion(e); };
    Connect();
}

// Each handler raises its event before changing the own value, so listeners read the value from before.
void WatchManager::OnGesture(Interaction::Gesture g) {
    Raise(m_GestureEvent, g);
    if (g == Interaction::Gesture::Tap) ++_tapCount;
}

void WatchManager::OnTouch(Interaction::TouchEventArgs e) {
    Raise(m_TouchEvent, e);
    if (e.type == Interaction::TouchType::On) _isTouching = true;
    if (e.type == Interaction::TouchType::Off) _isTouching = false;
    // Coordinates are taken from every touch event, Off included, so the last position stays
    // readable after the finger lifts.
    _touchCoordinates = e.coords;
}

void WatchManager::OnMotion(Interaction::MotionEventArgs e) {
    Raise(m_MotionEvent, e);
    if (e.type != Interaction::MotionType::Rotary) return;
    // A running count without bounds: from 0, two clockwise steps and three counterclockwise ones
    // give -1.
    if (e.info == Interaction::MotionInfo::CounterClockwise) --_rotaryPosition;
    if (e.info == Interaction::MotionInfo::Clockwise) ++_rotaryPosition;
}
