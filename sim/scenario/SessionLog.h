#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/scenario/SessionEntry.h"

namespace Kavu::Sim {

// The text form of a recorded session: one message a line, "<milliseconds> <message>", times never
// decreasing; blank lines and lines starting with "#" are skipped.
class SessionLog {
public:
    static std::string FormatLine(const SessionEntry& entry);
    static std::string Format(const std::vector<SessionEntry>& entries);
    // Throws std::invalid_argument naming the first bad line.
    static std::vector<SessionEntry> Parse(std::string_view text);
    static std::vector<SessionEntry> Load(const std::filesystem::path& file);
    static void Save(const std::filesystem::path& file, const std::vector<SessionEntry>& entries);
};

}  // namespace Kavu::Sim
