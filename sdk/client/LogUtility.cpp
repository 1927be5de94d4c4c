/*
 * Sets the global level before logging, so its own message obeys that level.
 */
#include "sdk/client/LogUtility.h"

namespace Kavu {

LogUtility::LogUtility() : _logger("LogUtility", this) {}

void LogUtility::Awake() {
    KavuLogger::SetGlobalLevel(_level);
    _logger.Info("Logging level set to {0}", _level);
}

}  // namespace Kavu
