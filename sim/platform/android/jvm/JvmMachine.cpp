#include "sim/platform/android/jvm/JvmMachine.h"

#include <mutex>

#include "engine/android/JavaBridge.h"
#include "engine/android/jni/JniRuntime.h"

namespace Kavu::Sim {

JniRuntime& JvmMachine::Get() {
    static std::once_flag started;
    std::call_once(started, [] { JavaBridge::SetRuntime(&JniRuntime::Start(Options())); });
    return *JniRuntime::Current();
}

std::vector<std::string> JvmMachine::Options() {
    return {"-Djava.class.path=" KAVU_BLE_PLUGIN_JAR, "-Xmx64m", "-XX:+UseSerialGC",
            "-XX:TieredStopAtLevel=1"};
}

}  // namespace Kavu::Sim
