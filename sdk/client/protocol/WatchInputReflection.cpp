#include "sdk/client/protocol/WatchInputReflection.h"

#include "watch_input.pb.h"

namespace Kavu::Proto {

// Reached through a generated class so that the file's descriptor is linked in and built.
const google::protobuf::FileDescriptor* WatchInputReflection::Descriptor() {
    return HapticEvent::descriptor()->file();
}

}  // namespace Kavu::Proto
