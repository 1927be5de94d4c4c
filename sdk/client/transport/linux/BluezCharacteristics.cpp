/*
 * Turns subscribe, write and read requests on a characteristic's D-Bus path into asynchronous
 * calls to BlueZ, and the replies into "~"-separated text messages for the receiver. A
 * subscription enters the map only once BlueZ has accepted it, marked by whether its values come
 * over a socket or as property changes. That mark later decides which route may report values and
 * how the subscription ends. Requests return before their replies, so the reply handlers hold
 * copies of the strings they need, and this object has to outlive them.
 */
#include "sdk/client/transport/linux/BluezCharacteristics.h"

#include <sdbus-c++/sdbus-c++.h>

#include <optional>

#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/linux/BluezConnection.h"
#include "util/Base64.h"

namespace {

constexpr const char* kCharacteristic = "org.bluez.GattCharacteristic1";

// Allocated once and never deleted, so a callback that logs while static objects are being
// destroyed still finds it.
Kavu::KavuLogger& Logger() {
    static auto* logger = new Kavu::KavuLogger("BluezCharacteristics");
    return *logger;
}

// The value travels as Base64, whose alphabet has no "~", so it cannot add a field. For "A~k" and
// the bytes 1, 2, 3 the result is "DidUpdateValueForCharacteristic~A~k~AQID".
std::string ValueMessage(const std::string& addressAndKey, std::span<const std::uint8_t> value) {
    // One string, sized once: this runs for every notification.
    constexpr std::string_view kKind = "DidUpdateValueForCharacteristic~";
    std::string message;
    message.reserve(kKind.size() + addressAndKey.size() + 1 + Kavu::Util::Base64::EncodedSize(value.size()));
    message.append(kKind).append(addressAndKey).append(1, '~');
    Kavu::Util::Base64::EncodeAppend(value, message);
    return message;
}

std::string StateMessage(const std::string& address, const std::string& key) {
    return "DidUpdateNotificationStateForCharacteristic~" + address + "~" + key;
}

}  // namespace

BluezCharacteristics::BluezCharacteristics(BluezConnection& connection)
    : _connection(connection),
      // A socket's key is the address and characteristic key its values are reported under.
      _sockets(
          [this](const std::string& key, Bytes packet) { _connection.Report(ValueMessage(key, packet)); },
          [](const std::string& key) {
              Logger().Warning("The notification socket of {0} was closed by BlueZ", key);
          }) {}

std::string BluezCharacteristics::AddressAndKey(const Subscription& subscription) {
    return subscription.address + "~" + subscription.key;
}

// An acquirable characteristic is tried on a socket first. Either way the receiver hears of
// success only from a reply handler, after the subscription has been stored.
void BluezCharacteristics::Subscribe(const std::string& path, bool acquirable, const std::string& address,
                                     const std::string& key) {
    if (!acquirable) {
        StartNotify(path, address, key);
        return;
    }
    _connection.Proxy(path)
        .callMethodAsync("AcquireNotify")
        .onInterface(kCharacteristic)
        .withArguments(std::map<std::string, sdbus::Variant>{})
        .uponReplyInvoke(
            [this, path, address, key](const sdbus::Error* error, sdbus::UnixFd socket, std::uint16_t mtu) {
                // A refused AcquireNotify is logged but not reported as an "Error": the
                // subscription can still succeed, and StartNotify then sends the one answer the
                // receiver gets.
                if (error) {
                    Logger().Debug("AcquireNotify on {0}: {1}; notifications come as values", path,
                                   BluezConnection::Describe(*error));
                    StartNotify(path, address, key);
                    return;
                }
                Logger().Debug("Notifications of {0} on a socket, MTU {1}", path, mtu);
                const Subscription subscription{address, key, true};
                {
                    // Stored before the state message goes out, so an Unsubscribe that follows the
                    // message finds the entry. The inner block ends the lock before Report runs
                    // the post function.
                    std::lock_guard lock(_mutex);
                    _subscriptions[path] = subscription;
                }
                // The release() below takes the descriptor out of the UnixFd, which would
                // otherwise close it when this handler returns.
                _connection.Report(StateMessage(address, key));
                // After the answer: the first notification follows it.
                _sockets.Add(AddressAndKey(subscription), socket.release());
            });
}

