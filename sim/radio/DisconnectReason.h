#pragma once

namespace Kavu::Sim {

// Why the radio reports a link as gone.
enum class DisconnectReason {
    // The central asked for it.
    Requested,
    // The peripheral ended the link.
    ByPeripheral,
    // The supervision time-out ran out after the peripheral went silent.
    LinkLoss,
    // A connection attempt that never completed gave up.
    ConnectFailed,
};

}  // namespace Kavu::Sim
