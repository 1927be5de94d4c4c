/*
 * Runs the life of a watch link. Connect starts a connector; its hand-over reaches OnAccept, which
 * keeps the connection, stops the other attempts and tells the owner. From then on notifications
 * go through the one subscription to the decoder, while Vibrate and CancelVibration serialise
 * commands for the kept connection. Callbacks handed to connectors and connections hold _alive
 * weakly, so they do nothing once the watch is gone.
 */
#include "sdk/client/Watch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "sdk/client/KavuLogger.h"
#include "sdk/client/WatchDecoder.h"
#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/Proto.h"

namespace Kavu {

namespace {

constexpr int kLongestVibration = 5000;

}  // namespace

// _alive owns nothing: its deleter is empty and only its expiry counts. It is the last member
// declared, so it is destroyed first and expires before the decoder goes.
Watch::Watch() : _decoder(std::make_unique<Decoder>(*this)), _alive(this, [](Watch*) {}) {
    _subs = std::make_shared<const std::vector<Subscription>>(std::vector<Subscription>{
        Subscription(GattServices::ProtobufServiceUUID, GattServices::ProtobufOutputUUID,
                     [this, alive = std::weak_ptr(_alive)](Bytes data) {
                         // The stream's path: a test, not a lock, which would cost two atomic operations.
                         if (!alive.expired()) _decoder->Decode(data);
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
        std::move(name), _subs, std::move(advertisedServices), std::chrono::milliseconds{timeout},
        [alive](Bytes data) {
            const auto self = alive.lock();
            return self && self->_decoder->Select(data);
        });
}

void Watch::Disconnect() {
    Logger().Trace("Disconnect");
    StopAttempts();
    if (_client) _client->Disconnect();
}

void Watch::StopAttempts() {
    // The list is emptied before the first stop, so a call that comes back here during it cannot
    // change what is being iterated.
    for (const auto& earlier : std::exchange(_earlierConnectors, {})) earlier->StopAndDisconnect();
    if (_connector) _connector->StopAndDisconnect();
}

void Watch::Vibrate(int length, float amplitude) {
    // No clamp makes a number of it, and the watch would be sent NaN.
    if (std::isnan(amplitude)) {
        Logger().Warning("Vibrate refused: the amplitude is not a number");
        return;
    }
    Proto::InputUpdate update;
    Proto::HapticEvent* haptic = update.mutable_hapticevent();
    haptic->set_type(Proto::HapticEvent::ONESHOT);
    // A length of 7000 is sent as 5000, and -3 as 0.
    haptic->set_length(std::clamp(length, 0, kLongestVibration));
    haptic->set_intensity(std::clamp(amplitude, 0.0f, 1.0f));
    Send(Proto::Serialize(update));
}

void Watch::CancelVibration() {
    Proto::InputUpdate update;
    // Merely asking for the mutable event makes it present in the message, with none of its fields
    // set.
    update.mutable_hapticevent();
    Send(Proto::Serialize(update));
}

void Watch::Send(const std::vector<std::uint8_t>& bytes) {
    if (!_client) return;
    _client->SendBytes(bytes, GattServices::ProtobufServiceUUID, GattServices::ProtobufInputUUID);
}

void Watch::OnAccept(const std::shared_ptr<GattConnection>& conn) {
    Logger().Trace("OnAccept");
    _client = conn;
    conn->OnDisconnect.Add([alive = std::weak_ptr(_alive)](const std::shared_ptr<GattConnection>& c) {
        if (const auto self = alive.lock()) self->OnDisconnect(c);
    });
    // The other attempts under way hand over nothing more.
    StopAttempts();
    // Comes before the callback, which then sees the watch connected. It also drops the connector,
    // and run later it would drop one the callback had just started.
    connectAction();
    // A copy: the callback may start a new attempt, which replaces it.
    const Action onConnected = _onConnected;
    if (onConnected) onConnected();
}

void Watch::OnDisconnect(const std::shared_ptr<GattConnection>& c) {
    // A connection accepted earlier and since replaced changes nothing.
    if (c != _client) return;
    disconnectAction();
    // Copied, as the callback may call Connect, which assigns this member.
    const Action onDisconnected = _onDisconnected;
    if (onDisconnected) onDisconnected();
}

void Watch::connectAction() {
    _connector.reset();
    Logger().Debug("connect action");
    _isConnected = true;
}

void Watch::disconnectAction() {
    Logger().Debug("disconnect action");
    _isConnected = false;
    // Emptied so that the getters do not show values of a link that has ended.
    _angularVelocity.reset();
    _acceleration.reset();
    _gravity.reset();
    _orientation.reset();
}

}  // namespace Kavu
