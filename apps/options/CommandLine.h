#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// A tool's command line: named options, each a flag or one that takes a value (as "--name value" or
// "--name=value"), and positional arguments. A tool adds its options once; adding one is one line.
class CommandLine {
public:
    using Setter = std::function<void(const std::string& value)>;

    // Each name may be given more than once (an alias such as "-h").
    CommandLine& Flag(std::string name, std::function<void()> onSeen);
    CommandLine& Value(std::string name, Setter set);
    // Without a positional handler, a positional argument is an error.
    CommandLine& Positional(Setter set);

    // Calls the handlers in the order of the arguments. Throws std::invalid_argument with a message for
    // the user on an unknown option, a missing value or a value given to a flag; what a handler throws
    // passes through.
    void Parse(int argc, const char* const* argv) const;

private:
    struct Option {
        bool takesValue;
        Setter handle;
    };

    std::map<std::string, Option, std::less<>> _options;
    Setter _positional;
};
