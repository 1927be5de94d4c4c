/*
 * Passes log lines to one replaceable sink under a mutex. Write first asks the atomic threshold,
 * which costs no lock, and then decides by the guarded sink and least type; SetSink updates all
 * three together.
 */
#include "engine/core/EngineLog.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& SinkMutex() {
    // Built on first use, so logging also works while other static objects are being initialised.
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

LogType& CurrentLeast() {
    static LogType least = LogType::Info;
    return least;
}

}  // namespace

void EngineLog::Write(LogType type, std::string_view message) {
    if (!Enabled(type)) return;
    // Held while the sink runs, so lines arrive one at a time and a sink must not write to the log
    // itself.
    std::lock_guard lock(SinkMutex());
    // Checked again under the lock: the sink may have been replaced since.
    if (CurrentSink() && type >= CurrentLeast()) CurrentSink()(type, message);
}

EngineLog::Sink EngineLog::SetSink(Sink sink, LogType least) {
    std::lock_guard lock(SinkMutex());
    // One past Exception, so with an empty sink Enabled refuses even exceptions.
    constexpr int kNothing = static_cast<int>(LogType::Exception) + 1;
    s_least.store(sink ? static_cast<int>(least) : kNothing, std::memory_order_relaxed);
    CurrentLeast() = least;
    // After the swap the parameter holds the previous sink, which is returned.
    std::swap(CurrentSink(), sink);
    return sink;
}

LogType EngineLog::Least() {
    std::lock_guard lock(SinkMutex());
    return CurrentLeast();
}

void EngineLog::WriteToStandardError(LogType type, std::string_view message) {
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", Label(type), static_cast<int>(message.size()), message.data());
}
