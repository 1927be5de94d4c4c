/*
 * Turns a log level into its name for log lines; a value outside the enumeration falls past the
 * switch and comes out as its number, so 7 gives "7".
 */
#include "sdk/client/LogLevel.h"

namespace Kavu {

std::string ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose:
            return "Verbose";
        case LogLevel::Trace:
            return "Trace";
        case LogLevel::Debug:
            return "Debug";
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Off:
            return "Off";
    }
    return std::to_string(static_cast<std::int32_t>(level));
}

}  // namespace Kavu
