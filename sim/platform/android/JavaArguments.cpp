/*
 * Unpacks the arguments of one call: the typed getters all go through As, which checks position
 * and type together before giving the value out.
 */
#include "sim/platform/android/JavaArguments.h"

#include <stdexcept>

namespace Kavu::Sim {

void JavaArguments::ExpectCount(std::size_t count) const {
    if (_values.size() != count)
        throw std::invalid_argument(std::string(_method) + " takes " + std::to_string(count) +
                                    " arguments, not " + std::to_string(_values.size()));
}

template <class T>
const T& JavaArguments::As(std::size_t index, const char* javaType) const {
    // The index test comes first, so a missing argument ends in the same exception as one of the
    // wrong type. The message counts from 1: a bad index 0 is reported as argument 1.
    const T* value = index < _values.size() ? std::get_if<T>(&_values[index]) : nullptr;
    if (!value)
        throw std::invalid_argument(std::string(_method) + ": argument " + std::to_string(index + 1) +
                                    " is not " + javaType);
    return *value;
}

std::string JavaArguments::String(std::size_t index) const {
    return As<std::string>(index, "a String");
}

bool JavaArguments::Boolean(std::size_t index) const {
    return As<bool>(index, "a boolean");
}

int JavaArguments::Int(std::size_t index) const {
    return As<int>(index, "an int");
}

std::vector<std::uint8_t> JavaArguments::Bytes(std::size_t index) const {
    return As<std::vector<std::uint8_t>>(index, "a byte[]");
}

}  // namespace Kavu::Sim
