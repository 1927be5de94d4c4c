#pragma once

#include <cstdint>
#include <string>

namespace Kavu::Sim {

// One characteristic of a simulated peripheral's GATT table.
struct GattCharacteristic {
    // Property bits as the GATT characteristic declaration carries them.
    static constexpr std::uint32_t Read = 0x02;
    static constexpr std::uint32_t WriteWithoutResponse = 0x04;
    static constexpr std::uint32_t Write = 0x08;
    static constexpr std::uint32_t Notify = 0x10;
    static constexpr std::uint32_t Indicate = 0x20;

    std::string uuid;
    std::uint32_t properties = 0;

    bool Has(std::uint32_t property) const { return (properties & property) != 0; }
};

}  // namespace Kavu::Sim
