/*
 * Turns argv into handler calls: the adders fill a map from option name to handler, and Parse
 * walks the arguments once, looking up each option there. A handler runs as soon as its argument
 * is reached, so those before a bad argument have already run when Parse throws.
 */
#include "apps/options/CommandLine.h"

#include <stdexcept>

CommandLine& CommandLine::Flag(std::string name, std::function<void()> onSeen) {
    // The wrapper drops the string, so that flags and valued options share one handler type.
    // Adding a name again replaces its earlier entry.
    _options[std::move(name)] = {false, [onSeen = std::move(onSeen)](const std::string&) { onSeen(); }};
    return *this;
}

CommandLine& CommandLine::Value(std::string name, Setter set) {
    _options[std::move(name)] = {true, std::move(set)};
    return *this;
}

CommandLine& CommandLine::Positional(Setter set) {
    _positional = std::move(set);
    return *this;
}

void CommandLine::Parse(int argc, const char* const* argv) const {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" is positional, while "-5" is looked up as an option.
        if (!arg.starts_with("-") || arg == "-") {
            if (!_positional) throw std::invalid_argument("unexpected argument " + arg);
            _positional(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        // Without a '=' equals is npos and the whole argument is the name; "--a=b=c" splits at the
        // first one into "--a" and "b=c".
        const std::string name = arg.substr(0, equals);
        const auto found = _options.find(name);
        if (found == _options.end()) throw std::invalid_argument("unknown option " + name);
        const Option& option = found->second;
        if (!option.takesValue) {
            if (equals != std::string::npos) throw std::invalid_argument(name + " takes no value");
            option.handle({});
        } else if (equals != std::string::npos) {
            option.handle(arg.substr(equals + 1));
        } else {
            if (i + 1 >= argc) throw std::invalid_argument(name + " needs a value");
            option.handle(argv[++i]);
        }
    }
}
