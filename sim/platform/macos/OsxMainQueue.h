#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Kavu::Sim {

class OsxCentral;

// The simulated Mac's main dispatch queue, as the library uses it: answers found on radio threads are
// posted here and handed to the message callback on the engine's main thread, in posting order. Lives on
// a persistent scene object of its own.
class OsxMainQueue : public Component {
public:
    static constexpr std::string_view kObjectName = "BluetoothLEOSX Main Queue";

    // Creates the queue's object unless it exists, delivering to central's callback. Main thread.
    static void Ensure(std::weak_ptr<const OsxCentral> central);
    // From any thread; dropped when no engine runs.
    static void Post(std::string message);

protected:
    bool OnMessage(std::string_view method, std::optional<std::string_view> argument) override;

private:
    std::weak_ptr<const OsxCentral> _central;
};

}  // namespace Kavu::Sim
