#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "engine/core/LogType.h"

// The engine's log. Lines go to one sink (standard error unless replaced); any thread may write.
class EngineLog {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Info(std::string_view message) { Write(LogType::Info, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }
    static void Write(LogType type, std::string_view message);

    // Replaces the sink and returns the previous one; an empty sink discards every line.
    static Sink SetSink(Sink sink);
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
};
