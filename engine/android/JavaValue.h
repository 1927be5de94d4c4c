#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class JavaObject;

// A value crossing the Java bridge: nothing (void or null), java.lang.String, boolean, int, byte[] or an
// object reference.
using JavaValue = std::variant<std::monostate, std::string, bool, int, std::vector<std::uint8_t>,
                               std::shared_ptr<JavaObject>>;
