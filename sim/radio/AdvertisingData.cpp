#include "sim/radio/AdvertisingData.h"

#include <span>

#include "util/Uuid.h"

namespace Kavu::Sim {

namespace {

// A legacy advertising packet or scan response holds 31 bytes.
constexpr std::size_t kPacketSize = 31;

void AddStructure(std::vector<std::uint8_t>& out, std::uint8_t type, std::span<const std::uint8_t> data) {
    out.push_back(static_cast<std::uint8_t>(data.size() + 1));
    out.push_back(type);
    out.insert(out.end(), data.begin(), data.end());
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
            const auto little = Util::Uuid::LittleEndianBytes(service);
            // Only as many UUIDs as the packet holds.
            if (bytes.size() + 2 + uuids.size() + little.size() > kPacketSize) break;
            uuids.insert(uuids.end(), little.begin(), little.end());
        }
        AddStructure(bytes, CompleteServiceUuids128, uuids);
    }
    if (!localName.empty()) {
        const std::size_t room = kPacketSize - 2;
        const bool shortened = localName.size() > room;
        const auto* name = reinterpret_cast<const std::uint8_t*>(localName.data());
        AddStructure(bytes, shortened ? ShortenedLocalName : CompleteLocalName,
                     std::span(name, shortened ? room : localName.size()));
    }
    return bytes;
}

}  // namespace Kavu::Sim
