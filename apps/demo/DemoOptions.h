#pragma once

#include <optional>
#include <string>

// What the demo's command line asks for.
struct DemoOptions {
    enum class Scene { Launcher, Sensors };
    Scene scene = Scene::Launcher;
    std::string scriptFile;  // empty: the launcher's built-in tour
    std::string watchName = "Kavu Watch";
    std::string scenarioFile;  // empty: the built-in demo scenario of the sensor scene
    std::string recordFile;    // empty: no recording
    std::string platform = "android";
    // Set: run this many seconds in virtual time and print a summary; unset: real time until Ctrl-C.
    std::optional<double> virtualSeconds;
    // Set: the person walks out of the watch's range this often, from this many seconds on.
    std::optional<double> linkLossEverySeconds;
    // Set (with virtualSeconds): write the headset's view at snapshotAt (default: the end) to this PNG.
    std::string snapshotFile;
    std::optional<double> snapshotAt;
    // The picture's size, and the window's as it opens.
    int snapshotWidth = 1280;
    int snapshotHeight = 720;
    // Show the headset's view live in a window (real time only).
    bool window = false;
    // Set: the engine's random numbers (where the bubbles come up, how big) start from this seed. Unset:
    // kVirtualSeed in virtual runs, so their pictures repeat; from the system in real time.
    std::optional<int> seed;
    static constexpr int kVirtualSeed = 1;
    bool help = false;
    bool version = false;
    // Print the names a user script's aim and slide take, and end.
    bool listWidgets = false;

    // Throws std::invalid_argument with a message for the user on a bad command line.
    static DemoOptions Parse(int argc, const char* const* argv);
    // The seed the run starts the random numbers from; none: the system's.
    std::optional<int> RandomSeed() const {
        return seed ? seed : virtualSeconds ? std::optional(kVirtualSeed) : std::nullopt;
    }
    static const char* Usage();
};
