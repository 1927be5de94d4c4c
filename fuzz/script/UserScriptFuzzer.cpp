#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "apps/demo/UserScript.h"
#include "fuzz/FuzzCheck.h"

// A user script is read or refused with std::invalid_argument; what is read is in time order, and its
// actions written back as the script writes them read back as the same actions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const UserScript script = UserScript::Parse(text, "fuzzed");
        std::string again;
        float last = 0.0f;
        for (const UserScript::Action& action : script.Actions()) {
            Check(action.at >= last && action.line > 0);
            last = action.at;
            again += "0 " + UserScript::Describe(action) + "\n";
        }
        const UserScript reread = UserScript::Parse(again, "rewritten");
        Check(reread.Actions().size() == script.Actions().size());
        for (std::size_t i = 0; i < reread.Actions().size(); ++i) {
            Check(reread.Actions()[i].kind == script.Actions()[i].kind);
            Check(reread.Actions()[i].target == script.Actions()[i].target);
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
