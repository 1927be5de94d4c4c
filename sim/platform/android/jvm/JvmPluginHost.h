#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/radio/Radio.h"
#include "sim/radio/RadioCentral.h"

class JniObject;
class JniRuntime;

namespace Kavu::Sim {

class JvmRadioCentral;

// Serves the Java plugin class of the simulated headset (KavuBlePlugin.java, on the machine's class
// path) over the radio while it lives: its natives are registered, its singleton attached to this host
// and the host made the radio's central. The class is then found on the Java bridge through the machine,
// and every call to the plugin and every answer from it crosses JNI.
class JvmPluginHost {
public:
    // Throws std::runtime_error when the class is not on the class path.
    JvmPluginHost(JniRuntime& runtime, const std::string& className, std::shared_ptr<Radio> radio);
    ~JvmPluginHost();
    JvmPluginHost(const JvmPluginHost&) = delete;
    JvmPluginHost& operator=(const JvmPluginHost&) = delete;

    // The lines the SDK logged through androidBluetoothLog.
    std::vector<std::string> LogLines() const;
    // What the radio reports to: its answers cross into the Java plugin.
    RadioCentral& Central() const;

private:
    std::shared_ptr<JniObject> _plugin;
    std::shared_ptr<JvmRadioCentral> _central;
    jint _id = 0;
};

}  // namespace Kavu::Sim
