/*
 * Stands in for the native macOS Bluetooth stack so that a test can check which library functions
 * the client reached, with which arguments and in what order. A test calls Attached(), which hands
 * the new object to the library through its attach function, and then drives the client. The
 * overrides turn their arguments into text and pass them to Record, which appends one entry to
 * calls. Nothing answers by itself: a test that wants a reply sends it through the stored
 * callback. Detach() belongs at the end, because the library keeps its own state between tests.
 */
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/platform/macos/library/OsxStack.h"
#include "util/NativeLibrary.h"

// A stack behind the loadable macOS library that records each call as "Function(arg,arg,...)" under the
// library's function name, a null string as "null" and bytes in hexadecimal, and keeps the message
// callback. Attached while it lives. Main thread only.
class RecordingOsxStack : public Kavu::Sim::Osx::OsxStack {
public:
    std::vector<std::string> calls;
    SendMessageCallback callback = nullptr;

    // The caller shares ownership and reads calls through the derived type, while the library sees
    // only the OsxStack interface.
    static std::shared_ptr<RecordingOsxStack> Attached() {
        auto stack = std::make_shared<RecordingOsxStack>();
        // The attach function takes the address of a shared_ptr to the base type. A pointer to a
        // shared_ptr of the derived type does not convert to that, so a base one is made first.
        const std::shared_ptr<OsxStack> attached = stack;
        Attach()(&attached);
        return stack;
    }
    static void Detach() { Attach()(nullptr); }

    void ConnectSendMessageCallback(SendMessageCallback c) override {
        callback = c;
        Record("ConnectSendMessageCallback");
    }
    void Initialize(bool asCentral, bool asPeripheral) override {
        Record("OSXBluetoothLEInitialize", asCentral, asPeripheral);
    }
    void DeInitialize() override { Record("OSXBluetoothLEDeInitialize"); }
    void PauseMessages(bool isPaused) override { Record("OSXBluetoothLEPauseMessages", isPaused); }
    void ScanForPeripheralsWithServices(const std::optional<std::string>& services, bool allowDuplicates,
                                        bool rssiOnly, bool clearPeripheralList) override {
        // An absent list is recorded as null, so it stays distinct from an empty string, which
        // leaves nothing between the parentheses and the first comma.
        Record("OSXBluetoothLEScanForPeripheralsWithServices", services.value_or("null"), allowDuplicates,
               rssiOnly, clearPeripheralList);
    }
    void RetrieveListOfPeripheralsWithServices(const std::string& services) override {
        Record("OSXBluetoothLERetrieveListOfPeripheralsWithServices", services);
    }
    void StopScan() override { Record("OSXBluetoothLEStopScan"); }
    void ConnectToPeripheral(const std::string& name) override {
        Record("OSXBluetoothLEConnectToPeripheral", name);
    }
    void DisconnectAll() override { Record("OSXBluetoothLEDisconnectAll"); }
    void RequestMtu(const std::string& name, int mtu) override {
        Record("OSXBluetoothLERequestMtu", name, std::to_string(mtu));
    }
    void DisconnectPeripheral(const std::string& name) override {
        Record("OSXBluetoothLEDisconnectPeripheral", name);
    }
    void ReadCharacteristic(const std::string& name, const std::string& service,
                            const std::string& characteristic) override {
        Record("OSXBluetoothLEReadCharacteristic", name, service, characteristic);
    }
    void WriteCharacteristic(const std::string& name, const std::string& service,
                             const std::string& characteristic, std::vector<std::uint8_t> data,
                             bool withResponse) override {
        std::string hex;
        for (const std::uint8_t byte : data) {
            // Two digits and the terminating zero: byte 10 becomes "0A". Empty data leaves an
            // empty argument, seen as two commas in a row.
            char text[3];
            std::snprintf(text, sizeof text, "%02X", byte);
            hex += text;
        }
        Record("OSXBluetoothLEWriteCharacteristic", name, service, characteristic, hex, withResponse);
    }
    void SubscribeCharacteristic(const std::string& name, const std::string& service,
                                 const std::string& characteristic) override {
        Record("OSXBluetoothLESubscribeCharacteristic", name, service, characteristic);
    }
    void UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                   const std::string& characteristic) override {
        Record("OSXBluetoothLEUnSubscribeCharacteristic", name, service, characteristic);
    }

private:
    static Kavu::Sim::Osx::AttachStackFunction& Attach() {
        // Loaded on the first call and kept until the process ends, so the returned reference
        // stays valid.
        static const Kavu::Util::NativeLibrary library("BluetoothLEOSX");
        return *library.Find<Kavu::Sim::Osx::AttachStackFunction>(Kavu::Sim::Osx::kAttachStackSymbol);
    }

    static std::string Text(const std::string& text) { return text; }
    // Integers and string literals convert to bool before they convert to std::string, so they
    // would land here and be recorded as "1". Pass them as std::string, as RequestMtu does with
    // std::to_string.
    static std::string Text(bool flag) { return flag ? "1" : "0"; }

    template <class... Args>
    void Record(const char* function, const Args&... args) {
        std::string entry = std::string(function) + "(";
        // Empty before the first argument and a comma after it: true and false give "F(1,0)", no
        // arguments give "F()".
        std::string separator;
        ((entry += separator + Text(args), separator = ","), ...);
        calls.push_back(entry + ")");
    }
};
