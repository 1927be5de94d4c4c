// The demo: the launcher (or the example scene) on a simulated headset, against a simulated watch on a
// virtual radio.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/demo/DemoOptions.h"
#include "apps/demo/DemoSession.h"
#include "apps/demo/DemoSnapshot.h"
#include "apps/demo/DemoWorld.h"
#include "apps/demo/LauncherSession.h"
#include "apps/demo/RunCost.h"
#include "apps/demo/TerminalKeys.h"
#include "apps/demo/UserScript.h"
#include "apps/demo/UserWatchSource.h"
#include "apps/demo/VirtualTimeOfDay.h"
#include "apps/demo/WindowHelp.h"
#include "apps/demo/WindowUser.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RealClock.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "engine/math/Random.h"
#include "engine/render/window/WindowView.h"

namespace {

// Set by the signal handler and polled by Loop between frames, so Ctrl-C lets the current frame
// finish and the summary still gets printed.
std::atomic<bool> g_stop{false};

void RequestStop(int) {
    g_stop = true;
}

// In engine time, and used only for the live panel; the other modes print after every frame.
constexpr float kRefreshSeconds = 0.1f;

// Loop skips this in live mode, where lines would break up the panel; Run's call at the end prints
// those still waiting.
void PrintNewLogLines(LogCapture& log) {
    for (const LogCapture::Line& line : log.TakeLines()) std::cout << "[engine log] " << line.text << "\n";
}

// Frames until the virtual time is up, Ctrl-C or the window is closed: live on a terminal with no window,
// the panel refreshed in place; otherwise the events as they come. Before each frame, react() may act on
// the terminal's keys and the window's input, and the snapshot asked for is taken when its time has come.
// A window shows every frame. Returns the CPU time the snapshot took.
template <class Step, class Events, class Panel, class React>
double Loop(const DemoOptions& options, LogCapture& log, WindowView* window, Step step, Events events,
            Panel panel, React react) {
    // Escape codes would only litter a pipe or file, hence the check of standard output.
    const bool live = !options.virtualSeconds && !window && isatty(STDOUT_FILENO);
    float nextRefresh = 0.0f;
    std::unique_ptr<DemoSnapshot> snapshot;
    // With no time given for it, the snapshot falls due at the end of the virtual run.
    if (!options.snapshotFile.empty())
        snapshot = std::make_unique<DemoSnapshot>(options.snapshotFile,
                                                  options.snapshotAt.value_or(*options.virtualSeconds),
                                                  options.snapshotWidth, options.snapshotHeight);
    while (!g_stop) {
        // Comes before the check for the end of the run, so that a snapshot due exactly then is
        // still taken: with 10 virtual seconds, the pass that finds the time at 10 takes the
        // picture first and then leaves the loop.
        if (snapshot && snapshot->TakeWhenDue())
            std::cout << "Snapshot at " << Time::time() << " s written to " << snapshot->File() << "\n";
        if (options.virtualSeconds && Time::time() >= *options.virtualSeconds) break;
        if (window && !window->Poll()) break;
        // Input is handled before the step, so it acts on the frame about to run.
        react();
        step();
        if (window) window->Draw();
        if (live) {
            // Skips only the output; the frame itself has already been stepped.
            if (Time::time() < nextRefresh) continue;
            nextRefresh = Time::time() + kRefreshSeconds;
            // The returned text is dropped, since a live terminal shows the panel alone.
            events();
            // The escape codes move the cursor to the top left and clear the screen, so each panel
            // overwrites the last.
            std::cout << "\x1b[H\x1b[2J" << panel() << "\n(Ctrl-C to stop)\n" << std::flush;
        } else {
            std::cout << events();
            PrintNewLogLines(log);
            // In real time a pipe sees the events as they come.
            if (!options.virtualSeconds) std::cout.flush();
        }
    }
    return snapshot ? snapshot->CpuSeconds() : 0.0;
}

void RunSensors(const DemoOptions& options, Clock& clock, LogCapture& log, DemoWorld& world,
                WindowView* window) {
    Engine engine(clock);
    DemoSession session(engine, world, options.watchName, options.linkLossEverySeconds);
    DemoView& view = session.View();
    std::cout << "Looking for \"" << options.watchName << "\" among the simulated devices...\n" << std::flush;
    const RunCost cost;
    WindowHelp help;
    const double drawing = Loop(
        options, log, window, [&] { session.Step(); }, [&] { return view.TakeNewEvents(); },
        [&] { return view.Panel(); },
        [&] {
            if (!window) return;
            // The remaining inputs are dropped: in the example scene only the help key does
            // anything here.
            help.Take(window->Inputs());
            window->SetOverlay(help.SensorLines());
        });
    std::cout << "\nSummary after " << Time::time() << " s\n\n"
              << view.Panel() << "\n"
              << view.Summary(world.Watch().NotificationsSent());
    if (options.virtualSeconds)
        std::cout << cost.Report(Time::time(), world.Watch().NotificationsSent(), drawing);
}

void RunLauncher(const DemoOptions& options, Clock& clock, LogCapture& log, DemoWorld& world,
                 UserWatchSource& wrist, WindowView* window) {
    // Loaded before the engine and session exist, so a bad script ends the run through main's
    // handler with nothing started.
    UserScript script =
        options.scriptFile.empty() ? UserScript::BuiltInTour() : UserScript::Load(options.scriptFile);
    Engine engine(clock);
    LauncherSession session(engine, world.Watch(), wrist, options.watchName, std::move(script),
                            options.linkLossEverySeconds);
    LauncherView& view = session.View();
    std::cout << "The launcher, looking for \"" << options.watchName << "\" among the simulated devices...\n";
    if (window)
        std::cout
            << "In the window the mouse is your gaze: point at a widget, click or press Space to tap. u and "
               "d turn the palm up and down (palm up and tap: unlock), Tab and Backspace aim the watch, "
               "h hides the help over the view, Escape closes.\n";
    std::cout << std::flush;
    // A virtual run leaves the terminal alone, so typed keys cannot change its course. Otherwise
    // the terminal's settings come back when this pointer goes out of scope, also when an
    // exception passes through.
    const std::unique_ptr<TerminalKeys> keys =
        options.virtualSeconds ? nullptr : std::make_unique<TerminalKeys>();
    WindowUser person(session.Scene(), session.User());
    WindowHelp help;
    const RunCost cost;
    const double drawing = Loop(
        options, log, window, [&] { session.Step(); }, [&] { return view.TakeNewEvents(); },
        [&] { return view.Panel(); },
        [&] {
            // Drains every key typed since the last frame; Next returns nothing once none is left,
            // which ends the loop.
            if (keys)
                while (const auto key = keys->Next()) session.User().TakeKey(*key);
            if (!window) return;
            // The help filters first, because WindowUser takes over from the script on any input
            // it receives. Pressing h therefore toggles the overlay without ending the script.
            person.Take(help.Take(window->Inputs()), window->Aspect());
            window->SetOverlay(help.LauncherLines());
        });
    // A takeover is reported ahead of a finished script, and a run stopped before either, by
    // Ctrl-C for example, gets no closing sentence.
    std::cout << "\nSummary after " << Time::time() << " s\n\n"
              << view.Panel() << "\n"
              << view.Summary()
              << (session.User().TakenOver()  ? "A person took over from the script.\n"
                  : session.User().Finished() ? "The script ran to its end.\n"
                                              : "");
    if (options.virtualSeconds)
        std::cout << cost.Report(Time::time(), world.Watch().NotificationsSent(), drawing);
}

// The window shares its size options with the snapshot. A failure is rethrown as the same type
// with advice added, and main prints it and returns 1.
std::unique_ptr<WindowView> OpenWindow(const DemoOptions& options) {
    try {
        return std::make_unique<WindowView>(options.scene == DemoOptions::Scene::Launcher
                                                ? "Kavu demo: the launcher (the mouse aims, a click taps)"
                                                : "Kavu demo: the example scene",
                                            options.snapshotWidth, options.snapshotHeight);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(
            std::string(e.what()) +
            "\n--window needs a display: run it in a desktop session (or under xvfb-run); "
            "--virtual S --snapshot FILE.png draws a picture with none");
    }
}

int Run(const DemoOptions& options) {
    // Declared first and so destroyed last: the world and the engine run on this clock and must go
    // before it.
    std::unique_ptr<Clock> clock;
    if (options.virtualSeconds)
        // Nothing in the simulated world needs a second thread, and a switch per frame would cost more
        // than the frame.
        clock = std::make_unique<VirtualClock>(VirtualClock::HandlerThread::Advancing);
    else
        clock = std::make_unique<RealClock>();

    // Seeded before the world is built, so random numbers drawn during its construction follow the
    // seed too.
    if (const auto seed = options.RandomSeed()) Random::InitState(*seed);
    // A virtual run shows the same clock each time.
    const std::unique_ptr<VirtualTimeOfDay> timeOfDay =
        options.virtualSeconds ? std::make_unique<VirtualTimeOfDay>() : nullptr;

    // The engine log would tear the refreshed view apart; it is printed with it instead. Its information
    // lines (the tracker writes one per frame) would drown the events.
    LogCapture log(LogType::Warning);
    const PlatformChoice platform = PlatformChoice::Parse(options.platform);
    // Ends the run before a window is opened or a world is built.
    if (const auto missing = platform.Unavailable()) {
        std::cerr << *missing << "\n";
        return 1;
    }
    // Shared because the world's watch reads from it while RunLauncher passes it to the session
    // that moves the wrist. The example scene leaves it unused and plays a scenario instead.
    const auto wrist = std::make_shared<UserWatchSource>();
    // Opened first, so that a run with no display ends before it starts.
    const std::unique_ptr<WindowView> window = options.window ? OpenWindow(options) : nullptr;
    std::unique_ptr<DemoWorld> world;
    if (options.scene == DemoOptions::Scene::Launcher) {
        world = std::make_unique<DemoWorld>(*clock, wrist, platform, options.recordFile);
        RunLauncher(options, *clock, log, *world, *wrist, window.get());
    } else {
        world = std::make_unique<DemoWorld>(*clock,
                                            options.scenarioFile.empty()
                                                ? DemoWorld::BuiltInScenario()
                                                : Kavu::Sim::Scenario::Load(options.scenarioFile),
                                            platform, options.recordFile);
        RunSensors(options, *clock, log, *world, window.get());
    }
    // The session and engine are gone by now, so this also catches warnings logged while they shut
    // down.
    PrintNewLogLines(log);
    if (auto* recorder = world->Recorder()) {
        // Checked before the count is printed, so a failed recording ends in an error and exit
        // status 1 instead of a success message.
        if (const auto error = recorder->WriteError()) throw std::runtime_error(*error);
        std::cout << "Recorded " << recorder->Count() << " messages to " << options.recordFile << "\n";
    }
    // Output errors such as a full disk may surface only when the buffer is written; flushing here
    // turns them into a failed exit status.
    if (!std::cout.flush()) throw std::runtime_error("cannot write the standard output");
    return 0;
}

}  // namespace

// Exit status 2 means the command line was wrong, 1 that the run failed, and 0 that it succeeded
// or only printed information.
int main(int argc, char** argv) {
    DemoOptions options;
    try {
        options = DemoOptions::Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "kavu_demo: " << e.what() << "\nkavu_demo --help lists the options.\n";
        return 2;
    }
    if (options.help) {
        std::cout << DemoOptions::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "kavu_demo " << KAVU_VERSION << "\n";
        return 0;
    }
    try {
        if (options.listWidgets) {
            for (const std::string& name : LauncherSession::WidgetNames()) std::cout << name << "\n";
            return 0;
        }
        // Installed just before the run, whose loop polls the flag; until then Ctrl-C keeps its
        // default effect and ends the process.
        std::signal(SIGINT, RequestStop);
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "kavu_demo: " << e.what() << "\n";
        return 1;
    }
}
