#include "apps/platform/PlatformChoice.h"

#include <sdbus-c++/sdbus-c++.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Application.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "sim/platform/linux/BluezDaemon.h"
#include "sim/platform/linux/BusDaemon.h"
#include "sim/platform/macos/OsxLibraryHost.h"
#include "sim/platform/uwp/UwpStackRegistration.h"
#include "sim/platform/windows/WindowsBleLibrary.h"

using namespace Kavu::Sim;

namespace {

// Each in the setting where its backend connects.
constexpr std::array<PlatformChoice, 7> kChoices = {{
    {"android", RuntimePlatform::Android, false},
    {"android-jvm", RuntimePlatform::Android, false, true},
    {"windows-editor", RuntimePlatform::WindowsEditor, true},
    {"macos-editor", RuntimePlatform::OSXEditor, true},
    {"uwp", RuntimePlatform::WSAPlayer, false},
    {"linux", RuntimePlatform::LinuxPlayer, false},
    {"bluez", RuntimePlatform::LinuxPlayer, false},
}};

// The order of the members matters: plugin must exist before registration is built from it, and on
// destruction registration goes first, while plugin is still there.
struct AndroidStack {
    explicit AndroidStack(const std::shared_ptr<Radio>& radio) : plugin(AndroidBlePlugin::Create(radio)) {}
    std::shared_ptr<AndroidBlePlugin> plugin;
    AndroidPluginRegistration registration{std::string(AndroidGatt::kPluginClassName), plugin};
};

// A Linux desktop whose system bus is a private one, where our bluetoothd serves the radio.
struct LinuxStack {
    // The bus is declared before daemon, so it is running and has an address when the daemon
    // starts, and it outlives the daemon on destruction. The variable holds for the whole process
    // but affects only connections opened after it is set, so a backend must connect after this
    // constructor.
    explicit LinuxStack(const std::shared_ptr<Radio>& radio)
        : daemon(BluezDaemon::Start(radio, bus.Address())) {
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.Address().c_str(), 1);
    }
    BusDaemon bus;
    std::shared_ptr<BluezDaemon> daemon;
};

// Asks the bus whether org.bluez has an owner, which does not start the service. Failing to reach
// the bus counts as no BlueZ.
bool BluezOnSystemBus() {
    try {
        const auto connection = sdbus::createSystemBusConnection();
        const auto bus = sdbus::createProxy(*connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        bool owned = false;
        bus->callMethod("NameHasOwner")
            .onInterface("org.freedesktop.DBus")
            .withArguments("org.bluez")
            .storeResultsTo(owned);
        return owned;
    } catch (const sdbus::Error&) {
        return false;
    }
}

}  // namespace

std::optional<std::string> PlatformChoice::Unavailable() const {
    if (IsReal() && !BluezOnSystemBus())
        return "no BlueZ on the system bus: start bluetoothd, or use --platform linux";
    return std::nullopt;
}

PlatformChoice PlatformChoice::Parse(std::string_view name) {
    // The match is exact, including case. The rows for "linux" and "bluez" differ in name alone,
    // and IsReal relies on that name later.
    for (const PlatformChoice& choice : kChoices)
        if (choice.name == name) return choice;
    throw std::invalid_argument("unknown platform " + std::string(name) + " (one of " + kNames + ")");
}

void PlatformChoice::Apply() const {
    Application::SetPlatform(platform);
    Application::SetIsEditor(editor);
}

std::shared_ptr<void> PlatformChoice::Install(const std::shared_ptr<Radio>& radio,
                                              std::shared_ptr<SessionRecorder> recorder) const {
    // Comes first, so the settings are changed even when the call then throws for android-jvm or
    // returns null for bluez.
    Apply();
    switch (platform) {
        case RuntimePlatform::Android: {
            if (jvm)
                throw std::invalid_argument(
                    "--platform android-jvm needs the process's Java virtual machine: "
                    "Kavu::Sim::JvmPluginHost "
                    "serves it");
            auto stack = std::make_shared<AndroidStack>(radio);
            if (recorder) stack->plugin->SetRecorder(std::move(recorder));
            return stack;
        }
        case RuntimePlatform::WindowsEditor:
            return std::make_shared<WindowsBleLibrary>(radio);
        case RuntimePlatform::OSXEditor:
            return std::make_shared<OsxLibraryHost>(radio);
        case RuntimePlatform::LinuxPlayer:
            // Null is no failure here: with the real stack there is nothing to keep alive.
            return IsReal() ? nullptr : std::make_shared<LinuxStack>(radio);
        // Among the rows of kChoices only uwp gets here. A row with a new platform would too,
        // unless it is given its own case.
        default:
            return std::make_shared<UwpStackRegistration>(radio);
    }
}
