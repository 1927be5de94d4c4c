#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/JavaValue.h"

namespace Kavu::Sim {

// The arguments of one call into a Java stand-in, checked against the method's signature as the virtual
// machine would: a wrong count or type throws std::invalid_argument naming the method.
class JavaArguments {
public:
    JavaArguments(std::string_view method, std::span<const JavaValue> values)
        : _method(method), _values(values) {}

    void ExpectCount(std::size_t count) const;
    std::string String(std::size_t index) const;
    bool Boolean(std::size_t index) const;
    int Int(std::size_t index) const;
    std::vector<std::uint8_t> Bytes(std::size_t index) const;

private:
    template <class T>
    const T& As(std::size_t index, const char* javaType) const;

    std::string_view _method;
    std::span<const JavaValue> _values;
};

}  // namespace Kavu::Sim
