/*
 * Builds the options for the process's Java virtual machine, starts it once and puts it behind the
 * Java bridge.
 */
#include "sim/platform/android/jvm/JvmMachine.h"

#include <mutex>

#include "engine/android/JavaBridge.h"
#include "engine/android/jni/JniRuntime.h"

namespace Kavu::Sim {

JniRuntime& JvmMachine::Get(std::span<const std::string> moreJars) {
    static std::once_flag started;
    // Only the call that starts the machine has its jars used. If starting throws, call_once
    // leaves the flag unset and the next call tries again.
    std::call_once(started, [&] { JavaBridge::SetRuntime(&JniRuntime::Start(Options(moreJars))); });
    return *JniRuntime::Current();
}

std::vector<std::string> JvmMachine::Options(std::span<const std::string> moreJars) {
    std::string classPath = "-Djava.class.path=" KAVU_BLE_PLUGIN_JAR;
    for (const std::string& jar : moreJars) classPath += ":" + jar;
    return {classPath, "-Xmx64m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1"};
}

}  // namespace Kavu::Sim
