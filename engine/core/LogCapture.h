#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/EngineLog.h"

// Collects the engine log's lines while it lives (for tests and tools), then restores the previous sink.
class LogCapture {
public:
    struct Line {
        LogType type;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // The texts of the information lines, in order.
    std::vector<std::string> InfoLines() const;
    bool Contains(std::string_view fragment) const;

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    EngineLog::Sink _previous;
};
