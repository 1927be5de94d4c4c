#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "sim/scenario/SessionEntry.h"

namespace Kavu::Sim {

// Records every message a platform stand-in sends, with its time on the clock from the recorder's start:
// in memory, or to a file. Thread-safe.
class SessionRecorder {
public:
    explicit SessionRecorder(const Clock& clock);
    // Writes each line to the file as it comes and keeps none in memory, so an aborted session keeps what
    // it had and a long one stays small. Throws std::runtime_error when the file cannot be written. A
    // write that fails later ends the writing; WriteError says what failed.
    SessionRecorder(const Clock& clock, const std::filesystem::path& file);

    void Record(std::string message);
    // The entries kept in memory: none when recording to a file.
    std::vector<SessionEntry> Entries() const;
    std::size_t Count() const;
    // Set once a write to the file failed: what failed and why.
    std::optional<std::string> WriteError() const;

private:
    const Clock& _clock;
    const std::chrono::microseconds _start;
    mutable std::mutex _mutex;
    std::vector<SessionEntry> _entries;
    std::size_t _count = 0;
    std::optional<std::ofstream> _file;
    std::filesystem::path _path;
    std::optional<std::string> _writeError;
};

}  // namespace Kavu::Sim
