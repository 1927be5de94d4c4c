// The demo: the example scene on a simulated headset, against a simulated watch on a virtual radio.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

#include "apps/common/PlatformChoice.h"
#include "apps/demo/DemoDriver.h"
#include "apps/demo/DemoOptions.h"
#include "apps/demo/DemoView.h"
#include "apps/demo/DemoWorld.h"
#include "engine/android/AndroidPermissions.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RealClock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"

namespace {

std::atomic<bool> g_stop{false};

void RequestStop(int) {
    g_stop = true;
}

constexpr float kRefreshSeconds = 0.1f;

// Warnings and errors of the engine log; its information lines (the tracker writes one per frame) would
// drown the events.
void PrintNewLogLines(const LogCapture& log, std::size_t& printed) {
    const auto lines = log.Lines();
    for (; printed < lines.size(); ++printed)
        if (lines[printed].type != LogType::Info) std::cout << "[engine log] " << lines[printed].text << "\n";
}

int Run(const DemoOptions& options) {
    const PlatformChoice platform = PlatformChoice::Parse(options.platform);
    platform.Apply();
    AndroidPermissions::SetAnswer("android.permission.ACCESS_FINE_LOCATION",
                                  AndroidPermissions::Answer::GrantedOnRequest);

    const Kavu::Sim::Scenario scenario = options.scenarioFile.empty()
                                             ? DemoWorld::BuiltInScenario()
                                             : Kavu::Sim::Scenario::Load(options.scenarioFile);
    std::unique_ptr<Clock> clock;
    if (options.virtualSeconds)
        clock = std::make_unique<VirtualClock>();
    else
        clock = std::make_unique<RealClock>();

    LogCapture log;  // the engine log would tear the refreshed view apart; it is printed with it instead
    std::size_t logPrinted = 0;
    DemoWorld world(*clock, scenario, platform, !options.recordFile.empty());
    {
        Engine engine(*clock);
        auto& manager = SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        manager.watchName = options.watchName;
        const auto sensors = Kavu::Examples::BuildSensorScene(engine, manager);
        const auto haptics = Kavu::Examples::BuildHapticsScene(engine, manager);
        const auto wrist = Kavu::Examples::BuildWristScene(engine, manager);
        DemoView view(manager, sensors, haptics, wrist, world);
        DemoDriver driver(manager, haptics, wrist);

        const bool live = !options.virtualSeconds && isatty(STDOUT_FILENO);
        std::cout << "Looking for \"" << options.watchName << "\" among the simulated devices...\n"
                  << std::flush;
        float nextRefresh = 0.0f;
        while (!g_stop) {
            if (options.virtualSeconds && Time::time() >= *options.virtualSeconds) break;
            driver.Drive(view.Disconnects());
            engine.Step();
            if (live) {
                if (Time::time() < nextRefresh) continue;
                nextRefresh = Time::time() + kRefreshSeconds;
                view.TakeNewEvents();
                std::cout << "\x1b[H\x1b[2J" << view.Panel() << "\n(Ctrl-C to stop)\n" << std::flush;
            } else {
                std::cout << view.TakeNewEvents();
                PrintNewLogLines(log, logPrinted);
            }
        }
        std::cout << "\nSummary after " << Time::time() << " s\n\n"
                  << view.Panel() << "\n"
                  << view.Connects() << " connections, " << view.Disconnects() << " disconnections, "
                  << view.Gestures() << " gestures, " << view.TouchEvents() << " touch events, "
                  << view.MotionEvents() << " rotary/button events, " << world.Watch().NotificationsSent()
                  << " notifications sent by the watch.\n";
    }
    PrintNewLogLines(log, logPrinted);
    if (auto* recorder = world.Recorder()) {
        recorder->Save(options.recordFile);
        std::cout << "Recorded " << recorder->Entries().size() << " messages to " << options.recordFile
                  << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const DemoOptions options = DemoOptions::Parse(argc, argv);
        if (options.help) {
            std::cout << DemoOptions::Usage();
            return 0;
        }
        std::signal(SIGINT, RequestStop);
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "kavu_demo: " << e.what() << "\n";
        return 1;
    }
}
