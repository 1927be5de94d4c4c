/*
 * Connects a Java plugin object to a simulated radio for as long as the host lives. Instance finds
 * the class, binds its natives and fetches the singleton; the constructor wraps that in a radio
 * central, lists the central under an id, tells Java the id and only then lets the radio report to
 * it.
 */
#include "sim/platform/android/jvm/JvmPluginHost.h"

#include <stdexcept>
#include <variant>

#include "engine/android/jni/JniClass.h"
#include "engine/android/jni/JniObject.h"
#include "engine/android/jni/JniRuntime.h"
#include "sim/platform/android/jvm/JvmRadioCentral.h"
#include "sim/platform/android/jvm/KavuBlePluginNatives.h"

namespace Kavu::Sim {

namespace {

std::shared_ptr<JniObject> Instance(JniRuntime& runtime, const std::string& className) {
    const std::shared_ptr<JniClass> pluginClass = runtime.Class(className);
    JNIEnv* env = runtime.Env();
    if (!pluginClass || !env)
        throw std::runtime_error("The Java plugin class " + className + " is not on the class path");
    // JNI descriptors use slashes, so a class a.b.C becomes La/b/C; here.
    std::string descriptor = "L" + className + ";";
    for (char& c : descriptor)
        if (c == '.') c = '/';
    pluginClass->DeclareReturnType("getInstance", descriptor);
    pluginClass->DeclareReturnType("isReady", "Z");
    // Bound before the first call into the class, so that Java code run by getInstance can already
    // reach the natives.
    if (!KavuBlePluginNatives::Register(env, pluginClass->Handle()))
        throw std::runtime_error("The Java plugin class " + className + " lacks the host's native methods");
    JavaValue instance = pluginClass->CallStatic("getInstance", {});
    auto* object = std::get_if<std::shared_ptr<JavaObject>>(&instance);
    if (!object || !*object)
        throw std::runtime_error("The Java plugin class " + className + " gave no instance");
    return std::static_pointer_cast<JniObject>(*object);
}

}  // namespace

JvmPluginHost::JvmPluginHost(JniRuntime& runtime, const std::string& className, std::shared_ptr<Radio> radio)
    : _plugin(Instance(runtime, className)), _central(std::make_shared<JvmRadioCentral>(radio, _plugin)) {
    // The id is listed before attach, so a native call made during attach finds its host.
    _id = KavuBlePluginNatives::Add(_central);
    const JavaValue id = _id;
    _plugin->Call("attach", std::span(&id, 1));
    radio->SetCentral(_central);
}

JvmPluginHost::~JvmPluginHost() {
    const JavaValue id = _id;
    // Detach comes before Remove, so natives called while Java detaches still find the central.
    _plugin->Call("detach", std::span(&id, 1));
    KavuBlePluginNatives::Remove(_id);
}

std::vector<std::string> JvmPluginHost::LogLines() const {
    return _central->LogLines();
}

RadioCentral& JvmPluginHost::Central() const {
    return *_central;
}

}  // namespace Kavu::Sim
