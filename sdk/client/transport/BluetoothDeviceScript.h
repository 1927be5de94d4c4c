#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/client/transport/Callback.h"
#include "sdk/client/transport/ValueRoute.h"

class Gatt;
namespace Kavu {
class KavuLogger;
}

// Receives the platform stacks' text messages ("Kind~field~field...") on the main thread and calls the
// callbacks that the backend operations stored in its fields. Lives on the persistent scene object
// "BluetoothLEReceiver"; the platform side reaches it with send-message-by-name.
//
// The callback fields, list and maps are written by backends from timer threads as well: touch them only
// while holding Gatt::ReceiverMutex(). Dispatch takes the callback out under that lock and calls it after
// releasing it. They exist from the receiver's creation, so that nothing stored before its first frame is
// lost and messages that come that early are dispatched like any other.
class BluetoothDeviceScript : public Component {
public:
    BluetoothDeviceScript();
    ~BluetoothDeviceScript() override;

    // The backend every receiver talks to (GattImpl::Instance()).
    static Gatt& BLE();

    // Parses and dispatches one message; an absent message is ignored. Main thread. "DeInitialized"
    // destroys this receiver once the message has been handled (at the end of the engine message or
    // frame under way, if any).
    void OnBluetoothMessage(std::optional<std::string_view> message);
    void OnBluetoothData(std::string_view deviceAddress, std::string_view characteristic,
                         std::optional<std::string_view> base64Data);
    void OnBluetoothData(std::optional<std::string_view> base64Data);

    // Passes the messages queued by polling drivers to OnBluetoothMessage, in queue order, each on its own
    // (one that fails does not stop the rest); stops once a message destroyed the receiver.
    void DrainQueuedMessages();

    // Written by polling drivers under its own lock (QueueMutex()).
    std::deque<std::string> MessagesToProcess;
    std::mutex& QueueMutex() { return _queueMutex; }

    std::vector<std::string> DiscoveredDeviceList;
    SharedCallback<> InitializedAction;
    SharedCallback<> DeinitializedAction;
    SharedCallback<std::string_view> ErrorAction;
    SharedCallback<std::string_view, std::string_view> DiscoveredPeripheralAction;
    SharedCallback<std::string_view, std::string_view, int, Bytes>
        DiscoveredPeripheralWithAdvertisingInfoAction;
    SharedCallback<std::string_view, std::string_view> RetrievedConnectedPeripheralAction;
    SharedCallback<std::string_view> ConnectedPeripheralAction;
    SharedCallback<std::string_view> ConnectedDisconnectPeripheralAction;
    SharedCallback<std::string_view> DisconnectedPeripheralAction;
    SharedCallback<std::string_view, std::string_view> DiscoveredServiceAction;
    SharedCallback<std::string_view, std::string_view, std::string_view> DiscoveredCharacteristicAction;
    SharedCallback<std::string_view> DidWriteCharacteristicAction;
    CallbacksByAddress<std::string_view> DidUpdateNotificationStateForCharacteristicAction;
    CallbacksByAddress<std::string_view, std::string_view>
        DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction;
    CallbacksByAddress<std::string_view, Bytes> DidUpdateCharacteristicValueAction;
    CallbacksByAddress<std::string_view, std::string_view, Bytes>
        DidUpdateCharacteristicValueWithDeviceAddressAction;
    SharedCallback<std::string_view, int> RequestMtuAction;

protected:
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    bool OnMessage(std::string_view method, std::optional<std::string_view> argument) override;

private:
    static Kavu::KavuLogger& Logger();

    // kind: the row of the message's kind in the table of kinds.
    void Dispatch(std::size_t kind, std::span<const std::string_view> fields);
    void OnDiscoveredPeripheral(std::span<const std::string_view> fields);
    // A value message of the watch's stream, split no further than its payload.
    void OnValueMessage(std::string_view message);
    // restOfMessage: base64Data runs to the message's end, past any fields after the payload.
    void DeliverValue(std::string_view deviceAddress, std::string_view characteristic,
                      std::string_view base64Data, bool restOfMessage);

    // Reused between messages so that steady-state dispatch allocates nothing. Each call moves them out
    // while it runs, so a message delivered from inside a callback gets buffers of its own. The fields
    // are split into here only when all of them are wanted; a kind that reads a few has them on the stack.
    std::vector<std::string_view> _fields;
    std::vector<std::uint8_t> _bytes;
    std::unique_ptr<ValueRoute> _route = std::make_unique<ValueRoute>();
    std::mutex _queueMutex;
};
