#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/client/KavuLogger.h"

// Stands in for the Android plugin's log call while it lives and collects the lines it is given. The
// lines are shared with the output, which a logging thread may still be running when this goes.
class LoggedLines {
public:
    LoggedLines() {
        Kavu::KavuLogger::SetPluginOutput([state = _state](std::string_view line) {
            std::lock_guard lock(state->mutex);
            state->lines.emplace_back(line);
        });
    }
    ~LoggedLines() { Kavu::KavuLogger::SetPluginOutput(nullptr); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    std::vector<std::string> Take() {
        std::lock_guard lock(_state->mutex);
        return std::exchange(_state->lines, {});
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};
