/*
 * Holds what the backends share: the pointer to the one receiver, the lock around it, and the
 * helpers that put callbacks into its fields. InitSceneObject publishes the receiver, the Store
 * functions then fill its fields through WithReceiver, and ForgetReceiver withdraws it and runs
 * the registered handlers. While no receiver is published, a Store call keeps nothing and its
 * callbacks are dropped. An empty function is stored as null, which clears the callback set before
 * it.
 */
#include "sdk/client/transport/Gatt.h"

#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "util/AsciiCase.h"
#include "util/Uuid.h"

namespace {

// InitSceneObject and DestroyReceiver both find the object by this name, and the platform side
// addresses its messages to it, so it must match the name used there.
constexpr std::string_view kReceiverObjectName = "BluetoothLEReceiver";

// Guarded by Gatt::ReceiverMutex().
BluetoothDeviceScript* g_receiver = nullptr;

// Has a mutex of its own, so registering a handler does not contend with the receiver lock.
struct ReceiverGoneHandlers {
    std::mutex mutex;
    std::vector<std::function<void()>> handlers;
};

// Allocated once and never freed, so it stays usable while static objects are being destroyed at
// exit.
ReceiverGoneHandlers& ReceiverGone() {
    static auto* handlers = new ReceiverGoneHandlers;
    return *handlers;
}

}  // namespace

// Takes no lock itself: the caller must hold ReceiverMutex() for the call and for as long as it
// uses the result.
BluetoothDeviceScript* Gatt::bluetoothDeviceScript() {
    return g_receiver;
}

VersionedMutex& Gatt::ReceiverMutex() {
    static VersionedMutex mutex;
    return mutex;
}

void Gatt::InitSceneObject(Action action, ErrorAction errorAction) {
    {
        // Withdrawn first, so that a backend storing from another thread during the set-up finds
        // no receiver instead of a half-prepared one.
        std::lock_guard lock(ReceiverMutex());
        g_receiver = nullptr;
    }
    SceneObject* object = SceneObject::Find(kReceiverObjectName);
    if (!object) object = &SceneObject::Create(std::string(kReceiverObjectName));
    // Adding the component runs its creation hooks, which must not find the lock taken.
    BluetoothDeviceScript* receiver = object->GetComponent<BluetoothDeviceScript>();
    if (!receiver) receiver = &object->AddComponent<BluetoothDeviceScript>();
    {
        // The pointer and both callbacks change under one hold of the lock, so no other thread can
        // find this receiver without its new initialised and error callbacks.
        std::lock_guard lock(ReceiverMutex());
        g_receiver = receiver;
        receiver->InitializedAction = Share(std::move(action));
        receiver->ErrorAction = Share(std::move(errorAction));
    }
    SceneObject::DontDestroyOnLoad(*object);
}

void Gatt::ForgetReceiver(const BluetoothDeviceScript& receiver) {
    {
        std::lock_guard lock(ReceiverMutex());
        // A receiver that is no longer the published one leaves its successor alone and runs no
        // handlers. This also makes a second call for the same receiver harmless.
        if (g_receiver != &receiver) return;
        g_receiver = nullptr;
    }
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(ReceiverGone().mutex);
        // Copied so that the handlers run with neither lock held. A handler may therefore call
        // OnReceiverGone or a Store function; one added now first runs the next time a receiver
        // goes.
        handlers = ReceiverGone().handlers;
    }
    for (const auto& handler : handlers) handler();
}

void Gatt::OnReceiverGone(std::function<void()> handler) {
    std::lock_guard lock(ReceiverGone().mutex);
    ReceiverGone().handlers.push_back(std::move(handler));
}

// Only the length is tested: "180d" is expanded, while a full 36-character UUID passes through
// with its case unchanged.
std::string Gatt::FullUUID(std::string_view uuid) {
    if (uuid.size() != 4) return std::string(uuid);
    return Kavu::Util::Uuid::OnBase(uuid);
}

void Gatt::DestroyReceiver() {
    if (SceneObject* object = SceneObject::Find(kReceiverObjectName)) SceneObject::Destroy(*object);
}

std::string Gatt::JoinServiceUuids(std::span<const std::string> serviceUUIDs) {
    std::string joined;
    for (const std::string& uuid : serviceUUIDs) joined += uuid + "|";
    // For "180d" and "180f" the loop builds "180d|180f|" and this leaves "180d|180f". An empty
    // list gives an empty string, on which pop_back would be undefined.
    if (!joined.empty()) joined.pop_back();
    return joined;
}

