#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "sdk/client/transport/Callback.h"
#include "sdk/client/transport/VersionedMutex.h"

// Where a value message of one device and characteristic goes: the callbacks stored for them, found for
// the last such message and held for as long as nobody released the receiver lock after a write. The
// messages of a stream then skip the lower-casing of the key, both lookups, the lock and the reference
// counts (atomic operations that would cost more than the rest of the route).
//
// Holding them keeps a callback alive for its call even when a writer replaces it meanwhile. Once a write
// is released, the route lets go of what it holds at the next chance its owner gives it: the end of the
// message under way, the next message, or the next frame.
class ValueRoute {
public:
    using Plain = SharedCallback<std::string_view, Bytes>;
    using Addressed = SharedCallback<std::string_view, std::string_view, Bytes>;

    struct Callbacks {
        Plain plain;
        Addressed addressed;
    };

    ValueRoute() = default;
    ValueRoute(const ValueRoute&) = delete;
    ValueRoute& operator=(const ValueRoute&) = delete;

    // The callbacks stored for address and characteristic: the route's own, which the next Resolve updates
    // in place. Looks them up under the lock unless the route already holds those of both at the lock's
    // current version.
    const Callbacks& Resolve(VersionedMutex& lock, const CallbacksByAddress<std::string_view, Bytes>& plain,
                             const CallbacksByAddress<std::string_view, std::string_view, Bytes>& addressed,
                             std::string_view address, std::string_view characteristic) {
        if (lock.Version() == _version && address == _address && characteristic == _characteristic)
            return _held;
        return LookUp(lock, plain, addressed, address, characteristic);
    }

    // Lets go of the callbacks held if a writer released the lock since they were found.
    void ForgetIfStale(const VersionedMutex& lock) {
        if (_version != kNever && lock.Version() != _version) {
            _held = {};
            _version = kNever;
        }
    }

    // The characteristic lower-cased, as the callbacks are stored under it.
    std::string_view Key() const { return _key; }

private:
    // Finds the callbacks under the lock and holds them at its version.
    const Callbacks& LookUp(VersionedMutex& lock, const CallbacksByAddress<std::string_view, Bytes>& plain,
                            const CallbacksByAddress<std::string_view, std::string_view, Bytes>& addressed,
                            std::string_view address, std::string_view characteristic);

    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

    std::uint64_t _version = kNever;
    std::string _address;
    std::string _characteristic;
    std::string _key;
    Callbacks _held;
};
