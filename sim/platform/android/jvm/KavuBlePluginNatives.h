#pragma once

#include <jni.h>

#include <memory>

namespace Kavu::Sim {

class JvmRadioCentral;

// The native methods of KavuBlePlugin.java. The Java side names its host by an id, so that a call racing
// the host's end finds no host instead of a freed one; sendMessage needs none: it posts to the current
// engine, as send-message-by-name does. Thread-safe.
class KavuBlePluginNatives {
public:
    // Registers the natives on the plugin class; false, with the Java error logged, if it has not them all.
    static bool Register(JNIEnv* env, jclass pluginClass);

    // The id the Java side passes back; the host is served until removed.
    static jint Add(std::shared_ptr<JvmRadioCentral> central);
    static void Remove(jint id);
};

}  // namespace Kavu::Sim
