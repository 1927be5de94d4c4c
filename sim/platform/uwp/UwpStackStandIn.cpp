/*
 * Translates between the platform's BLE interface and the radio, mostly one call for one call.
 * Requests go straight to the radio and return without an outcome; what happened comes back later
 * through the On... methods, which pass it to the receiver that Events() yields. A connection does
 * more than forward: it also starts service discovery, so services are reported without a separate
 * request.
 */
#include "sim/platform/uwp/UwpStackStandIn.h"

#include "util/Uuid.h"

namespace Kavu::Sim {

int UwpStackStandIn::ConnectionPriority() const {
    std::lock_guard lock(_mutex);
    return _connectionPriority;
}

void UwpStackStandIn::SetEvents(std::weak_ptr<UwpBluetoothEvents> events) {
    std::lock_guard lock(_mutex);
    _events = std::move(events);
}

void UwpStackStandIn::StartWatcher(const std::vector<std::string>& serviceUuids) {
    std::vector<std::string> filter;
    // Service UUIDs are brought to the full form the radio uses; an empty list gives an empty
    // filter.
    for (const std::string& uuid : serviceUuids) filter.push_back(Util::Uuid::Full(uuid));
    _radio->StartScan(std::move(filter));
}

void UwpStackStandIn::StopWatcher() {
    _radio->StopScan();
}

void UwpStackStandIn::SetConnectionPriority(int priority) {
    // The priority is only remembered for ConnectionPriority(); the radio is not told.
    std::lock_guard lock(_mutex);
    _connectionPriority = priority;
}

void UwpStackStandIn::Connect(const std::string& address) {
    _radio->Connect(address);
}

void UwpStackStandIn::Disconnect(const std::string& address) {
    _radio->Disconnect(address);
}

void UwpStackStandIn::RequestMaxPduSize(const std::string& address) {
    // The caller names no size, so the radio's largest MTU is requested. The size that results is
    // reported through OnMtuChanged.
    _radio->RequestMtu(address, Radio::kLargestMtu);
}

void UwpStackStandIn::SetNotifications(const std::string& address, const std::string& service,
                                       const std::string& characteristic, bool enable) {
    _radio->SetNotifications(address, service, characteristic, enable);
}

void UwpStackStandIn::Write(const std::string& address, const std::string& service,
                            const std::string& characteristic, std::vector<std::uint8_t> value,
                            bool withResponse) {
    _radio->Write(address, service, characteristic, std::move(value), withResponse);
}

std::shared_ptr<UwpBluetoothEvents> UwpStackStandIn::Events() const {
    std::lock_guard lock(_mutex);
    // Yields a strong pointer that keeps the receiver alive for the length of one report, or null
    // when it is gone or was never set. The mutex is released on return, so a handler may call
    // back into this stack, even SetEvents, without a deadlock.
    return _events.lock();
}

void UwpStackStandIn::OnAdvertisement(const AdvertisementReport& report) {
    if (const auto events = Events())
        events->OnAdvertisementReceived(report.address, report.name, report.rssi, report.bytes);
}

void UwpStackStandIn::OnConnected(const std::string& address) {
    // The status goes out before discovery is requested, so the receiver hears of the link before
    // its services.
    if (const auto events = Events()) events->OnConnectionStatusChanged(address, true);
    // Opening the device reads its services at once.
    _radio->DiscoverServices(address);
}

void UwpStackStandIn::OnDisconnected(const std::string& address, DisconnectReason) {
    // The platform's event has only connected or not, so the reason for the loss is dropped.
    if (const auto events = Events()) events->OnConnectionStatusChanged(address, false);
}

void UwpStackStandIn::OnServicesDiscovered(const std::string& address,
                                           const std::vector<GattService>& services) {
    std::vector<UwpBluetoothEvents::GattService> found;
    for (const GattService& service : services) {
        // Only UUIDs are carried over, in the radio's order. The reference stays valid because the
        // outer vector does not grow until the next service.
        auto& entry = found.emplace_back(UwpBluetoothEvents::GattService{service.uuid, {}});
        for (const GattCharacteristic& characteristic : service.characteristics)
            entry.characteristics.push_back(characteristic.uuid);
    }
    if (const auto events = Events()) events->OnGattServicesFound(address, found);
}

void UwpStackStandIn::OnMtuChanged(const std::string& address, int mtu) {
    if (const auto events = Events()) events->OnMaxPduSizeChanged(address, mtu);
}

void UwpStackStandIn::OnNotificationStateChanged(const std::string& address,
                                                 const std::string& characteristic, bool enabled) {
    if (const auto events = Events()) events->OnNotificationsChanged(address, characteristic, enabled);
}

void UwpStackStandIn::OnValue(const std::string& address, const std::string& characteristic,
                              const std::vector<std::uint8_t>& value) {
    if (const auto events = Events()) events->OnValueChanged(address, characteristic, value);
}

void UwpStackStandIn::OnWriteDone(const std::string& address, const std::string& characteristic) {
    if (const auto events = Events()) events->OnWriteCompleted(address, characteristic);
}

}  // namespace Kavu::Sim
