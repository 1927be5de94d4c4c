#pragma once

#include <google/protobuf/message.h>

#include <climits>
#include <cstdint>
#include <span>
#include <vector>

#include "sdk/client/protocol/ParseError.h"

namespace Kavu::Proto {

// Parses one whole message of type T from bytes; throws ParseError on any invalid encoding.
template <class T>
T Parse(std::span<const std::uint8_t> bytes) {
    T message;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        throw ParseError(T::descriptor()->name());
    }
    return message;
}

// Serialises as the protocol writes: the library's encoding, except that a float field holding -0.0
// counts as default and is left out (the library writes any non-zero bit pattern).
std::vector<std::uint8_t> Serialize(const google::protobuf::Message& message);

}  // namespace Kavu::Proto
