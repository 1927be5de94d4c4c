#include "sdk/client/transport/ValueRoute.h"

#include "sdk/client/transport/VersionedMutex.h"
#include "util/AsciiCase.h"

ValueRoute::Callbacks ValueRoute::Resolve(
    VersionedMutex& lock, const CallbacksByAddress<std::string_view, Bytes>& plain,
    const CallbacksByAddress<std::string_view, std::string_view, Bytes>& addressed, std::string_view address,
    std::string_view characteristic) {
    if (lock.Version() == _version && address == _address && characteristic == _characteristic) {
        Callbacks found{_plain.lock(), _addressed.lock()};
        // A writer holding the lock may have replaced one since the version was read; then look up.
        if (static_cast<bool>(found.plain) == _hasPlain &&
            static_cast<bool>(found.addressed) == _hasAddressed)
            return found;
    }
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
