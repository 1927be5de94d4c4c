#pragma once

#include <string_view>

namespace Kavu::Sim {

// Where the platform side sends its text messages (send-message-by-name).
struct ReceiverTarget {
    static constexpr std::string_view Object = "BluetoothLEReceiver";
    static constexpr std::string_view Method = "OnBluetoothMessage";
};

}  // namespace Kavu::Sim
