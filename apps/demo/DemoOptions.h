#pragma once

#include <optional>
#include <string>

// What the demo's command line asks for.
struct DemoOptions {
    std::string watchName = "Kavu Watch";
    std::string scenarioFile;  // empty: the built-in demo scenario
    std::string recordFile;    // empty: no recording
    std::string platform = "android";
    // Set: run this many seconds in virtual time and print a summary; unset: real time until Ctrl-C.
    std::optional<double> virtualSeconds;
    bool help = false;

    // Throws std::invalid_argument with a message for the user on a bad command line.
    static DemoOptions Parse(int argc, char** argv);
    static const char* Usage();
};
