#pragma once

#include <google/protobuf/descriptor.h>

namespace Kavu::Proto {

// Holds the descriptor of watch_input.proto.
class WatchInputReflection {
public:
    WatchInputReflection() = delete;

    static const google::protobuf::FileDescriptor* Descriptor();
};

}  // namespace Kavu::Proto
