#include "sdk/client/transport/ValueRoute.h"

#include <algorithm>

#include "sdk/client/transport/VersionedMutex.h"

void ValueRoute::Resolve(VersionedMutex& lock, const CallbacksByAddress<std::string_view, Bytes>& plain,
                         const CallbacksByAddress<std::string_view, std::string_view, Bytes>& addressed,
                         std::string_view address, std::string_view characteristic) {
    if (lock.Version() == _version && address == _address && characteristic == _characteristic) return;
    _address.assign(address);
    _characteristic.assign(characteristic);
    _key.assign(characteristic);
    std::ranges::transform(_key, _key.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    const VersionedMutex::ReadLock reading(lock);
    // Read under the lock, so it counts every write released before these lookups.
    _version = lock.Version();
    _plain = FindCallback(plain, address, _key);
    _addressed = FindCallback(addressed, address, _key);
}
