/*
 * Answers the class's static call by handing out the one plugin instance it was built with, after
 * checking the method name and the empty argument list.
 */
#include "sim/platform/android/AndroidBlePluginClass.h"

#include <stdexcept>
#include <string>

namespace Kavu::Sim {

JavaValue AndroidBlePluginClass::CallStatic(std::string_view method, std::span<const JavaValue> arguments) {
    if (method != "getInstance")
        throw std::invalid_argument("KavuBlePlugin has no static method " + std::string(method));
    JavaArguments(method, arguments).ExpectCount(0);
    return std::shared_ptr<JavaObject>(_plugin);
}

}  // namespace Kavu::Sim
