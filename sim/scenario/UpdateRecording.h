#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "watch_output.pb.h"

namespace Kavu::Sim {

// A recorded watch stream: notification payloads (normally serialised Updates) with their stream times.
// The text form has one payload a line, "<ms> <Base64>", in time order; "#" lines are comments.
class UpdateRecording {
public:
    struct Entry {
        std::chrono::microseconds at{};
        std::vector<std::uint8_t> bytes;
    };

    // Throws std::invalid_argument naming the first bad line.
    static UpdateRecording Parse(std::string_view text);
    static UpdateRecording Load(const std::filesystem::path& file);

    // Entries must come in time order; throws std::invalid_argument otherwise.
    UpdateRecording& Add(std::chrono::microseconds at, std::vector<std::uint8_t> bytes);
    UpdateRecording& Add(std::chrono::microseconds at, const Proto::Update& update);

    const std::vector<Entry>& Entries() const { return _entries; }
    std::string Text() const;
    void Save(const std::filesystem::path& file) const;

private:
    std::vector<Entry> _entries;
};

}  // namespace Kavu::Sim
