#include "sdk/client/transport/ValueRoute.h"

#include "util/AsciiCase.h"

ValueRoute::Callbacks ValueRoute::LookUp(
    VersionedMutex& lock, const CallbacksByAddress<std::string_view, Bytes>& plain,
    const CallbacksByAddress<std::string_view, std::string_view, Bytes>& addressed, std::string_view address,
    std::string_view characteristic) {
    _address.assign(address);
    _characteristic.assign(characteristic);
    _key.assign(characteristic);
    Kavu::Util::LowerAsciiInPlace(_key);
    const VersionedMutex::ReadLock reading(lock);
    // Read under the lock, so it counts every write released before these lookups.
    _version = lock.Version();
    Callbacks found{FindCallback(plain, address, _key), FindCallback(addressed, address, _key)};
    _plain = found.plain;
    _addressed = found.addressed;
    _hasPlain = static_cast<bool>(found.plain);
    _hasAddressed = static_cast<bool>(found.addressed);
    return found;
}
