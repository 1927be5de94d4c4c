// kavu_replay: plays a recorded session of backend text messages through the receiver and prints what
// reaches each callback.

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "apps/options/CommandLine.h"
#include "apps/platform/PlatformChoice.h"
#include "apps/replay/SessionPlayer.h"
#include "engine/core/EngineLog.h"
#include "engine/core/RealClock.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/KavuLogger.h"
#include "sim/scenario/SessionLog.h"

namespace {

// Turns the command line into Options, loads the whole session, then lets a SessionPlayer run it
// on a real or virtual clock. Everything that can be refused is checked before the first line of
// replay output: bad arguments end with status 2, a missing or unreadable session with status 1,
// both explained on standard error. The log and engine sinks are process-wide and are set before
// the player builds its engine.
constexpr std::string_view kUsage =
    "Usage: kavu_replay [--real-time] [--level LEVEL] [--platform NAME] SESSION_FILE   (options also as "
    "--name=value)\n"
    "\n"
    "Plays a file of backend text messages, one per line as \"<milliseconds> <message>\", through the\n"
    "BLE message receiver on an engine and prints every callback the messages reach.\n"
    "\n"
    "  --real-time    wait out the time stamps on the wall clock (default: virtual time, as fast as "
    "possible)\n"
    "  --level LEVEL  the SDK's log level: Verbose, Trace, Debug (default), Info, Warning, Error or Off\n"
    "  --platform NAME  the platform played, whose backend the receiver works with: android (default),\n"
    "                 windows-editor, macos-editor or uwp\n"
    "  -h, --help     show this help\n"
    "\n"
    "Example: kavu_replay data/sample-session.txt\n";

struct Options {
    bool realTime = false;
    Kavu::LogLevel level = Kavu::LogLevel::Debug;  // shows "Log" messages
    std::string path;
};

// Tries each level from Verbose to Off and compares its ToString name, so the spelling must match
// exactly, case included. The loop relies on the enumerators between those two being consecutive
// integers. An unknown name gives nullopt.
std::optional<Kavu::LogLevel> ParseLevel(std::string_view name) {
    for (int value = static_cast<int>(Kavu::LogLevel::Verbose);
         value <= static_cast<int>(Kavu::LogLevel::Off); ++value) {
        const auto level = static_cast<Kavu::LogLevel>(value);
        if (Kavu::ToString(level) == name) return level;
    }
    return std::nullopt;
}

// Returns the status instead of exiting, so that main can write "return Fail(...)".
int Fail(std::string_view message) {
    std::cerr << "kavu_replay: " << message << "\n"
              << "Try 'kavu_replay --help'.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    try {
        // The handlers write into options and help by reference. The platform is applied right
        // here rather than stored, and so before any engine exists.
        CommandLine()
            .Flag("--help", [&] { help = true; })
            .Flag("-h", [&] { help = true; })
            .Flag("--real-time", [&] { options.realTime = true; })
            .Value("--level",
                   [&](const std::string& name) {
                       const std::optional<Kavu::LogLevel> level = ParseLevel(name);
                       // Caught below with the other argument errors, so its text reaches the user
                       // through Fail.
                       if (!level) throw std::invalid_argument("unknown log level '" + name + "'");
                       options.level = *level;
                   })
            .Value("--platform", [&](const std::string& name) { PlatformChoice::Parse(name).Apply(); })
            .Positional([&](const std::string& path) {
                // An empty path doubles as "none given yet", which is also what the check after
                // parsing tests.
                if (!options.path.empty()) throw std::invalid_argument("only one session file can be played");
                options.path = path;
            })
            .Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        return Fail(e.what());
    }
    // Comes before the path check, so that --help alone succeeds without a session file. An
    // argument error still wins over it.
    if (help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.path.empty()) return Fail("no session file given");
    if (!std::filesystem::is_regular_file(options.path)) {
        std::cerr << "kavu_replay: session file '" << options.path << "' does not exist or is not a file\n";
        return 1;
    }
    // Declared outside the try block because the replay below uses it.
    std::vector<Kavu::Sim::SessionEntry> session;
    try {
        session = Kavu::Sim::SessionLog::Load(options.path);
    } catch (const std::exception& e) {
        std::cerr << "kavu_replay: " << options.path << ": " << e.what() << "\n";
        return 1;
    }

    // Log lines and engine lines go to standard output too, in order with the callbacks they belong to.
    Kavu::KavuLogger::SetPluginOutput(
        [](std::string_view line) { std::cout << "           log " << line << "\n"; });
    Kavu::KavuLogger::SetGlobalLevel(options.level);
    EngineLog::SetSink(
        [](LogType, std::string_view line) { std::cout << "           engine " << line << "\n"; });

    // Both branches are spelled as unique_ptr<Clock> because the conditional operator needs one
    // common type. The clock is declared before the player, so it is destroyed after the player
    // that refers to it.
    const std::unique_ptr<Clock> clock =
        options.realTime ? std::unique_ptr<Clock>(new RealClock) : std::unique_ptr<Clock>(new VirtualClock);
    std::cout << "Replaying " << session.size() << " messages from " << options.path << " ("
              << (options.realTime ? "real" : "virtual") << " time)\n";
    SessionPlayer player(*clock, std::cout);
    const int sent = player.Play(session);
    // Read after Play, on the clock the player ran on; a reading of 1,250 ms prints as "1.250 s".
    const double seconds = std::chrono::duration<double>(clock->Now()).count();
    std::cout << "Replayed " << sent << " messages over " << std::fixed << std::setprecision(3) << seconds
              << " s; " << player.CallbackCalls() << " callback calls\n";
    // A finished replay succeeds whatever the counts are, even with no callback reached.
    return 0;
}
