#include "apps/platform/PlatformChoice.h"

#include <array>
#include <stdexcept>

#include "engine/core/Application.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "sim/platform/macos/OsxLibraryHost.h"
#include "sim/platform/uwp/UwpStackRegistration.h"
#include "sim/platform/windows/WindowsBleLibrary.h"

using namespace Kavu::Sim;

namespace {

// Each in the setting where its backend connects.
constexpr std::array<PlatformChoice, 5> kChoices = {{
    {"android", RuntimePlatform::Android, false},
    {"android-jvm", RuntimePlatform::Android, false, true},
    {"windows-editor", RuntimePlatform::WindowsEditor, true},
    {"macos-editor", RuntimePlatform::OSXEditor, true},
    {"uwp", RuntimePlatform::WSAPlayer, false},
}};

struct AndroidStack {
    explicit AndroidStack(const std::shared_ptr<Radio>& radio) : plugin(AndroidBlePlugin::Create(radio)) {}
    std::shared_ptr<AndroidBlePlugin> plugin;
    AndroidPluginRegistration registration{std::string(AndroidGatt::kPluginClassName), plugin};
};

}  // namespace

PlatformChoice PlatformChoice::Parse(std::string_view name) {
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
        default:
            return std::make_shared<UwpStackRegistration>(radio);
    }
}
