#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/MessageEquality.h"
#include "sdk/client/protocol/Proto.h"

// Whatever parses as an Update must be written in a form that parses again, and writing is a fixed point.
// The library's own lossless round trip checks Equals and Hash on arbitrary messages (NaNs, -0, unknowns).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kavu::Proto;
    Update first;
    try {
        first = Parse<Update>(std::span(data, size));
    } catch (const ParseError&) {
        return 0;
    }

    const auto written = Serialize(first);
    const Update second = Parse<Update>(written);
    Check(Serialize(second) == written);
    Check(second.SerializeAsString() == std::string(written.begin(), written.end()));

    Update again;
    Check(again.ParseFromString(first.SerializeAsString()));
    Check(Equals(first, again) && Equals(again, first));
    Check(Hash(first) == Hash(again));
    return 0;
}
