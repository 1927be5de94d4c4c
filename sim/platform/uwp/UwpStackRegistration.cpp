/*
 * Creates the stack, makes it the radio's central and then registers it with the platform;
 * destruction unregisters it there.
 */
#include "sim/platform/uwp/UwpStackRegistration.h"

namespace Kavu::Sim {

UwpStackRegistration::UwpStackRegistration(std::shared_ptr<Radio> radio)
    : _stack(std::make_shared<UwpStackStandIn>(radio)) {
    radio->SetCentral(_stack);
    UwpBluetooth::Register(_stack);
}

UwpStackRegistration::~UwpStackRegistration() {
    UwpBluetooth::Unregister(*_stack);
}

}  // namespace Kavu::Sim
