/*
 * Stamps each message with the milliseconds since construction, then keeps it in memory or writes
 * it to the file. The mutex guards the count, the entries, the stream and the error.
 */
#include "sim/scenario/SessionRecorder.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "sim/scenario/SessionLog.h"

namespace Kavu::Sim {

SessionRecorder::SessionRecorder(const Clock& clock) : _clock(clock), _start(clock.Now()) {}

SessionRecorder::SessionRecorder(const Clock& clock, const std::filesystem::path& file)
    : SessionRecorder(clock) {
    _path = file;
    _file.emplace(file, std::ios::trunc);
    if (!*_file) throw std::runtime_error("cannot write " + file.string());
}

void SessionRecorder::Record(std::string message) {
    SessionEntry entry{std::chrono::duration_cast<std::chrono::milliseconds>(_clock.Now() - _start).count(),
                       std::move(message)};
    std::lock_guard lock(_mutex);
    // Counts every message, even those no longer written after an error.
    ++_count;
    if (!_file) {
        _entries.push_back(std::move(entry));
        return;
    }
    if (_writeError) return;
    // Cleared first, since a stream can fail without setting errno and an older error would then
    // be named as the cause.
    errno = 0;
    *_file << SessionLog::FormatLine(entry) << std::flush;
    if (!*_file)
        _writeError =
            "cannot write " + _path.string() + ": " +
            (errno ? std::error_code(errno, std::generic_category()).message() : "the stream failed");
}

std::optional<std::string> SessionRecorder::WriteError() const {
    std::lock_guard lock(_mutex);
    return _writeError;
}

std::vector<SessionEntry> SessionRecorder::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::size_t SessionRecorder::Count() const {
    std::lock_guard lock(_mutex);
    return _count;
}

}  // namespace Kavu::Sim
