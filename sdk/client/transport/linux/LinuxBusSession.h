#pragma once

#include <memory>

#include "engine/core/Component.h"

class BluezCentral;

// Keeps the BlueZ central on the receiver's scene object, so that its bus connection and threads end with
// the receiver: on "DeInitialized", or when the engine goes, whichever comes first.
class LinuxBusSession : public Component {
public:
    std::shared_ptr<BluezCentral> central;

protected:
    void OnDestroy() override { central.reset(); }
};
