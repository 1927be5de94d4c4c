#pragma once

#include <google/protobuf/descriptor.h>

namespace Kavu::Proto {

// Holds the descriptor of watch_output.proto.
class WatchOutputReflection {
public:
    WatchOutputReflection() = delete;

    static const google::protobuf::FileDescriptor* Descriptor();
};

}  // namespace Kavu::Proto
