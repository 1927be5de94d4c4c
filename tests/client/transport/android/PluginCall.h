#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/android/JavaValue.h"

// One call that reached the plugin: the method, its typed arguments, and whether the calling thread was
// attached to the Java virtual machine.
struct PluginCall {
    std::string method;
    std::vector<JavaValue> arguments;
    bool attached = true;

    // The same call, whichever thread made it.
    bool operator==(const PluginCall& other) const {
        return method == other.method && arguments == other.arguments;
    }
};

inline std::ostream& operator<<(std::ostream& os, const JavaValue& value) {
    struct Printer {
        std::ostream& os;
        void operator()(std::monostate) const { os << "null"; }
        void operator()(const std::string& text) const { os << "String \"" << text << '"'; }
        void operator()(bool flag) const { os << "boolean " << (flag ? "true" : "false"); }
        void operator()(int number) const { os << "int " << number; }
        void operator()(const std::vector<std::uint8_t>& bytes) const {
            os << "byte[" << bytes.size() << "]{";
            for (std::size_t i = 0; i < bytes.size(); ++i) os << (i ? "," : "") << int(bytes[i]);
            os << '}';
        }
        void operator()(const std::shared_ptr<JavaObject>& object) const { os << "object " << object.get(); }
    };
    std::visit(Printer{os}, value);
    return os;
}

inline void PrintTo(const PluginCall& call, std::ostream* os) {
    *os << call.method << '(';
    for (std::size_t i = 0; i < call.arguments.size(); ++i) *os << (i ? ", " : "") << call.arguments[i];
    *os << ')';
}