void BluezCharacteristics::StartNotify(const std::string& path, const std::string& address,
                                       const std::string& key) {
    _connection.Proxy(path)
        .callMethodAsync("StartNotify")
        .onInterface(kCharacteristic)
        .uponReplyInvoke([this, path, address, key](const sdbus::Error* error) {
            if (error) {
                _connection.ReportError("subscribing to " + key + " on " + address + " failed", *error);
                return;
            }
            {
                // The false mark is what lets OnValue report this path. A repeated subscription to
                // the same path replaces the entry rather than adding a second one.
                std::lock_guard lock(_mutex);
                _subscriptions[path] = {address, key, false};
            }
            _connection.Report(StateMessage(address, key));
        });
}

// Takes the entry out under the lock and works on the copy. Because it is gone before StopNotify
// is even sent, values that still arrive by property change are dropped in OnValue.
void BluezCharacteristics::Unsubscribe(const std::string& path, const std::string& address,
                                       const std::string& key) {
    std::optional<Subscription> subscription;
    {
        std::lock_guard lock(_mutex);
        if (const auto found = _subscriptions.find(path); found != _subscriptions.end()) {
            subscription = found->second;
            _subscriptions.erase(found);
        }
    }
    // With no entry there is nothing to end at BlueZ, yet the state message is still sent, so the
    // receiver is not left waiting for an answer.
    if (!subscription || subscription->acquired) {
        // Closing the socket ends the subscription.
        if (subscription) _sockets.Remove(AddressAndKey(*subscription));
        _connection.Report(StateMessage(address, key));
        return;
    }
    _connection.Proxy(path)
        .callMethodAsync("StopNotify")
        .onInterface(kCharacteristic)
        .uponReplyInvoke([this, answer = StateMessage(address, key), path](const sdbus::Error* error) {
            // A failure is only logged: the entry is already erased, so for the receiver the
            // notifications have ended all the same.
            if (error) Logger().Warning("StopNotify on {0}: {1}", path, BluezConnection::Describe(*error));
            _connection.Report(answer);
        });
}

void BluezCharacteristics::Write(const std::string& path, const std::string& address,
                                 const std::string& characteristic, std::vector<std::uint8_t> data,
                                 bool withResponse) {
    // "request" is the GATT write that the device acknowledges, "command" the one it does not. The
    // D-Bus call is answered in both cases, so the receiver gets its message for either kind.
    const std::map<std::string, sdbus::Variant> options{
        {"type", sdbus::Variant(std::string(withResponse ? "request" : "command"))}};
    _connection.Proxy(path)
        .callMethodAsync("WriteValue")
        .onInterface(kCharacteristic)
        .withArguments(data, options)
        .uponReplyInvoke([this, address, characteristic](const sdbus::Error* error) {
            if (error)
                _connection.ReportError("writing " + characteristic + " on " + address + " failed", *error);
            else
                _connection.Report("DidWriteCharacteristic~" + characteristic);
        });
}

// The answer has the same form as a notification, and no subscription is needed or changed.
void BluezCharacteristics::Read(const std::string& path, const std::string& address, const std::string& key) {
    _connection.Proxy(path)
        .callMethodAsync("ReadValue")
        .onInterface(kCharacteristic)
        .withArguments(std::map<std::string, sdbus::Variant>{})
        .uponReplyInvoke(
            [this, address, key](const sdbus::Error* error, const std::vector<std::uint8_t>& value) {
                if (error)
                    _connection.ReportError("reading " + key + " on " + address + " failed", *error);
                else
                    _connection.Report(ValueMessage(address + "~" + key, value));
            });
}

void BluezCharacteristics::OnValue(const std::string& path, std::span<const std::uint8_t> value) {
    std::string addressAndKey;
    {
        std::lock_guard lock(_mutex);
        const auto found = _subscriptions.find(path);
        // An acquired subscription reports through its socket, so passing its property changes on
        // as well could deliver a value twice.
        if (found == _subscriptions.end() || found->second.acquired) return;
        // Copied while locked, since another thread may erase the entry as soon as the lock is
        // gone.
        addressAndKey = AddressAndKey(found->second);
    }
    _connection.Report(ValueMessage(addressAndKey, value));
}

// Sends the receiver no message. The map is ordered by path, so finding a device's entries takes a
// pass over the whole map.
void BluezCharacteristics::Forget(const std::string& address) {
    std::vector<std::string> acquired;
    {
        std::lock_guard lock(_mutex);
        // With two entries for A, one of them acquired, and one for B, forgetting A erases two,
        // collects one socket key and leaves B. The sockets are removed after the lock is
        // released.
        std::erase_if(_subscriptions, [&](const auto& entry) {
            const Subscription& subscription = entry.second;
            if (subscription.address != address) return false;
            if (subscription.acquired) acquired.push_back(AddressAndKey(subscription));
            return true;
        });
    }
    for (const std::string& key : acquired) _sockets.Remove(key);
}
