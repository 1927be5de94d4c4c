#include "sdk/client/protocol/WatchOutputReflection.h"

#include "watch_output.pb.h"

namespace Kavu::Proto {

// Reached through a generated class so that the file's descriptor is linked in and built.
const google::protobuf::FileDescriptor* WatchOutputReflection::Descriptor() {
    return Update::descriptor()->file();
}

}  // namespace Kavu::Proto
