#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "sim/scenario/SessionEntry.h"

namespace Kavu::Sim {

// Keeps every message a platform stand-in sends, with its time on the clock from the recorder's start.
// Thread-safe.
class SessionRecorder {
public:
    explicit SessionRecorder(const Clock& clock);
    // Also writes each line to the file as it comes, so an aborted session keeps what it had.
    SessionRecorder(const Clock& clock, const std::filesystem::path& file);

    void Record(std::string message);
    std::vector<SessionEntry> Entries() const;
    void Save(const std::filesystem::path& file) const;

private:
    const Clock& _clock;
    const std::chrono::microseconds _start;
    mutable std::mutex _mutex;
    std::vector<SessionEntry> _entries;
    std::optional<std::ofstream> _file;
};

}  // namespace Kavu::Sim
