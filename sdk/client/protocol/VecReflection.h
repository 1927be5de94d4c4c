#pragma once

#include <google/protobuf/descriptor.h>

namespace Kavu::Proto {

// Holds the descriptor of vec.proto.
class VecReflection {
public:
    VecReflection() = delete;

    static const google::protobuf::FileDescriptor* Descriptor();
};

}  // namespace Kavu::Proto
