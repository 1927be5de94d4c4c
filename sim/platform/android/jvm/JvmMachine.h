#pragma once

#include <span>
#include <string>
#include <vector>

class JniRuntime;

namespace Kavu::Sim {

// The process's Java virtual machine for the simulated headset: the plugin class's jar on its class path,
// and the machine behind the Java bridge. Started on first use, which a test environment or a tool's main
// makes from the main thread; it then lasts as long as the process, as a machine must.
class JvmMachine {
public:
    // The jars are put on the class path beside the plugin's by the call that starts the machine.
    static JniRuntime& Get(std::span<const std::string> moreJars = {});
    // What it starts with: a small heap and one garbage collector thread suit a plugin that keeps little.
    static std::vector<std::string> Options(std::span<const std::string> moreJars = {});
};

}  // namespace Kavu::Sim
