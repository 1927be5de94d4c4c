#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/KavuLogger.h"
#include "tests/client/connection/ScriptedGatt.h"
#include "tests/client/logging/LoggedLines.h"
#include "util/Base64.h"

// An engine on virtual time, the scripted backend installed, and the SDK's log lines collected at every
// level (or from the level a test gives).
class ConnectionFixture : public ::testing::Test {
protected:
    static constexpr std::string_view kService = "0000aaaa-0000-1000-8000-00805f9b34fb";
    static constexpr std::string_view kOutput = "0000bbbb-0000-1000-8000-00805f9b34fb";
    static constexpr std::string_view kInput = "0000cccc-0000-1000-8000-00805f9b34fb";

    explicit ConnectionFixture(Kavu::LogLevel level = Kavu::LogLevel::Verbose) {
        Kavu::KavuLogger::SetGlobalLevel(level);
    }

    VirtualClock clock;
    Engine engine{clock};
    LoggedLines logged;
    ScriptedGatt& gatt = ScriptedGatt::Install();

    // Creates the receiver the way the first Initialize does, without recording a call.
    static void CreateReceiver() { Gatt::InitSceneObject({}, {}); }
    static void Send(std::string_view message) { ScriptedGatt::Send(message); }

    void AdvanceMs(double millis) { clock.Advance(std::chrono::microseconds{std::llround(millis * 1000)}); }

    // Advances on another thread, so that the timers falling due race meanwhile(), which starts after a
    // busy wait of delay steps: rounds of a race with different delays meet at different points.
    void AdvanceMsRacing(double millis, int delay, const std::function<void()>& meanwhile) {
        std::atomic<bool> started{false};
        std::thread advancing([&] {
            started = true;
            AdvanceMs(millis);
        });
        while (!started) std::this_thread::yield();
        for (std::atomic<int> step{0}; step.fetch_add(1, std::memory_order_relaxed) < delay;) {
        }
        meanwhile();
        advancing.join();
    }

    // Every line logged since the test began.
    const std::vector<std::string>& Lines() {
        for (std::string& line : logged.Take()) _lines.push_back(std::move(line));
        return _lines;
    }
    std::size_t CountLogged(std::string_view line) {
        const auto& lines = Lines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    bool Logged(std::string_view line) { return CountLogged(line) > 0; }
    bool LoggedStartingWith(std::string_view prefix) {
        const auto& lines = Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.starts_with(prefix); });
    }
    // The lines that start with prefix, in order.
    std::vector<std::string> LinesStartingWith(std::string_view prefix) {
        std::vector<std::string> found;
        for (const std::string& line : Lines())
            if (line.starts_with(prefix)) found.push_back(line);
        return found;
    }

    static std::string Base64Of(std::vector<std::uint8_t> bytes) { return Kavu::Util::Base64::Encode(bytes); }
    static std::string Base64Of(std::string_view text) {
        return Kavu::Util::Base64::Encode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }

    // Messages of the platform, as the receiver takes them.
    static void Discovered(std::string_view address, std::string_view name) {
        Send("DiscoveredPeripheral~" + std::string(address) + "~" + std::string(name));
    }
    static void Advertised(std::string_view address, std::string_view name,
                           std::vector<std::uint8_t> advertisement) {
        Send("DiscoveredPeripheral~" + std::string(address) + "~" + std::string(name) + "~-60~" +
             Base64Of(std::move(advertisement)));
    }
    // A peripheral that comes up with the given characteristics of kService, and answers the MTU request.
    static void Peripheral(std::string_view address, std::vector<std::string_view> characteristics) {
        const std::string a(address);
        Send("ConnectedPeripheral~" + a);
        Send("DiscoveredService~" + a + "~" + std::string(kService));
        for (const std::string_view characteristic : characteristics)
            Send("DiscoveredCharacteristic~" + a + "~" + std::string(kService) + "~" +
                 std::string(characteristic));
        Send("MtuChanged~" + a + "~512");
    }
    static void Notify(std::string_view address, std::string_view characteristic,
                       std::vector<std::uint8_t> data) {
        Send("DidUpdateValueForCharacteristic~" + std::string(address) + "~" + std::string(characteristic) +
             "~" + Base64Of(std::move(data)));
    }
    static void DisconnectedReport(std::string_view address) {
        Send("DisconnectedPeripheral~" + std::string(address));
    }

private:
    std::vector<std::string> _lines;
};

// One row of a log-level table: the line (or its start) and the level it is logged at.
struct LoggedAt {
    std::string_view line;
    Kavu::LogLevel level;
};

// Runs a scenario with the loggers at one level: each row's line must appear exactly when its level is
// at or above that one.
class LogLevelFixture : public ConnectionFixture, public ::testing::WithParamInterface<Kavu::LogLevel> {
protected:
    LogLevelFixture() : ConnectionFixture(GetParam()) {}

    void ExpectLevels(std::initializer_list<LoggedAt> rows) {
        for (const LoggedAt& row : rows)
            EXPECT_EQ(LoggedStartingWith(row.line), row.level >= GetParam()) << row.line;
    }
};

namespace Kavu {
// Found by argument-dependent lookup, so the level prints by name rather than as raw bytes.
inline void PrintTo(LogLevel level, std::ostream* os) {
    *os << ToString(level);
}
}  // namespace Kavu

inline std::string LevelName(const ::testing::TestParamInfo<Kavu::LogLevel>& info) {
    return Kavu::ToString(info.param);
}

// Every level a logger can be set to, lowest first.
inline const std::vector<Kavu::LogLevel> kLogLevels{
    Kavu::LogLevel::Verbose, Kavu::LogLevel::Trace, Kavu::LogLevel::Debug, Kavu::LogLevel::Info,
    Kavu::LogLevel::Warning, Kavu::LogLevel::Error, Kavu::LogLevel::Off};
