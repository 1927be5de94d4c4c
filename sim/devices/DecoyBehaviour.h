#pragma once

namespace Kavu::Sim {

// The ways a device that advertises the interaction service can fail to be a watch.
enum class DecoyBehaviour {
    // Serves a heart-rate service instead of the protocol service.
    NoProtocol,
    // Never completes a connection.
    NeverAnswers,
    // Serves the protocol service but notifies bytes that are not an Update.
    NotUpdates,
    // Serves the protocol service and sends only Updates that carry the DISCONNECT signal.
    Declines,
};

}  // namespace Kavu::Sim
