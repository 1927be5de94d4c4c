/*
 * Ties an entry in the bridge's class table to an object's lifetime: the constructor registers a
 * class object wrapping the plugin, and the destructor removes it by the name kept in _className.
 */
#include "sim/platform/android/AndroidPluginRegistration.h"

#include "engine/android/JavaBridge.h"
#include "sim/platform/android/AndroidBlePluginClass.h"

namespace Kavu::Sim {

AndroidPluginRegistration::AndroidPluginRegistration(std::string className,
                                                     std::shared_ptr<AndroidBlePlugin> plugin)
    : _className(std::move(className)) {
    JavaBridge::RegisterClass(_className, std::make_shared<AndroidBlePluginClass>(std::move(plugin)));
}

AndroidPluginRegistration::~AndroidPluginRegistration() {
    JavaBridge::UnregisterClass(_className);
}

}  // namespace Kavu::Sim
