#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/protocol/Proto.h"
#include "tests/client/connection/ScriptedGatt.h"
#include "util/Base64.h"

// The platform's side of one watch on the scripted backend: its scan report, its link coming up to the
// judged subscription, its notifications and its disconnection, each delivered to the receiver at once.
class WatchPeer {
public:
    explicit WatchPeer(std::string address) : _address(std::move(address)) {}

    const std::string& Address() const { return _address; }

    void Advertise(std::string_view name = "Kavu Watch") const {
        ScriptedGatt::Send("DiscoveredPeripheral~" + _address + "~" + std::string(name));
    }
    // After its ConnectToPeripheral: link, protocol service, output characteristic and MTU.
    void ComeUp() const {
        const std::string& service = Kavu::GattServices::ProtobufServiceUUID;
        ScriptedGatt::Send("ConnectedPeripheral~" + _address);
        ScriptedGatt::Send("DiscoveredService~" + _address + "~" + service);
        ScriptedGatt::Send("DiscoveredCharacteristic~" + _address + "~" + service + "~" +
                           Kavu::GattServices::ProtobufOutputUUID);
        ScriptedGatt::Send("MtuChanged~" + _address + "~512");
    }
    std::string Notification(const std::vector<std::uint8_t>& data) const {
        return "DidUpdateValueForCharacteristic~" + _address + "~" + Kavu::GattServices::ProtobufOutputUUID +
               "~" + Kavu::Util::Base64::Encode(data);
    }
    void Notify(const std::vector<std::uint8_t>& data) const { ScriptedGatt::Send(Notification(data)); }
    void Notify(const Kavu::Proto::Update& update) const { Notify(Encoded(update)); }
    void ReportDisconnected() const { ScriptedGatt::Send("DisconnectedPeripheral~" + _address); }

    static std::vector<std::uint8_t> Encoded(const Kavu::Proto::Update& update) {
        std::vector<std::uint8_t> bytes(update.ByteSizeLong());
        update.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()));
        return bytes;
    }

private:
    std::string _address;
};
