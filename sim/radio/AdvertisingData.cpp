/*
 * Writes and reads advertisements as a row of structures, each a length byte, a type byte and
 * data. Build appends them through AddStructure, and ServiceUuids walks the same layout by its
 * length bytes, turning the UUIDs found, which are stored lowest byte first, back into text.
 * Nothing is kept between calls.
 */
#include "sim/radio/AdvertisingData.h"

#include <cstdio>

#include "util/Uuid.h"

namespace Kavu::Sim {

namespace {

// A legacy advertising packet or scan response holds 31 bytes.
constexpr std::size_t kPacketSize = 31;

// The length byte counts the type byte as well: a 16-byte UUID gives length 17 and takes 18 bytes
// in all. The data may be at most 254 bytes, or the length would not fit its byte.
void AddStructure(std::vector<std::uint8_t>& out, std::uint8_t type, std::span<const std::uint8_t> data) {
    out.push_back(static_cast<std::uint8_t>(data.size() + 1));
    out.push_back(type);
    out.insert(out.end(), data.begin(), data.end());
}

// Needs 16 bytes and prints them from last to first. Hyphens after bytes 12, 10, 8 and 6 give
// groups of 8-4-4-4-12 digits, 36 characters in all. Each snprintf also writes a terminator, which
// the next character overwrites; the 37th element takes the last one.
std::string Uuid128(std::span<const std::uint8_t> little) {
    char text[37];
    char* out = text;
    for (int i = 15; i >= 0; --i) {
        out += std::snprintf(out, 3, "%02x", little[static_cast<std::size_t>(i)]);
        if (i == 12 || i == 10 || i == 8 || i == 6) *out++ = '-';
    }
    return std::string(text, 36);
}

// Bytes 0f 18 become "180f", which is then expanded to the full form.
std::string Uuid16(std::span<const std::uint8_t> little) {
    char text[5];
    std::snprintf(text, sizeof text, "%02x%02x", little[1], little[0]);
    return Util::Uuid::Full(text);
}

}  // namespace

std::vector<std::uint8_t> AdvertisingData::Build(std::string_view localName,
                                                 const std::vector<std::string>& services) {
    std::vector<std::uint8_t> bytes;
    const std::uint8_t flags[] = {kDiscoverableFlags};
    AddStructure(bytes, Flags, flags);
    if (!services.empty()) {
        std::vector<std::uint8_t> uuids;
        for (const std::string& service : services) {
            // The 2 is the list's own length and type bytes. After the 3 bytes of flags, one
            // 16-byte UUID makes 21, while a second would make 37, so it is left out.
            const auto little = Util::Uuid::LittleEndianBytes(service);
            // Only as many UUIDs as the packet holds.
            if (bytes.size() + 2 + uuids.size() + little.size() > kPacketSize) break;
            uuids.insert(uuids.end(), little.begin(), little.end());
        }
        AddStructure(bytes, CompleteServiceUuids128, uuids);
    }
    if (!localName.empty()) {
        // The name has a packet of its own, so the bytes written so far do not count: 29 remain,
        // and a 30-byte name loses its last byte.
        const std::size_t room = kPacketSize - 2;
        const bool shortened = localName.size() > room;
        const auto* name = reinterpret_cast<const std::uint8_t*>(localName.data());
        AddStructure(bytes, shortened ? ShortenedLocalName : CompleteLocalName,
                     std::span(name, shortened ? room : localName.size()));
    }
    return bytes;
}

std::vector<std::string> AdvertisingData::ServiceUuids(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> uuids;
    std::size_t at = 0;
    // A zero length marks the end of the structures; what follows is padding.
    while (at < bytes.size() && bytes[at] != 0) {
        const std::size_t length = bytes[at];
        // With length at least 1 here, this check also keeps the type byte inside the data and
        // length - 1 from wrapping.
        if (at + 1 + length > bytes.size()) break;
        const std::uint8_t type = bytes[at + 1];
        const auto data = bytes.subspan(at + 2, length - 1);
        if (type == IncompleteServiceUuids16 || type == CompleteServiceUuids16)
            for (std::size_t i = 0; i + 2 <= data.size(); i += 2) uuids.push_back(Uuid16(data.subspan(i, 2)));
        if (type == IncompleteServiceUuids128 || type == CompleteServiceUuids128)
            for (std::size_t i = 0; i + 16 <= data.size(); i += 16)
                uuids.push_back(Uuid128(data.subspan(i, 16)));
        // The length byte does not count itself, hence the 1: flags 02 01 06 move on by 3.
        at += 1 + length;
    }
    return uuids;
}

}  // namespace Kavu::Sim
