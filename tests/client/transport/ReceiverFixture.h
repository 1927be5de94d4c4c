/*
 * Gives receiver tests a text journal of the callbacks that ran. SetUp creates the receiver and
 * fills its callback fields, Send passes a raw message through the engine by object and method
 * name, and the callback it leads to adds an entry through Record. Tests can then compare plain
 * strings such as Connected(5). The callbacks capture this, so they must not be called once the
 * fixture is gone.
 */
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/Gatt.h"
#include "tests/engine/core/EngineFixture.h"

// An engine with the receiver created as a backend would create it, every callback field recording its
// calls into the journal, value callbacks under address "X" and characteristic "f9d60371-abcd" (and under
// the empty address and characteristic), notification-state callbacks under "X" and "F9D6".
class ReceiverFixture : public EngineFixture {
protected:
    using SV = std::string_view;
    // Letter case matters in these keys: value callbacks are stored under lower case, as in the
    // thread tests that store "c" and send "C", and notification callbacks under upper case.
    static constexpr SV kValueKey = "f9d60371-abcd";
    static constexpr SV kNotificationKey = "F9D6";

    void SetUp() override {
        // This has to come before RegisterEverything, because WithReceiver does not run its
        // function while there is no receiver. It also sets the two callbacks that
        // RegisterEverything leaves out.
        Gatt::InitSceneObject([this] { Record("Initialized"); },
                              [this](SV error) { Record("Error", error); });
        RegisterEverything();
    }

    static BluetoothDeviceScript* Receiver() {
        std::lock_guard lock(Gatt::ReceiverMutex());
        return Gatt::bluetoothDeviceScript();
    }

    // As the platform side delivers it: send-message-by-name to the receiver's object.
    void Send(SV message) { engine.SendMessage("BluetoothLEReceiver", "OnBluetoothMessage", message); }

    // Journal entry "Name(part,part,...)"; bytes as "[00 01]".
    template <class... Parts>
    void Record(SV name, const Parts&... parts) {
        std::string entry(name);
        // With no parts the brackets are left out too, so the entry is just Initialized.
        if constexpr (sizeof...(parts) > 0) {
            // The separator starts as the opening bracket and becomes a comma after the first
            // part. For Mtu with X and 23 the entry grows to Mtu(X, then Mtu(X,23 and is closed as
            // Mtu(X,23).
            std::string separator = "(";
            ((entry += separator + Text(parts), separator = ","), ...);
            entry += ")";
        }
        journal.push_back(entry);
    }

    // Record picks one of these overloads for each part, so a callback with a new kind of argument
    // may need another one here.
    static std::string Text(SV text) { return std::string(text); }
    static std::string Text(int value) { return std::to_string(value); }
    static std::string Text(Bytes bytes) {
        std::string text = "[";
        for (const std::uint8_t byte : bytes) {
            // Two hex digits and the terminating null take three characters, so a byte fits.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", byte);
            // A length above 1 means a byte already follows the bracket, so a space is added
            // first: bytes 0 and 1 give [00 and then [00 01, while an empty span ends as [].
            text += (text.size() > 1 ? " " : "") + std::string(hex);
        }
        return text + "]";
    }

    void RegisterEverything() {
        Gatt::WithReceiver([this](BluetoothDeviceScript& r) {
            r.DeinitializedAction = Share<>([this] { Record("Deinitialized"); });
            r.DiscoveredPeripheralAction = Share<SV, SV>([this](SV a, SV n) { Record("Discovered", a, n); });
            r.DiscoveredPeripheralWithAdvertisingInfoAction = Share<SV, SV, int, Bytes>(
                [this](SV a, SV n, int rssi, Bytes b) { Record("Advertising", a, n, rssi, b); });
            r.RetrievedConnectedPeripheralAction =
                Share<SV, SV>([this](SV a, SV n) { Record("Retrieved", a, n); });
            r.ConnectedPeripheralAction = Share<SV>([this](SV a) { Record("Connected", a); });
            r.ConnectedDisconnectPeripheralAction =
                Share<SV>([this](SV a) { Record("ConnectedDisconnect", a); });
            r.DisconnectedPeripheralAction = Share<SV>([this](SV a) { Record("Disconnected", a); });
            r.DiscoveredServiceAction = Share<SV, SV>([this](SV a, SV s) { Record("Service", a, s); });
            r.DiscoveredCharacteristicAction =
                Share<SV, SV, SV>([this](SV a, SV s, SV c) { Record("Characteristic", a, s, c); });
            r.DidWriteCharacteristicAction = Share<SV>([this](SV c) { Record("Write", c); });
            r.RequestMtuAction = Share<SV, int>([this](SV a, int mtu) { Record("Mtu", a, mtu); });
            r.DidUpdateNotificationStateForCharacteristicAction["X"][std::string(kNotificationKey)] =
                Share<SV>([this](SV c) { Record("Notification", c); });
            r.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction["X"][std::string(
                kNotificationKey)] =
                Share<SV, SV>([this](SV a, SV c) { Record("NotificationWithAddress", a, c); });
            // The address and the key change together: X goes with kValueKey and the empty address
            // with the empty key, so a message that mixes the two pairs has no callback registered
            // here under exactly its address and key.
            for (const std::string address : {"X", ""}) {
                const std::string key = address.empty() ? "" : std::string(kValueKey);
                r.DidUpdateCharacteristicValueAction[address][key] =
                    Share<SV, Bytes>([this](SV c, Bytes b) { Record("Value", c, b); });
                r.DidUpdateCharacteristicValueWithDeviceAddressAction[address][key] = Share<SV, SV, Bytes>(
                    [this](SV a, SV c, Bytes b) { Record("ValueWithAddress", a, c, b); });
            }
        });
    }
};
