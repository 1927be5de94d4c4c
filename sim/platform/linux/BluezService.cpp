/*
 * Puts one GATT service on the bus as a read-only object. The constructor registers getters over
 * fields fixed at that moment, so no lock is needed; Announce and Withdraw then tell clients that
 * the object came or went.
 */
#include "sim/platform/linux/BluezService.h"

#include <vector>

#include "sim/platform/linux/BluezNames.h"

namespace Kavu::Sim {

using BluezNames::kGattService;

// The getters capture this, so the service must stay at one address while registered; its owner
// holds it by unique_ptr.
BluezService::BluezService(sdbus::IConnection& connection, std::string path, std::string uuid,
                           std::string devicePath, std::uint16_t handle)
    : _path(std::move(path)), _uuid(std::move(uuid)), _devicePath(std::move(devicePath)), _handle(handle) {
    _object = sdbus::createObject(connection, _path);
    _object->registerProperty("UUID").onInterface(kGattService).withGetter([this] { return _uuid; });
    _object->registerProperty("Primary").onInterface(kGattService).withGetter([] { return true; });
    _object->registerProperty("Device").onInterface(kGattService).withGetter([this] {
        return sdbus::ObjectPath(_devicePath);
    });
    _object->registerProperty("Includes").onInterface(kGattService).withGetter([] {
        return std::vector<sdbus::ObjectPath>{};
    });
    _object->registerProperty("Handle").onInterface(kGattService).withGetter([this] { return _handle; });
    _object->finishRegistration();
}

void BluezService::Announce() {
    _object->emitInterfacesAddedSignal({kGattService});
}

// Only sends the signal; the object itself stays registered until the destructor.
void BluezService::Withdraw() {
    _object->emitInterfacesRemovedSignal({kGattService});
}

}  // namespace Kavu::Sim
