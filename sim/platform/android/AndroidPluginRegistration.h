#pragma once

#include <memory>
#include <string>

#include "sim/platform/android/AndroidBlePlugin.h"

namespace Kavu::Sim {

// Makes the plugin findable on the Java bridge under its class name while this object lives.
class AndroidPluginRegistration {
public:
    AndroidPluginRegistration(std::string className, std::shared_ptr<AndroidBlePlugin> plugin);
    ~AndroidPluginRegistration();
    AndroidPluginRegistration(const AndroidPluginRegistration&) = delete;
    AndroidPluginRegistration& operator=(const AndroidPluginRegistration&) = delete;

    const std::string& ClassName() const { return _className; }

private:
    const std::string _className;
};

}  // namespace Kavu::Sim
