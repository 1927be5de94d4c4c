/*
 * Swaps the engine log's sink for one that appends to a vector, and puts the old sink and
 * threshold back at the end. One mutex covers the sink and the readers, so lines may arrive from
 * another thread while they are read.
 */
#include "engine/core/LogCapture.h"

#include <utility>

// The old threshold is read before SetSink replaces it.
LogCapture::LogCapture(LogType least) : _previousLeast(EngineLog::Least()) {
    _previous = EngineLog::SetSink(
        [this](LogType type, std::string_view text) {
            std::lock_guard lock(_mutex);
            _lines.push_back({type, std::string(text)});
        },
        least);
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order, since each puts back the sink it found.
    EngineLog::SetSink(std::move(_previous), _previousLeast);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

std::vector<std::string> LogCapture::InfoLines() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    for (const Line& line : _lines)
        if (line.type == LogType::Info) texts.push_back(line.text);
    return texts;
}

std::vector<LogCapture::Line> LogCapture::TakeLines() {
    std::lock_guard lock(_mutex);
    return std::exchange(_lines, {});
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (const Line& line : _lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}
