#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/android/jni/JniObject.h"
#include "sim/platform/MessagingCentral.h"
#include "sim/radio/Radio.h"
#include "sim/radio/TimerGroup.h"

namespace Kavu::Sim {

// The radio side of the Java plugin: what the radio reports goes to the plugin object's answer(String),
// and whether radio work may start is the plugin's isReady(); both calls cross JNI from the radio's
// threads. The plugin's native methods drive the radio through it. Thread-safe.
class JvmRadioCentral : public MessagingCentral {
public:
    JvmRadioCentral(std::shared_ptr<Radio> radio, std::shared_ptr<JniObject> plugin);
    ~JvmRadioCentral() override;

    using MessagingCentral::AnswerRetrieved;
    using MessagingCentral::GetRadio;
    using MessagingCentral::SetRssiOnly;
    using MessagingCentral::SplitServices;

    // After the stack's start-up time, hands message to the plugin's deliver(String).
    void AnswerAfterStartup(std::string message);
    void AddLogLine(std::string line);
    std::vector<std::string> LogLines() const;

private:
    bool Ready() const override;
    void Answer(std::string message) override;
    void Send(const char* method, std::string message);

    const std::shared_ptr<JniObject> _plugin;
    mutable std::mutex _mutex;
    std::vector<std::string> _logLines;
    // Last member: destroyed first, so no answer runs on a half-destroyed central.
    TimerGroup _timers;
};

}  // namespace Kavu::Sim
