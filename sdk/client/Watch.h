#pragma once

#include <google/protobuf/arena.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "sdk/client/Gesture.h"
#include "sdk/client/MotionEventArgs.h"
#include "sdk/client/TouchEventArgs.h"
#include "sdk/client/connection/GattConnection.h"
#include "sdk/client/connection/GattConnector.h"
#include "sdk/client/connection/Subscription.h"
#include "sdk/client/protocol/Proto.h"
#include "sdk/client/transport/Callback.h"

namespace Kavu {

class KavuLogger;

// One smartwatch link: accepts a candidate by its first notifications, decodes every later notification
// into the latest sensor values (in engine axes) and into gesture, touch and motion callbacks, and sends
// haptic commands. Main thread only.
class Watch {
public:
    using Action = std::function<void()>;

    Watch();
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Starts a connection attempt with a new connector; a previous one is not stopped. timeout in ms.
    // onTimeout is taken for the owner's sake only: the connector reports its time-out to nobody.
    void Connect(std::string name, Action onConnected, Action onDisconnected, Action onTimeout, int timeout);
    // Stops the running attempt and disconnects the accepted connection; the state changes only when the
    // connection reports the disconnection.
    void Disconnect();
    // length clamped to 0..5000 ms, amplitude to 0..1; dropped when no connection was ever accepted.
    void Vibrate(int length, float amplitude);
    void CancelVibration();

    bool IsConnected() const { return _isConnected; }
    std::optional<Vector3> AngularVelocity() const { return _angularVelocity; }
    std::optional<Vector3> Acceleration() const { return _acceleration; }
    std::optional<Vector3> Gravity() const { return _gravity; }
    std::optional<Quaternion> Orientation() const { return _orientation; }

    // Replaced by the owner; an empty one is skipped.
    std::function<void(Vector3)> OnAngularVelocityUpdated = [](Vector3) {};
    std::function<void(Vector3)> OnAccelerationUpdated = [](Vector3) {};
    std::function<void(Vector3)> OnGravityUpdated = [](Vector3) {};
    std::function<void(Quaternion)> OnOrientationUpdated = [](Quaternion) {};
    std::function<void(Interaction::Gesture)> OnGesture = [](Interaction::Gesture) {};
    std::function<void(Interaction::TouchEventArgs)> OnTouchEvent = [](Interaction::TouchEventArgs) {};
    std::function<void(Interaction::MotionEventArgs)> OnMotionEvent = [](Interaction::MotionEventArgs) {};

private:
    // Room for the parsed form of any notification that fits one GATT value, so parsing stays off the heap.
    static constexpr std::size_t kArenaBlockSize = 64 * 1024;
    // Emptying the arena costs a good part of a parse, and the first allocation after it takes the
    // arena's slow path; so it is emptied only once this much is used, which leaves the rest of the
    // block for the largest notification.
    static constexpr std::size_t kArenaResetThreshold = 4 * 1024;

    static KavuLogger& Logger();

    // Throws Proto::ParseError. The message lives until the next call.
    const Proto::Update& Parse(Bytes data);
    bool select(Bytes data);
    void protobufCallback(Bytes data);
    void UpdateSensors(const Proto::SensorFrame& f);
    void RaiseTouch(const Proto::TouchEvent& touch);
    void OnAccept(const std::shared_ptr<GattConnection>& conn);
    void OnDisconnect(const std::string& acceptedAddress, const std::shared_ptr<GattConnection>& c);
    void connectAction();
    void disconnectAction();
    void Send(const Proto::InputUpdate& update);

    std::shared_ptr<GattConnection> _client;
    std::shared_ptr<GattConnector> _connector;
    SubscriptionList _subs;
    bool _isConnected = false;
    std::optional<Vector3> _angularVelocity;
    std::optional<Vector3> _acceleration;
    std::optional<Vector3> _gravity;
    std::optional<Quaternion> _orientation;
    Action _onConnected;
    Action _onDisconnected;

    // A plain reused Update would still allocate: the library's Clear deletes heap sub-messages. Parsing
    // into the arena, reset before each notification, reuses this block instead. Declared before the
    // arena, so the arena goes first.
    std::unique_ptr<char[]> _arenaBlock;
    google::protobuf::Arena _arena;

    // Expires with this object; the connector and connections outlive it until the platform reports the
    // disconnection, so their callbacks check it first.
    std::shared_ptr<Watch> _alive;
};

}  // namespace Kavu
