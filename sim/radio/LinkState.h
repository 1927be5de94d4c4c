#pragma once

namespace Kavu::Sim {

// Where the link to one address stands, as the radio sees it.
enum class LinkState {
    Idle,
    Connecting,
    Connected,
    // Either side asked to end it; the report is on its way.
    Disconnecting,
    // The peripheral went silent; the central has not noticed yet.
    Lost,
};

}  // namespace Kavu::Sim
