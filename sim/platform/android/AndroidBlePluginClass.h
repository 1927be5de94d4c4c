#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/android/JavaClass.h"
#include "sim/platform/android/AndroidBlePlugin.h"

namespace Kavu::Sim {

// The plugin's Java class: its one static method, getInstance, returns the singleton.
class AndroidBlePluginClass : public JavaClass {
public:
    explicit AndroidBlePluginClass(std::shared_ptr<AndroidBlePlugin> plugin) : _plugin(std::move(plugin)) {}

    // Throws std::invalid_argument for any other method or for arguments.
    JavaValue CallStatic(std::string_view method, std::span<const JavaValue> arguments) override;

private:
    const std::shared_ptr<AndroidBlePlugin> _plugin;
};

}  // namespace Kavu::Sim
