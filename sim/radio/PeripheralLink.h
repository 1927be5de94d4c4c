#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Kavu::Sim {

class Radio;

// A peripheral's handle on one of its links. Once that link is over, every call does nothing, so a
// peripheral never sends on a later link by mistake.
class PeripheralLink {
public:
    PeripheralLink() = default;
    PeripheralLink(std::weak_ptr<Radio> radio, std::string address, std::uint64_t id)
        : _radio(std::move(radio)), _address(std::move(address)), _id(id) {}

    const std::string& Address() const { return _address; }
    std::uint64_t Id() const { return _id; }
    bool SameAs(const PeripheralLink& other) const { return _id != 0 && _id == other._id; }

    // Sends a notification; false when the link is down or the central has not subscribed.
    bool Notify(const std::string& characteristic, std::span<const std::uint8_t> value) const;
    // Ends the link from the peripheral's side, as a GATT server disconnect does.
    void Disconnect() const;
    // Drops the link without a word, as walking out of range does: the central notices only when its
    // supervision time-out runs out.
    void Lose() const;

private:
    std::weak_ptr<Radio> _radio;
    std::string _address;
    std::uint64_t _id = 0;
};

}  // namespace Kavu::Sim
