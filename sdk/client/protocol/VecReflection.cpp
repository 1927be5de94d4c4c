#include "sdk/client/protocol/VecReflection.h"

#include "vec.pb.h"

namespace Kavu::Proto {

// Reached through a generated class so that the file's descriptor is linked in and built.
const google::protobuf::FileDescriptor* VecReflection::Descriptor() {
    return Vec2::descriptor()->file();
}

}  // namespace Kavu::Proto
