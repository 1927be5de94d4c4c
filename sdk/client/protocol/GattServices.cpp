#include "sdk/client/protocol/GattServices.h"

namespace Kavu {

const std::string GattServices::ProtobufServiceUUID = "f9d60370-5325-4c64-b874-a68c7c555bad";
const std::string GattServices::ProtobufOutputUUID = "f9d60371-5325-4c64-b874-a68c7c555bad";
const std::string GattServices::ProtobufInputUUID = "f9d60372-5325-4c64-b874-a68c7c555bad";
const std::string GattServices::InteractionServiceUUID = "008e74d0-7bb3-4ac5-8baf-e5e372cced76";
// Defined after ProtobufServiceUUID in this file, so it is initialised from the finished string.
const std::vector<std::string> GattServices::RelevantServiceUuids = {ProtobufServiceUUID};

}  // namespace Kavu
