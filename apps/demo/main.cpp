// The demo: the example scene on a simulated headset, against a simulated watch on a virtual radio.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

#include "apps/demo/DemoOptions.h"
#include "apps/demo/DemoSession.h"
#include "apps/demo/DemoWorld.h"
#include "apps/demo/RunCost.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RealClock.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"

namespace {

std::atomic<bool> g_stop{false};

void RequestStop(int) {
    g_stop = true;
}

constexpr float kRefreshSeconds = 0.1f;

void PrintNewLogLines(LogCapture& log) {
    for (const LogCapture::Line& line : log.TakeLines()) std::cout << "[engine log] " << line.text << "\n";
}

int Run(const DemoOptions& options) {
    const Kavu::Sim::Scenario scenario = options.scenarioFile.empty()
                                             ? DemoWorld::BuiltInScenario()
                                             : Kavu::Sim::Scenario::Load(options.scenarioFile);
    std::unique_ptr<Clock> clock;
    if (options.virtualSeconds)
        clock = std::make_unique<VirtualClock>();
    else
        clock = std::make_unique<RealClock>();

    // The engine log would tear the refreshed view apart; it is printed with it instead. Its information
    // lines (the tracker writes one per frame) would drown the events.
    LogCapture log(LogType::Warning);
    DemoWorld world(*clock, scenario, PlatformChoice::Parse(options.platform), options.recordFile);
    {
        Engine engine(*clock);
        DemoSession session(engine, world, options.watchName, options.linkLossEverySeconds);
        DemoView& view = session.View();

        const bool live = !options.virtualSeconds && isatty(STDOUT_FILENO);
        std::cout << "Looking for \"" << options.watchName << "\" among the simulated devices...\n"
                  << std::flush;
        float nextRefresh = 0.0f;
        const RunCost cost;
        while (!g_stop) {
            if (options.virtualSeconds && Time::time() >= *options.virtualSeconds) break;
            session.Step();
            if (live) {
                if (Time::time() < nextRefresh) continue;
                nextRefresh = Time::time() + kRefreshSeconds;
                view.TakeNewEvents();
                std::cout << "\x1b[H\x1b[2J" << view.Panel() << "\n(Ctrl-C to stop)\n" << std::flush;
            } else {
                std::cout << view.TakeNewEvents();
                PrintNewLogLines(log);
                // In real time a pipe sees the events as they come.
                if (!options.virtualSeconds) std::cout.flush();
            }
        }
        std::cout << "\nSummary after " << Time::time() << " s\n\n"
                  << view.Panel() << "\n"
                  << view.Summary(world.Watch().NotificationsSent());
        if (options.virtualSeconds) std::cout << cost.Report(Time::time(), world.Watch().NotificationsSent());
    }
    PrintNewLogLines(log);
    if (auto* recorder = world.Recorder()) {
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
