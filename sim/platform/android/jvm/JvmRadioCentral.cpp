/*
 * Passes messages from the radio side to a Java plugin object through Send, which calls a method
 * taking one string. Answers go at once and start-up messages after a delay on the timer group,
 * while log lines are collected under a mutex.
 */
#include "sim/platform/android/jvm/JvmRadioCentral.h"

#include <utility>
#include <variant>

namespace Kavu::Sim {

JvmRadioCentral::JvmRadioCentral(std::shared_ptr<Radio> radio, std::shared_ptr<JniObject> plugin)
    : MessagingCentral(std::move(radio)), _plugin(std::move(plugin)), _timers(GetRadio()->GetClock()) {}

JvmRadioCentral::~JvmRadioCentral() = default;

void JvmRadioCentral::AnswerAfterStartup(std::string message) {
    _timers.After(GetRadio()->Latency().stackStartup,
                  [this, message = std::move(message)]() mutable { Send("deliver", std::move(message)); });
}

void JvmRadioCentral::AddLogLine(std::string line) {
    std::lock_guard lock(_mutex);
    _logLines.push_back(std::move(line));
}

std::vector<std::string> JvmRadioCentral::LogLines() const {
    std::lock_guard lock(_mutex);
    // A copy made under the lock, so the caller can walk it while lines are still being added.
    return _logLines;
}

bool JvmRadioCentral::Ready() const {
    const JavaValue ready = _plugin->Call("isReady", {});
    // A result that holds no boolean counts as not ready.
    return std::holds_alternative<bool>(ready) && std::get<bool>(ready);
}

void JvmRadioCentral::Answer(std::string message) {
    Send("answer", std::move(message));
}

void JvmRadioCentral::Send(const char* method, std::string message) {
    const JavaValue argument = std::move(message);
    _plugin->Call(method, std::span(&argument, 1));
}

}  // namespace Kavu::Sim
