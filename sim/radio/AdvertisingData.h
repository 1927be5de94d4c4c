#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kavu::Sim {

// The bytes a peripheral advertises, as an Android scan record carries them: the advertising packet
// (flags, the complete list of 128-bit service UUIDs) followed by the scan response (the local name).
class AdvertisingData {
public:
    // AD types used here.
    static constexpr std::uint8_t Flags = 0x01;
    static constexpr std::uint8_t IncompleteServiceUuids16 = 0x02;
    static constexpr std::uint8_t CompleteServiceUuids16 = 0x03;
    static constexpr std::uint8_t IncompleteServiceUuids128 = 0x06;
    static constexpr std::uint8_t CompleteServiceUuids128 = 0x07;
    static constexpr std::uint8_t ShortenedLocalName = 0x08;
    static constexpr std::uint8_t CompleteLocalName = 0x09;
    // LE General Discoverable, BR/EDR not supported.
    static constexpr std::uint8_t kDiscoverableFlags = 0x06;

    // A name longer than one scan response allows is sent shortened; no name gives no name structure.
    static std::vector<std::uint8_t> Build(std::string_view localName,
                                           const std::vector<std::string>& services);
    // The service UUIDs that the bytes list (16- and 128-bit, complete or not), in full lower-case form, as
    // a stack reports them; a structure that runs past the end ends the reading.
    static std::vector<std::string> ServiceUuids(std::span<const std::uint8_t> bytes);
};

}  // namespace Kavu::Sim
