/*
 * Translates radio reports into text messages: an event name followed by fields separated by "~",
 * handed to Answer. Two paths do more than translate: a new connection starts service discovery,
 * and AnswerRetrieved looks through the connected devices itself.
 */
#include "sim/platform/MessagingCentral.h"

#include <algorithm>

#include "util/Base64.h"
#include "util/Uuid.h"

namespace Kavu::Sim {

// Empty pieces are skipped, so "a||b" gives two services and an empty string gives none. When no
// bar is left, find returns npos, min turns that into the string's size, and the next start lies
// past the end, which stops the loop.
std::vector<std::string> MessagingCentral::SplitServices(const std::string& joined) {
    std::vector<std::string> services;
    std::size_t start = 0;
    while (start <= joined.size()) {
        const std::size_t bar = std::min(joined.find('|', start), joined.size());
        if (bar > start) services.push_back(Util::Uuid::Full(joined.substr(start, bar - start)));
        start = bar + 1;
    }
    return services;
}

// UUIDs are compared as plain strings, so the list must be spelled as the devices' tables spell
// them. A device is announced once even if several of its services match.
void MessagingCentral::AnswerRetrieved(const std::vector<std::string>& services) {
    for (const auto& device : _radio->ConnectedDevices()) {
        const auto& table = device->GattTable();
        const bool serves = std::any_of(table.begin(), table.end(), [&](const GattService& service) {
            return std::find(services.begin(), services.end(), service.uuid) != services.end();
        });
        if (serves)
            Answer("RetrievedConnectedPeripheral~" + device->Address() + "~" + device->Profile().name);
    }
}

void MessagingCentral::OnAdvertisement(const AdvertisementReport& report) {
    // Relaxed order is enough, since the flag guards no other data.
    const bool rssiOnly = _rssiOnly.load(std::memory_order_relaxed);
    // Without the bytes the last separator still stands, so the message has five fields either
    // way.
    Answer("DiscoveredPeripheral~" + report.address + "~" + report.name + "~" + std::to_string(report.rssi) +
           "~" + (rssiOnly ? std::string() : Util::Base64::Encode(report.bytes)));
}

void MessagingCentral::OnConnected(const std::string& address) {
    // Answered before discovery is requested, so the connection is announced ahead of its
    // services.
    Answer("ConnectedPeripheral~" + address);
    // As the platform stacks do on every new link: discover at once.
    if (Ready()) _radio->DiscoverServices(address);
}

void MessagingCentral::OnDisconnected(const std::string& address, DisconnectReason) {
    Answer("DisconnectedPeripheral~" + address);
}

void MessagingCentral::OnServicesDiscovered(const std::string& address,
                                            const std::vector<GattService>& services) {
    // Each service is announced before its own characteristics, and each of those repeats the
    // address and service so that it can be read alone.
    for (const GattService& service : services) {
        Answer("DiscoveredService~" + address + "~" + service.uuid);
        for (const GattCharacteristic& characteristic : service.characteristics)
            Answer("DiscoveredCharacteristic~" + address + "~" + service.uuid + "~" + characteristic.uuid);
    }
}

void MessagingCentral::OnMtuChanged(const std::string& address, int mtu) {
    Answer("MtuChanged~" + address + "~" + std::to_string(mtu));
}

void MessagingCentral::OnNotificationStateChanged(const std::string& address,
                                                  const std::string& characteristic, bool) {
    Answer("DidUpdateNotificationStateForCharacteristic~" + address + "~" + characteristic);
}

void MessagingCentral::OnValue(const std::string& address, const std::string& characteristic,
                               const std::vector<std::uint8_t>& value) {
    Answer("DidUpdateValueForCharacteristic~" + address + "~" + characteristic + "~" +
           Util::Base64::Encode(value));
}

void MessagingCentral::OnWriteDone(const std::string&, const std::string& characteristic) {
    Answer("DidWriteCharacteristic~" + characteristic);
}

}  // namespace Kavu::Sim
