#pragma once

#include "engine/core/Component.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/LogLevel.h"

namespace Kavu {

// Sets the SDK's global log level from the scene, once, when it is created.
class LogUtility : public Component {
public:
    LogUtility();

    LogLevel _level = LogLevel::Trace;  // editor-set

protected:
    void Awake() override;

private:
    KavuLogger _logger;
};

}  // namespace Kavu
