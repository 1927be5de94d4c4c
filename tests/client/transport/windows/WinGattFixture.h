/*
 * Puts a WinGatt on top of a scripted stack and turns its callbacks into lines of text. The
 * constructor sets the global platform state and attaches the stack through a function exported by
 * the loaded library, and the destructor detaches it. A test calls Initialize, scripts the stack,
 * makes its calls on gatt and lets virtual time run with RunFor or engine.Step. The callbacks
 * append to the journal, which TakeJournal returns and empties.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/windows/WinGatt.h"
#include "sim/platform/windows/library/WinrtStack.h"
#include "tests/client/transport/windows/ScriptedWinrtStack.h"
#include "util/NativeLibrary.h"

// The editor on Windows, an engine on virtual time, and a scripted stack behind the loadable library
// that the driver finds by name. The journal holds what reached the receiver's callbacks.
class WinGattFixture : public ::testing::Test {
protected:
    static constexpr const char* kWatch = "D4:6A:91:4C:00:01";
    static constexpr const char* kService = "f9d60370-5325-4c64-b874-a68c7c555bad";
    static constexpr const char* kCharacteristic = "f9d60371-5325-4c64-b874-a68c7c555bad";

    WinGattFixture() {
        Application::SetPlatform(RuntimePlatform::WindowsEditor);
        Application::SetIsEditor(true);
        // The attach function takes the address of a shared_ptr to the base class, so the derived
        // pointer is converted into a local of that type first.
        const std::shared_ptr<Kavu::Sim::Winrt::WinrtStack> attached = stack;
        Attach()(&attached);
    }
    // The body runs before the members are destroyed, so the library is detached while stack,
    // engine and gatt still exist.
    ~WinGattFixture() override { Attach()(nullptr); }

    static Kavu::Sim::Winrt::AttachStackFunction& Attach() {
        // Static, so the library is loaded once and stays loaded between tests, which keeps the
        // returned function reference valid.
        static const Kavu::Util::NativeLibrary library("BleWinrtDll");
        return *library.Find<Kavu::Sim::Winrt::AttachStackFunction>(Kavu::Sim::Winrt::kAttachStackSymbol);
    }

    void Initialize() {
        gatt.Initialize(
            true, false, [this] { journal.push_back("Initialized"); }, [](std::string_view) {});
    }

    void Connect(const std::string& address) {
        gatt.ConnectToPeripheral(
            address, [this](std::string_view a) { Note("connected", a); },
            [this](std::string_view a, std::string_view s) { Note("service", a, s); },
            [this](std::string_view a, std::string_view s, std::string_view c) {
                Note("characteristic", a, s, c);
            },
            [this](std::string_view a) { Note("gone", a); });
    }

    // Writes "disconnected", whereas the callback given in Connect writes "gone", so the journal
    // shows which of the two was called.
    void Disconnect(const std::string& address) {
        gatt.DisconnectPeripheral(address, [this](std::string_view a) { Note("disconnected", a); });
    }

    // The watch's protocol service with its output characteristic, as the library names them.
    void ServeProtocol(const std::string& address) {
        stack->SetServices(address, {std::string("{") + kService + "}"});
        stack->SetCharacteristics(std::string("{") + kService + "}",
                                  {std::string("{") + kCharacteristic + "}"});
    }

    void RunFor(float seconds) { engine.RunFor(seconds); }

    template <class... Parts>
    void Note(const char* what, Parts... parts) {
        // Joins the parts with single spaces: Note("service", a, s) gives "service", the address
        // and the service UUID on one line.
        std::string line = what;
        ((line += " ", line += parts), ...);
        journal.push_back(line);
    }

    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    std::shared_ptr<ScriptedWinrtStack> stack = std::make_shared<ScriptedWinrtStack>();
    // Must stay above engine, which is constructed from it: members are built in the order of
    // declaration and destroyed in reverse.
    VirtualClock clock;
    Engine engine{clock};
    WinGatt gatt;
    std::vector<std::string> journal;
};
