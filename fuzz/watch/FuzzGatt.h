#pragma once

#include <map>
#include <string>
#include <utility>

#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/transport/DummyGatt.h"

// A platform that answers at once, on the calling thread, without the receiver: every scan finds one new
// watch, every link comes up with the protocol service and takes the MTU, and a disconnect request is
// reported straight away. The harness delivers the notifications.
class FuzzGatt : public DummyGatt {
public:
    // The address of the watch the last scan found.
    const std::string& LastFound() const { return _lastFound; }
    bool IsSubscribed(const std::string& address) const {
        const auto link = _links.find(address);
        return link != _links.end() && link->second.notify;
    }
    // Passes data to the address's subscription, if it has one.
    void Notify(const std::string& address, Bytes data) const {
        const auto link = _links.find(address);
        if (link != _links.end() && link->second.notify)
            link->second.notify(address, Kavu::GattServices::ProtobufOutputUUID, data);
    }
    // The platform's report that the link is gone.
    void ReportDisconnected(const std::string& address) {
        const auto link = _links.find(address);
        if (link == _links.end()) return;
        const AddressAction disconnected = std::move(link->second.disconnected);
        _links.erase(link);
        if (disconnected) disconnected(address);
    }

    BluetoothDeviceScript* Initialize(bool, bool, Action action, ErrorAction) override {
        if (action) action();
        return nullptr;
    }
    void ScanForPeripheralsWithServices(std::span<const std::string>, AddressNameAction action,
                                        AdvertisingAction, bool, bool, int) override {
        _lastFound = "FZ:" + std::to_string(++_found);
        if (action) action(_lastFound, "Kavu Watch");
    }
    void ConnectToPeripheral(const std::string& name, AddressAction connectAction,
                             ServiceAction serviceAction, CharacteristicAction characteristicAction,
                             AddressAction disconnectAction) override {
        _links[name].disconnected = std::move(disconnectAction);
        const std::string& service = Kavu::GattServices::ProtobufServiceUUID;
        if (connectAction) connectAction(name);
        if (serviceAction) serviceAction(name, service);
        if (characteristicAction) characteristicAction(name, service, Kavu::GattServices::ProtobufOutputUUID);
    }
    void RequestMtu(const std::string& name, int mtu, MtuAction action) override {
        if (action) action(name, mtu);
    }
    void SubscribeCharacteristicWithDeviceAddress(const std::string& name, const std::string&,
                                                  const std::string&, AddressNotificationAction,
                                                  AddressValueAction action) override {
        _links[name].notify = std::move(action);
    }
    void DisconnectPeripheral(const std::string& name, AddressAction) override { ReportDisconnected(name); }

private:
    struct Link {
        AddressAction disconnected;
        AddressValueAction notify;
    };

    std::map<std::string, Link> _links;
    std::string _lastFound;
    long _found = 0;
};
