/*
 * Takes the place of the UWP Bluetooth platform in tests and answers nothing on its own. Requests
 * from the client are appended to calls as text, in the order made. The events object handed to
 * SetEvents is kept, and a test locks it to play the platform's replies.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/uwp/UwpBluetooth.h"

// A UWP platform stack that records each request as "Request(arg,arg,...)" and reports only what a test
// tells its events. Main thread only.
class RecordingUwpStack : public UwpBluetooth {
public:
    std::vector<std::string> calls;
    // Held weakly, so the recorder does not keep the receiver of events alive. A test must lock it
    // and use it while its owner still exists.
    std::weak_ptr<UwpBluetoothEvents> events;

    void SetEvents(std::weak_ptr<UwpBluetoothEvents> e) override { events = std::move(e); }
    void StartWatcher(const std::vector<std::string>& serviceUuids) override {
        std::string list;
        // The comma goes in only once the list has text: U1 and U2 give "U1,U2", and no services
        // give "StartWatcher()".
        for (const std::string& uuid : serviceUuids) list += (list.empty() ? "" : ",") + uuid;
        calls.push_back("StartWatcher(" + list + ")");
    }
    void StopWatcher() override { calls.push_back("StopWatcher()"); }
    void SetConnectionPriority(int priority) override {
        calls.push_back("SetConnectionPriority(" + std::to_string(priority) + ")");
    }
    void Connect(const std::string& address) override { calls.push_back("Connect(" + address + ")"); }
    void Disconnect(const std::string& address) override { calls.push_back("Disconnect(" + address + ")"); }
    void RequestMaxPduSize(const std::string& address) override {
        calls.push_back("RequestMaxPduSize(" + address + ")");
    }
    void SetNotifications(const std::string& address, const std::string& service,
                          const std::string& characteristic, bool enable) override {
        calls.push_back("SetNotifications(" + address + "," + service + "," + characteristic + "," +
                        (enable ? "on" : "off") + ")");
    }
    void Write(const std::string& address, const std::string& service, const std::string& characteristic,
               std::vector<std::uint8_t> value, bool withResponse) override {
        // Only the length is recorded, not the content, so two writes of equal size look the same
        // here.
        calls.push_back("Write(" + address + "," + service + "," + characteristic + "," +
                        std::to_string(value.size()) + " bytes," +
                        (withResponse ? "response" : "no response") + ")");
    }
};
