#include "engine/core/EngineLog.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

EngineLog::Sink& CurrentSink() {
    static EngineLog::Sink sink = &EngineLog::WriteToStandardError;
    return sink;
}

const char* Label(LogType type) {
    switch (type) {
        case LogType::Info:
            return "Info";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
    }
    return "?";
}

}  // namespace

void EngineLog::Write(LogType type, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) CurrentSink()(type, message);
}

EngineLog::Sink EngineLog::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    std::swap(CurrentSink(), sink);
    return sink;
}

void EngineLog::WriteToStandardError(LogType type, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", Label(type), static_cast<int>(message.size()), message.data());
}
