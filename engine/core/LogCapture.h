#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/EngineLog.h"

// Collects the engine log's lines of at least a given type while it lives (for tests and tools), then
// restores the previous sink.
class LogCapture {
public:
    struct Line {
        LogType type;
        std::string text;
    };

    explicit LogCapture(LogType least = LogType::Info);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // The texts of the information lines, in order.
    std::vector<std::string> InfoLines() const;
    // The lines collected since the last call, which are then forgotten: a long run stays small.
    std::vector<Line> TakeLines();
    bool Contains(std::string_view fragment) const;

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    EngineLog::Sink _previous;
    LogType _previousLeast;
};
