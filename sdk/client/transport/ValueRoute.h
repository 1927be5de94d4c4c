#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/client/transport/Callback.h"
#include "sdk/client/transport/VersionedMutex.h"

// Where a value message of one device and characteristic goes: the callbacks stored for them, found for
// the last such message and trusted for as long as nobody released the receiver lock after a write. The
// messages of a stream then skip the lower-casing of the key, both lookups and the lock.
class ValueRoute {
public:
    using Plain = SharedCallback<std::string_view, Bytes>;
    using Addressed = SharedCallback<std::string_view, std::string_view, Bytes>;

    // Held for the call only: the route itself does not keep a callback, nor what it holds, alive once a
    // backend let go of it.
    struct Callbacks {
        Plain plain;
        Addressed addressed;
    };

    ValueRoute() = default;
    ValueRoute(const ValueRoute&) = delete;
    ValueRoute& operator=(const ValueRoute&) = delete;

    // The callbacks stored for address and characteristic. Looks them up under the lock unless this route
    // already serves both at the lock's current version and what it found then is still there.
    Callbacks Resolve(VersionedMutex& lock, const CallbacksByAddress<std::string_view, Bytes>& plain,
                      const CallbacksByAddress<std::string_view, std::string_view, Bytes>& addressed,
                      std::string_view address, std::string_view characteristic) {
        if (lock.Version() == _version && address == _address && characteristic == _characteristic) {
            Callbacks found{_plain.lock(), _addressed.lock()};
            // A writer holding the lock may have replaced one since the version was read; then look up.
            if (static_cast<bool>(found.plain) == _hasPlain &&
                static_cast<bool>(found.addressed) == _hasAddressed)
                return found;
        }
        return LookUp(lock, plain, addressed, address, characteristic);
    }

    // The characteristic lower-cased, as the callbacks are stored under it.
    std::string_view Key() const { return _key; }

private:
    // Finds the callbacks under the lock and remembers them at its version.
    Callbacks LookUp(VersionedMutex& lock, const CallbacksByAddress<std::string_view, Bytes>& plain,
                     const CallbacksByAddress<std::string_view, std::string_view, Bytes>& addressed,
                     std::string_view address, std::string_view characteristic);

    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

    std::uint64_t _version = kNever;
    std::string _address;
    std::string _characteristic;
    std::string _key;
    std::weak_ptr<const Callback<std::string_view, Bytes>> _plain;
    std::weak_ptr<const Callback<std::string_view, std::string_view, Bytes>> _addressed;
    // Whether a callback was found: a weak reference that expired since then no longer tells.
    bool _hasPlain = false;
    bool _hasAddressed = false;
};
