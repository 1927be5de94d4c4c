/*
 * Keeps the process-wide state behind the loggers and writes their lines. Two singletons, never
 * destroyed, hold it: one has the living loggers and the global level, the other the outputs. A
 * logger joins the registry when constructed and leaves when destroyed, so a global level change
 * reaches each one alive. A log call first tests its level and HasOutput, then Format fills the
 * placeholders and Write picks the output.
 */
#include "sdk/client/KavuLogger.h"

#include <atomic>
#include <charconv>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Kavu {

namespace {

// Loggers are static members of other classes, so the registry must exist before the first of them
// (first use) and outlive the last (never destroyed).
struct Registry {
    std::mutex mutex;
    std::vector<KavuLogger*> loggers;
    LogLevel globalLevel = LogLevel::Info;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// Timer threads log too: the plugin output is swapped under a lock and called outside it.
struct Outputs {
    std::mutex mutex;
    std::shared_ptr<const KavuLogger::Output> plugin;
    // Mirrors whether plugin is set, so that HasOutput can ask without taking the lock.
    std::atomic<bool> hasPlugin{false};
    std::atomic<bool> standardError{false};
};

Outputs& TheOutputs() {
    static Outputs* outputs = new Outputs;
    return *outputs;
}

// The index of a placeholder "{digits}" starting at format[at], and its length; nothing if it is none.
std::optional<std::pair<std::size_t, std::size_t>> Placeholder(std::string_view format, std::size_t at) {
    // For "{12}" at 0, close is 3, the digits are "12", and the result is index 12 with length 4.
    const std::size_t close = format.find('}', at + 1);
    if (close == std::string_view::npos || close == at + 1) return std::nullopt;
    const std::string_view digits = format.substr(at + 1, close - at - 1);
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Refuses a number too large for size_t and text with anything after the digits, such as
    // "{1x}".
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return std::pair{index, close - at + 1};
}

}  // namespace

KavuLogger::KavuLogger(std::string_view name, const EngineObject* context) : _context(context) {
    _name.append("[").append(name).append("] ");
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Level and registration share one lock, so a concurrent SetGlobalLevel is either read here or
    // finds this logger in the list.
    _level.store(registry.globalLevel, std::memory_order_relaxed);
    registry.loggers.push_back(this);
}

KavuLogger::~KavuLogger() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase(registry.loggers, this);
}

LogLevel KavuLogger::GlobalLevel() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.globalLevel;
}

void KavuLogger::SetGlobalLevel(LogLevel level) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (KavuLogger* logger : registry.loggers) logger->SetLevel(level);
    registry.globalLevel = level;
}

void KavuLogger::SetPluginOutput(Output output) {
    Outputs& outputs = TheOutputs();
    auto shared = output ? std::make_shared<const Output>(std::move(output)) : nullptr;
    std::lock_guard lock(outputs.mutex);
    outputs.hasPlugin.store(shared != nullptr, std::memory_order_relaxed);
    outputs.plugin = std::move(shared);
}

void KavuLogger::SetStandardErrorOutput(bool enabled) {
    TheOutputs().standardError.store(enabled, std::memory_order_relaxed);
}

bool KavuLogger::HasOutput() {
    const Outputs& outputs = TheOutputs();
    return outputs.hasPlugin.load(std::memory_order_relaxed) ||
           outputs.standardError.load(std::memory_order_relaxed);
}

void KavuLogger::Write(std::string_view message) const {
    Outputs& outputs = TheOutputs();
    std::shared_ptr<const Output> plugin;
    {
        std::lock_guard lock(outputs.mutex);
        // The copy keeps the function alive if another thread replaces it meanwhile, and calling
        // it unlocked lets it log or set an output itself without deadlock.
        plugin = outputs.plugin;
    }
    std::string line = _name;
    line += message;
    if (plugin)
        (*plugin)(line);
    else if (outputs.standardError.load(std::memory_order_relaxed))
        std::cerr << line << '\n';
}

std::string KavuLogger::Format(std::string_view format, std::initializer_list<std::string_view> args) {
    if (format.find('{') == std::string_view::npos) return std::string(format);
    std::string text;
    text.reserve(format.size());
    std::size_t at = 0;
    while (at < format.size()) {
        const std::size_t open = format.find('{', at);
        // With no further brace, open is npos and the count reaches past the end, so substr takes
        // the whole rest.
        text.append(format.substr(at, open - at));
        if (open == std::string_view::npos) break;
        const auto placeholder = Placeholder(format, open);
        if (placeholder && placeholder->first < args.size()) {
            text.append(args.begin()[placeholder->first]);
            // Continues behind the placeholder, so braces inside an inserted argument are never
            // expanded. With one argument x, "a{0}b{7}" gives "axb{7}".
            at = open + placeholder->second;
        } else {
            text += '{';
            at = open + 1;
        }
    }
    return text;
}

}  // namespace Kavu
