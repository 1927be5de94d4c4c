#pragma once

#include <cstdint>
#include <span>

#include "sdk/client/protocol/UpdateContents.h"

namespace Kavu::Proto {

// Walks the wire form of an Update straight into its contents, for the form the watch sends: every
// field one the schema knows, with its own wire type and a one-byte tag, lengths written shortest,
// packed or unpacked repeated numbers. Anything else (unknown fields, groups, other wire types, longer
// tags, truncation, a length beyond the end) it does not judge: it answers false and the library's
// parser decides, so what is accepted and rejected stays the library's.
class UpdateReader {
public:
    // True when data was read into contents (cleared first); false leaves contents unspecified.
    static bool Read(std::span<const std::uint8_t> data, UpdateContents& contents);
};

}  // namespace Kavu::Proto
