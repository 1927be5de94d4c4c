#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "sdk/client/protocol/Proto.h"
#include "sdk/client/protocol/UpdateContents.h"
#include "sdk/client/protocol/UpdateReader.h"

// The watch's own walk of an Update against the library's parser on any bytes: whatever the walk reads,
// the library accepts and parses to the same contents, floats bit for bit; whatever the library rejects,
// the walk declines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kavu::Proto;
    Update parsed;
    const bool accepted = parsed.ParseFromArray(data, static_cast<int>(size));
    UpdateContents walked;
    if (!UpdateReader::Read(std::span(data, size), walked)) return 0;
    Check(accepted);
    UpdateContents expected;
    expected.Assign(parsed);
    Check(walked == expected);
    return 0;
}
