#include "sdk/client/Watch.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/MotionInfo.h"
#include "sdk/client/MotionType.h"
#include "sdk/client/TouchType.h"
#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/protocol/MessageCodec.h"

namespace Kavu {

using Interaction::MotionEventArgs;
using Interaction::MotionInfo;
using Interaction::MotionType;
using Interaction::TouchEventArgs;
using Interaction::TouchType;

namespace {

constexpr int kLongestVibration = 5000;

template <class Callback, class... Args>
void Raise(const Callback& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

Watch::Watch() : _alive(this, [](Watch*) {}) {
    _subs = std::make_shared<const std::vector<Subscription>>(std::vector<Subscription>{
        Subscription(GattServices::ProtobufServiceUUID, GattServices::ProtobufOutputUUID,
                     [this, alive = std::weak_ptr(_alive)](Bytes data) {
                         // The stream's path: a test, not a lock, which would cost two atomic operations.
                         if (!alive.expired()) protobufCallback(data);
                     })});
}

Watch::~Watch() = default;

KavuLogger& Watch::Logger() {
    static auto* logger = new KavuLogger("Watch");
    return *logger;
}

void Watch::Connect(std::string name, Action onConnected, Action onDisconnected,
                    [[maybe_unused]] Action onTimeout, int timeout) {
    _onConnected = std::move(onConnected);
    _onDisconnected = std::move(onDisconnected);
    if (_connector) _earlierConnectors.push_back(std::move(_connector));
    std::vector<std::string> advertisedServices{GattServices::InteractionServiceUUID};
    const std::weak_ptr alive(_alive);
    _connector = GattConnector::Create(
        [alive](const std::shared_ptr<GattConnection>& conn) {
            if (const auto self = alive.lock()) self->OnAccept(conn);
        },
        std::move(name), _subs, std::move(advertisedServices), static_cast<std::int64_t>(timeout),
        [alive](Bytes data) {
            const auto self = alive.lock();
            return self && self->select(data);
        });
}

void Watch::Disconnect() {
    Logger().Trace("Disconnect");
    StopAttempts();
    if (_client) _client->Disconnect();
}

void Watch::StopAttempts() {
    for (const auto& earlier : std::exchange(_earlierConnectors, {})) earlier->StopAndDisconnect();
    if (_connector) _connector->StopAndDisconnect();
}

void Watch::Vibrate(int length, float amplitude) {
    Proto::InputUpdate update;
    Proto::HapticEvent* haptic = update.mutable_hapticevent();
    haptic->set_type(Proto::HapticEvent::ONESHOT);
    haptic->set_length(std::clamp(length, 0, kLongestVibration));
    haptic->set_intensity(std::clamp(amplitude, 0.0f, 1.0f));
    Send(update);
}

void Watch::CancelVibration() {
    Proto::InputUpdate update;
    update.mutable_hapticevent();
    Send(update);
}

void Watch::Send(const Proto::InputUpdate& update) {
    if (!_client) return;
    const std::vector<std::uint8_t> bytes = Proto::Serialize(update);
    _client->SendBytes(bytes, GattServices::ProtobufServiceUUID, GattServices::ProtobufInputUUID);
}

bool Watch::select(Bytes data) {
    const auto parsed = _parser.Parse(data);
    const Proto::Update& update = *parsed;
    return std::none_of(update.signals().begin(), update.signals().end(),
                        [](int signal) { return signal == Proto::Update::DISCONNECT; });
}

void Watch::protobufCallback(Bytes data) {
    const auto parsed = _parser.Parse(data);
    const Proto::Update& update = *parsed;
    if (const int frames = update.sensorframes_size(); frames > 0)
        UpdateSensors(update.sensorframes(frames - 1));
    for (const Proto::Gesture& gesture : update.gestures())
        Raise(OnGesture, static_cast<Interaction::Gesture>(gesture.type()));
    for (const Proto::TouchEvent& touch : update.touchevents()) RaiseTouch(touch);
    for (const Proto::ButtonEvent& button : update.buttonevents())
        Raise(OnMotionEvent, MotionEventArgs(MotionType::Button, static_cast<MotionInfo>(button.id())));
    for (const Proto::RotaryEvent& rotary : update.rotaryevents())
        Raise(OnMotionEvent,
              MotionEventArgs(MotionType::Rotary,
                              rotary.step() > 0 ? MotionInfo::CounterClockwise : MotionInfo::Clockwise));
    for (const int signal : update.signals())
        if (signal == Proto::Update::DISCONNECT) Disconnect();
}

// A frame that lacks a vector is skipped whole, so that no value is overwritten with the library's zeros.
void Watch::UpdateSensors(const Proto::SensorFrame& f) {
    if (!f.has_gyro() || !f.has_acc() || !f.has_grav() || !f.has_quat()) {
        Logger().Warning("Skipping a sensor frame that lacks a vector");
        return;
    }
    _acceleration = Vector3(f.acc().y(), f.acc().z(), -f.acc().x());
    _gravity = Vector3(f.grav().y(), f.grav().z(), -f.grav().x());
    _angularVelocity = Vector3(-f.gyro().y(), -f.gyro().z(), f.gyro().x());
    _orientation = Quaternion(-f.quat().y(), -f.quat().z(), f.quat().x(), f.quat().w());
    Raise(OnAccelerationUpdated, *_acceleration);
    Raise(OnGravityUpdated, *_gravity);
    Raise(OnAngularVelocityUpdated, *_angularVelocity);
    Raise(OnOrientationUpdated, *_orientation);
}

void Watch::RaiseTouch(const Proto::TouchEvent& touch) {
    if (touch.coords().empty()) {
        Logger().Warning("Skipping a touch event without coordinates");
        return;
    }
    const Proto::Vec2& first = touch.coords(0);
    Raise(OnTouchEvent,
          TouchEventArgs(static_cast<TouchType>(touch.eventtype()), Vector2(first.x(), first.y())));
}

void Watch::OnAccept(const std::shared_ptr<GattConnection>& conn) {
    Logger().Trace("OnAccept");
    _client = conn;
    conn->OnDisconnect.Add([alive = std::weak_ptr(_alive)](const std::shared_ptr<GattConnection>& c) {
        if (const auto self = alive.lock()) self->OnDisconnect(c);
    });
    // The other attempts under way hand over nothing more.
    StopAttempts();
    connectAction();
    // A copy: the callback may start a new attempt, which replaces it.
    const Action onConnected = _onConnected;
    Raise(onConnected);
}

void Watch::OnDisconnect(const std::shared_ptr<GattConnection>& c) {
    // A connection accepted earlier and since replaced changes nothing.
    if (c != _client) return;
    disconnectAction();
    const Action onDisconnected = _onDisconnected;
    Raise(onDisconnected);
}

void Watch::connectAction() {
    _connector.reset();
    Logger().Debug("connect action");
    _isConnected = true;
}

void Watch::disconnectAction() {
    Logger().Debug("disconnect action");
    _isConnected = false;
    _angularVelocity.reset();
    _acceleration.reset();
    _gravity.reset();
    _orientation.reset();
}

}  // namespace Kavu
