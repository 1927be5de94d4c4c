#pragma once

#include <string>
#include <vector>

namespace Kavu {

// The watch's GATT identifiers: it advertises InteractionServiceUUID and serves the protocol on
// ProtobufServiceUUID. UUIDs are lower case, 8-4-4-4-12.
class GattServices {
public:
    GattServices() = delete;

    static const std::string ProtobufServiceUUID;
    static const std::string ProtobufOutputUUID;
    static const std::string ProtobufInputUUID;
    static const std::string InteractionServiceUUID;
    static const std::vector<std::string> RelevantServiceUuids;
};

}  // namespace Kavu