// Expands before lowering, so "2A37" and "2a37" both become "00002a37-0000-1000-8000-00805f9b34fb"
// and meet in one map entry.
std::string Gatt::CharacteristicKey(std::string_view characteristic) {
    return Kavu::Util::LowerAscii(FullUUID(characteristic));
}

void Gatt::StoreConnectActions(AddressAction connectAction, ServiceAction serviceAction,
                               CharacteristicAction characteristicAction, AddressAction disconnectAction) {
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.ConnectedPeripheralAction = Share(std::move(connectAction));
        receiver.DiscoveredServiceAction = Share(std::move(serviceAction));
        receiver.DiscoveredCharacteristicAction = Share(std::move(characteristicAction));
        receiver.ConnectedDisconnectPeripheralAction = Share(std::move(disconnectAction));
    });
}

void Gatt::StoreRetrieveAction(AddressNameAction action) {
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.RetrievedConnectedPeripheralAction = Share(std::move(action));
        receiver.DiscoveredDeviceList.clear();
    });
}

// The result is shared with the receiver, not moved into it, so the backend can call it even when
// there is no receiver. It is null for an empty action.
SharedCallback<std::string_view, int> Gatt::StoreMtuAction(MtuAction action) {
    auto shared = Share(std::move(action));
    WithReceiver([&](BluetoothDeviceScript& receiver) { receiver.RequestMtuAction = shared; });
    return shared;
}

void Gatt::StoreDisconnectAction(AddressAction action) {
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.DisconnectedPeripheralAction = Share(std::move(action));
    });
}

void Gatt::StoreWriteAction(AddressAction action) {
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.DidWriteCharacteristicAction = Share(std::move(action));
    });
}

// Uses the same slot as StoreSubscription's value callback: for one device and key, the later call
// replaces the earlier one's.
void Gatt::StoreReadAction(const std::string& name, const std::string& key, ValueAction action) {
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.DidUpdateCharacteristicValueAction[name][key] = Share(std::move(action));
    });
}

void Gatt::StoreSubscription(const std::string& name, const std::string& key,
                             NotificationAction notificationAction, ValueAction action) {
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.DidUpdateNotificationStateForCharacteristicAction[name][key] =
            Share(std::move(notificationAction));
        receiver.DidUpdateCharacteristicValueAction[name][key] = Share(std::move(action));
    });
}

void Gatt::StoreAddressSubscription(const std::string& name, const std::string& key,
                                    AddressNotificationAction notificationAction, AddressValueAction action) {
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction[name][key] =
            Share(std::move(notificationAction));
        // Clears the form without the address, so a notification callback left by an earlier
        // StoreSubscription or StoreUnsubscription does not linger beside the new one.
        receiver.DidUpdateNotificationStateForCharacteristicAction[name][key] = nullptr;
        receiver.DidUpdateCharacteristicValueWithDeviceAddressAction[name][key] = Share(std::move(action));
    });
}

void Gatt::StoreScanActions(AddressNameAction action, AdvertisingAction actionAdvertisingInfo) {
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.DiscoveredPeripheralAction = Share(std::move(action));
        receiver.DiscoveredPeripheralWithAdvertisingInfoAction = Share(std::move(actionAdvertisingInfo));
        // Cleared under the same lock as the callbacks are set, so the new scan's callbacks never
        // meet the old scan's list.
        receiver.DiscoveredDeviceList.clear();
    });
}

void Gatt::StoreUnsubscription(const std::string& name, const std::string& key, NotificationAction action) {
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction[name][key] = nullptr;
        receiver.DidUpdateNotificationStateForCharacteristicAction[name][key] = Share(std::move(action));
    });
}

std::optional<std::string> Gatt::StoreDeinitializedAction(Action action) {
    std::optional<std::string> receiverName;
    WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.DeinitializedAction = Share(std::move(action));
        // The name is copied while the lock is held, so the caller can send to it later without
        // touching the receiver. It stays empty when there is none.
        receiverName = receiver.Object().Name();
    });
    return receiverName;
}

// Call it after StoreDeinitializedAction has returned and the lock is free, since dispatching the
// message takes that lock.
void Gatt::AnswerDeInitialized(const std::optional<std::string>& receiverName) {
    if (receiverName) Engine::Current().SendMessage(*receiverName, "OnBluetoothMessage", "DeInitialized");
}
