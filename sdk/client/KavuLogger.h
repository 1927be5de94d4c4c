#pragma once

#include <atomic>
#include <charconv>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "sdk/client/LogLevel.h"

class EngineObject;

namespace Kavu {

// One named logger per class: a per-logger level, one global level that resets all loggers, and lines
// "[Name] message" with positional placeholders {0}, {1}, ... filled from the arguments. Below the level
// nothing is formatted: the arguments are not even turned into text.
class KavuLogger {
public:
    // Where lines go: the Android plugin's log call once the plugin object exists (set by the Android
    // backend), otherwise nowhere, unless a tool switched standard error on.
    using Output = std::function<void(std::string_view line)>;

    explicit KavuLogger(std::string_view name, const EngineObject* context = nullptr);
    ~KavuLogger();
    KavuLogger(const KavuLogger&) = delete;
    KavuLogger& operator=(const KavuLogger&) = delete;

    static LogLevel GlobalLevel();
    static void SetGlobalLevel(LogLevel level);

    static void SetPluginOutput(Output output);
    static void SetStandardErrorOutput(bool enabled);

    LogLevel Level() const { return _level.load(std::memory_order_relaxed); }
    void SetLevel(LogLevel level) { _level.store(level, std::memory_order_relaxed); }
    bool IsEnabledFor(LogLevel level) const { return level >= Level(); }
    const EngineObject* Context() const { return _context; }

    template <class... Args>
    void Verbose(std::string_view format, const Args&... args) {
        Log(LogLevel::Verbose, format, args...);
    }
    template <class... Args>
    void Trace(std::string_view format, const Args&... args) {
        Log(LogLevel::Trace, format, args...);
    }
    template <class... Args>
    void Debug(std::string_view format, const Args&... args) {
        Log(LogLevel::Debug, format, args...);
    }
    template <class... Args>
    void Info(std::string_view format, const Args&... args) {
        Log(LogLevel::Info, format, args...);
    }
    template <class... Args>
    void Warning(std::string_view format, const Args&... args) {
        Log(LogLevel::Warning, format, args...);
    }
    template <class... Args>
    void Warn(std::string_view format, const Args&... args) {
        Log(LogLevel::Warning, format, args...);
    }
    template <class... Args>
    void Error(std::string_view format, const Args&... args) {
        Log(LogLevel::Error, format, args...);
    }

    // Fills {0}, {1}, ... from args; a brace that forms no valid placeholder stays as it is.
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);

protected:
    template <class... Args>
    void Log(LogLevel level, std::string_view format, const Args&... args) {
        if (!IsEnabledFor(level) || !HasOutput()) return;
        Write(Format(format, {std::string_view(Text(args))...}));
    }

private:
    static bool HasOutput();
    void Write(std::string_view message) const;

    static std::string Text(std::string_view text) { return std::string(text); }
    static std::string Text(const char* text) { return text; }
    static std::string Text(LogLevel level) { return ToString(level); }
    static std::string Text(bool value) { return value ? "True" : "False"; }
    // Numbers as the shortest text that reads back the same: 3000, 2500.5.
    template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    static std::string Text(T value) {
        char text[32];
        return std::string(text, std::to_chars(std::begin(text), std::end(text), value).ptr);
    }

    const EngineObject* _context;
    std::string _name;
    std::atomic<LogLevel> _level;
};

}  // namespace Kavu
