#include "sdk/client/transport/ValueRoute.h"

#include "util/AsciiCase.h"

const ValueRoute::Callbacks& ValueRoute::LookUp(
    VersionedMutex& lock, const CallbacksByAddress<std::string_view, Bytes>& plain,
    const CallbacksByAddress<std::string_view, std::string_view, Bytes>& addressed, std::string_view address,
    std::string_view characteristic) {
    _address.assign(address);
    _characteristic.assign(characteristic);
    _key.assign(characteristic);
    Kavu::Util::LowerAsciiInPlace(_key);
    Callbacks found;
    {
        const VersionedMutex::ReadLock reading(lock);
        // Read under the lock, so it counts every write released before these lookups.
        _version = lock.Version();
        found = {FindCallback(plain, address, _key), FindCallback(addressed, address, _key)};
    }
    // Released out of the lock: what the route held before may be the last reference to a callback.
    _held = std::move(found);
    return _held;
}
