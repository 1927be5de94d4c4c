/*
 * Pins the bytes the advertising-data builder writes, the service list the parser reads back from
 * built, hand-made and broken data, and the text and byte forms of the UUID helper.
 */
#include "sim/radio/AdvertisingData.h"

#include <gtest/gtest.h>

#include "sdk/client/protocol/GattServices.h"
#include "util/Base64.h"
#include "util/Uuid.h"

using namespace Kavu::Sim;

TEST(AdvertisingDataTest, CarriesFlagsServicesAndTheCompleteName) {
    const auto bytes = AdvertisingData::Build("Kavu Watch", {Kavu::GattServices::InteractionServiceUUID});
    // Flags; the 128-bit UUID least significant byte first; the name.
    EXPECT_EQ(Kavu::Util::Base64::Encode(bytes), "AgEGEQd27cxy4+Wvi8VKs3vQdI4ACwlLYXZ1IFdhdGNo");
}

TEST(AdvertisingDataTest, ShortensANameTooLongForTheScanResponse) {
    const std::string name(40, 'n');
    const auto bytes = AdvertisingData::Build(name, {});
    // 3 bytes of flags and a full 31-byte scan response: a length byte, a type byte and 29 of the
    // 40 letters. The length does not count itself, hence 30 below.
    ASSERT_EQ(bytes.size(), 3u + 31u);
    EXPECT_EQ(bytes[3], 30);
    EXPECT_EQ(bytes[4], AdvertisingData::ShortenedLocalName);
    // An empty name adds no structure, which leaves the flags alone.
    EXPECT_EQ(AdvertisingData::Build("", {}), (std::vector<std::uint8_t>{2, AdvertisingData::Flags, 6}));
}

TEST(AdvertisingDataTest, ServiceUuidsReadBackInFullForm) {
    const std::string watch = Kavu::Util::Uuid::Full(Kavu::GattServices::InteractionServiceUUID);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> uuids;
    } cases[] = {
        {"built", AdvertisingData::Build("Kavu Watch", {watch}), {watch}},
        {"no services", AdvertisingData::Build("Kavu Watch", {}), {}},
        {"16-bit list of two",
         {5, AdvertisingData::CompleteServiceUuids16, 0x0d, 0x18, 0x0f, 0x18},
         {"0000180d-0000-1000-8000-00805f9b34fb", "0000180f-0000-1000-8000-00805f9b34fb"}},
        {"structure past the end", {9, AdvertisingData::CompleteServiceUuids16, 0x0d, 0x18}, {}},
        {"zero length ends", {0, 3, AdvertisingData::CompleteServiceUuids16, 0x0d, 0x18}, {}},
    };
    // The 16-bit entries are little-endian: 0x0d, 0x18 reads as 180d. A length of 9 with three
    // bytes behind it yields nothing, and a zero length stops the reading even though a whole list
    // follows.
    for (const auto& c : cases) EXPECT_EQ(AdvertisingData::ServiceUuids(c.bytes), c.uuids) << c.name;
}

TEST(UuidTest, FullFormsAndBytes) {
    const struct {
        const char* given;
        const char* full;
    } cases[] = {{"2a37", "00002a37-0000-1000-8000-00805f9b34fb"},
                 {"2A37", "00002a37-0000-1000-8000-00805f9b34fb"},
                 {"0000180D", "0000180d-0000-1000-8000-00805f9b34fb"},
                 {"F9D60371-5325-4C64-B874-A68C7C555BAD", "f9d60371-5325-4c64-b874-a68c7c555bad"}};
    for (const auto& c : cases) EXPECT_EQ(Kavu::Util::Uuid::Full(c.given), c.full) << c.given;
    // Reversing the 16 bytes puts the text's last byte, fb, first and moves 2a and 37, third and
    // fourth in the text, to 13 and 12.
    const auto bytes = Kavu::Util::Uuid::LittleEndianBytes("2a37");
    EXPECT_EQ(bytes[0], 0xfb);
    EXPECT_EQ(bytes[12], 0x37);
    EXPECT_EQ(bytes[13], 0x2a);
    EXPECT_THROW(Kavu::Util::Uuid::LittleEndianBytes("f9d60371-5325-4c64-b874-a68c7c555baz"),
                 std::invalid_argument);
    EXPECT_THROW(Kavu::Util::Uuid::LittleEndianBytes("12345"), std::invalid_argument);
}
