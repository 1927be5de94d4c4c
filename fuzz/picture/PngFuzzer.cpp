#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "engine/render/gl/PngFile.h"

// A picture is read or refused with std::runtime_error, never larger than the bound, and leaves nothing
// allocated either way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Image image = PngFile::Decode(std::span(data, size), "fuzzed.png");
        if (image.Width() > PngFile::kMaxSide || image.Height() > PngFile::kMaxSide) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
