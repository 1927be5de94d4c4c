#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "sdk/client/Gesture.h"
#include "sdk/client/MotionEventArgs.h"
#include "sdk/client/TouchEventArgs.h"
#include "sdk/client/connection/GattConnection.h"
#include "sdk/client/connection/GattConnector.h"
#include "sdk/client/connection/Subscription.h"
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

    // Starts a connection attempt with a new connector. An attempt already under way is not stopped: it
    // runs on, and whichever attempt accepts a watch first hands it over and stops the others. The
    // callbacks of the latest call are the ones raised. timeout in ms. onTimeout is taken for the
    // owner's sake only: the connector reports its time-out to nobody.
    void Connect(std::string name, Action onConnected, Action onDisconnected, Action onTimeout, int timeout);
    // Stops the running attempts and disconnects the accepted connection; the state changes only when the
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
    class Decoder;

    static KavuLogger& Logger();

    void OnAccept(const std::shared_ptr<GattConnection>& conn);
    void OnDisconnect(const std::shared_ptr<GattConnection>& c);
    void StopAttempts();
    void connectAction();
    void disconnectAction();
    void Send(const std::vector<std::uint8_t>& bytes);

    std::shared_ptr<GattConnection> _client;
    std::shared_ptr<GattConnector> _connector;
    // Attempts started before the latest one and still under way: kept running until one of the
    // attempts wins or the watch is told to disconnect.
    std::vector<std::shared_ptr<GattConnector>> _earlierConnectors;
    SubscriptionList _subs;
    bool _isConnected = false;
    std::optional<Vector3> _angularVelocity;
    std::optional<Vector3> _acceleration;
    std::optional<Vector3> _gravity;
    std::optional<Quaternion> _orientation;
    Action _onConnected;
    Action _onDisconnected;

    // Behind a pointer, so that this header never includes the generated protobuf classes.
    std::unique_ptr<Decoder> _decoder;

    // Expires with this object; the connector and connections outlive it until the platform reports the
    // disconnection, so their callbacks check it first.
    std::shared_ptr<Watch> _alive;
};

}  // namespace Kavu
