#pragma once

#include <google/protobuf/message.h>

#include <cstddef>

namespace Kavu::Proto {

// Same type and every field equal: floats by bit pattern (equal NaNs match, +0 differs from -0), repeated
// fields element by element, sub-message presence, and the unknown-field sets.
bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b);

// Starts at 1 and XORs in the hash of each field not at its default and of the unknown-field set.
// Equal messages hash alike.
std::size_t Hash(const google::protobuf::Message& message);

}  // namespace Kavu::Proto
