#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <string_view>

#include "engine/core/LogType.h"

// The engine's log. Lines go to one sink (standard error unless replaced), which takes lines of at least
// a given type; any thread may write. A line built every frame asks Enabled() first, so a run that does
// not keep it does not format it.
class EngineLog {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static bool Enabled(LogType type) {
        return static_cast<int>(type) >= s_least.load(std::memory_order_relaxed);
    }

    static void Info(std::string_view message) { Write(LogType::Info, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }
    static void Write(LogType type, std::string_view message);

    // Replaces the sink and returns the previous one; an empty sink discards every line. Lines of a type
    // below least are not passed on.
    static Sink SetSink(Sink sink, LogType least = LogType::Info);
    // The least type the current sink takes.
    static LogType Least();
    static void WriteToStandardError(LogType type, std::string_view message);

    // Runs body and writes what escapes it to the log, so that one failing hook or message never stops
    // the loop.
    template <class Body>
    static void Guard(Body&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            Exception(e.what());
        } catch (...) {
            Exception("unknown exception");
        }
    }

private:
    // The least type written, as an int; past the last type when the sink is empty.
    static inline std::atomic<int> s_least{static_cast<int>(LogType::Info)};
};
