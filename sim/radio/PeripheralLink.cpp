/*
 * Forwards a peripheral's calls on its link to the radio, which is held only weakly, so a handle
 * that outlives the radio returns false or does nothing.
 */
#include "sim/radio/PeripheralLink.h"

#include "sim/radio/Radio.h"

namespace Kavu::Sim {

bool PeripheralLink::Notify(const std::string& characteristic, std::span<const std::uint8_t> value) const {
    auto radio = _radio.lock();
    return radio && radio->NotifyFrom(*this, characteristic, value);
}

void PeripheralLink::Disconnect() const {
    if (auto radio = _radio.lock()) radio->DisconnectFrom(*this);
}

void PeripheralLink::Lose() const {
    if (auto radio = _radio.lock()) radio->LoseFrom(*this);
}

}  // namespace Kavu::Sim
