// BlueZ's objects as the backend keeps them: found by interface and property whatever the paths, the
// forms of UUIDs and addresses, and properties of unexpected types.
#include "sdk/client/transport/linux/BluezObjectTree.h"

#include <gtest/gtest.h>
#include <sdbus-c++/sdbus-c++.h>

namespace {

using Properties = BluezObjectTree::Properties;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kDevice = "org.bluez.Device1";
constexpr const char* kCharacteristic = "org.bluez.GattCharacteristic1";

// Two devices with a service each of the same UUID; paths that say nothing of what they hold.
class BluezObjectTreeTest : public ::testing::Test {
protected:
    BluezObjectTree tree;

    void SetUp() override {
        for (const char* device : {"/a", "/b"}) {
            tree.Add(device,
                     {{kDevice,
                       {{"Address", sdbus::Variant(std::string(device) == "/a" ? "C8:4B:0A:11:22:33"
                                                                               : "D4:6A:91:4C:0D:01")},
                        {"Alias", sdbus::Variant(std::string("alias"))}}}});
            const std::string service = std::string(device) + "/s";
            tree.Add(service,
                     {{"org.bluez.GattService1",
                       {{"UUID", sdbus::Variant(std::string("0000FFF0-0000-1000-8000-00805F9B34FB"))},
                        {"Device", sdbus::Variant(sdbus::ObjectPath(device))}}}});
            // The service's UUID is stored in upper case and this one in lower case, so the
            // lookups below must ignore case on the stored side as well as in the query.
            tree.Add(service + "/c",
                     {{kCharacteristic,
                       {{"UUID", sdbus::Variant(std::string("0000fff1-0000-1000-8000-00805f9b34fb"))},
                        {"Service", sdbus::Variant(sdbus::ObjectPath(service))}}}});
        }
    }
};

TEST_F(BluezObjectTreeTest, CharacteristicsAreFoundByTheirUuidsInAnyFormOnTheirOwnDevice) {
    struct Case {
        const char* address;
        const char* service;
        const char* characteristic;
        const char* path;
    };
    // The short form fff0 stands for 0000fff0-0000-1000-8000-00805f9b34fb. The fourth row swaps
    // two UUIDs that both exist, so a match must respect their roles. The fifth names an unknown
    // address, and the result DevicePath gives for it must lead CharacteristicPath to an empty
    // path too.
    for (const Case& c :
         {Case{"C8:4B:0A:11:22:33", "fff0", "fff1", "/a/s/c"},
          Case{"c8:4b:0a:11:22:33", "FFF0", "FFF1", "/a/s/c"},
          Case{"D4:6A:91:4C:0D:01", "0000fff0-0000-1000-8000-00805f9b34fb", "fff1", "/b/s/c"},
          Case{"C8:4B:0A:11:22:33", "fff1", "fff0", ""}, Case{"00:00:00:00:00:00", "fff0", "fff1", ""}}) {
        EXPECT_EQ(tree.CharacteristicPath(tree.DevicePath(c.address), c.service, c.characteristic), c.path)
            << c.address << " " << c.service << " " << c.characteristic;
    }
    // The characteristic names /b/s as its Service, and that service names /b as its Device.
    EXPECT_EQ(tree.DeviceOf("/b/s/c"), "/b");
}

TEST_F(BluezObjectTreeTest, PropertiesOfAnUnexpectedTypeAreLeftOut) {
    // This second Add for /a brings no Alias, yet the name checked below is still the one from
    // SetUp: adding a known object merges into it. RSSI comes as text and Connected as an int, so
    // neither may be taken.
    tree.Add("/a",
             {{kDevice, {{"RSSI", sdbus::Variant(std::string("-50"))}, {"Connected", sdbus::Variant(1)}}}});
    const BluezObjectTree::Device* device = tree.FindDevice("/a");
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->rssi.has_value());
    EXPECT_FALSE(device->connected);
    // Without a name BlueZ's alias stands in.
    EXPECT_EQ(device->name, "alias");
}

TEST_F(BluezObjectTreeTest, AChangedValueIsTakenUpToTheLargestAttributeAndRefusedBeyondOrOfAnotherType) {
    struct Case {
        const char* name;
        sdbus::Variant value;
        bool taken;
        std::string refused;
    };
    // 512 bytes is the longest attribute value Bluetooth allows, hence the pair 512 and 513. In
    // the refusals, s and aq are D-Bus signatures: a string and an array of unsigned 16-bit
    // integers.
    const std::vector<Case> cases{
        {"largest", sdbus::Variant(Bytes(512, 1)), true, ""},
        {"one more", sdbus::Variant(Bytes(513, 1)), false, "a Value of 513 bytes"},
        {"text", sdbus::Variant(std::string("x")), false, "a Value of type s"},
        {"array of words", sdbus::Variant(std::vector<std::uint16_t>{1}), false, "a Value of type aq"},
    };
    for (const Case& c : cases) {
        const BluezObjectTree::Change change = tree.Update("/a/s/c", kCharacteristic, {{"Value", c.value}});
        EXPECT_EQ(change.value.has_value(), c.taken) << c.name;
        EXPECT_EQ(change.refused, c.refused) << c.name;
    }
}

TEST_F(BluezObjectTreeTest, ADeviceChangeSaysWhatItMeans) {
    // A change holds what the update mentioned. The optional connected stays empty here, which
    // differs from holding false, as it does after the next update.
    BluezObjectTree::Change change =
        tree.Update("/a", kDevice, {{"RSSI", sdbus::Variant(std::int16_t{-40})}});
    EXPECT_TRUE(change.deviceSeen);
    EXPECT_FALSE(change.connected.has_value());
    EXPECT_EQ(tree.FindDevice("/a")->rssi, std::int16_t{-40});

    change = tree.Update("/a", kDevice,
                         {{"Connected", sdbus::Variant(false)}, {"ServicesResolved", sdbus::Variant(false)}});
    EXPECT_FALSE(change.deviceSeen);
    // An empty optional does not compare equal to false, so this also checks that the field was
    // set.
    EXPECT_EQ(change.connected, false);
    EXPECT_EQ(change.servicesResolved, false);

    // Of an object it does not know, nothing.
    change = tree.Update("/c", kDevice, {{"Connected", sdbus::Variant(true)}});
    EXPECT_FALSE(change.connected.has_value());
}

TEST_F(BluezObjectTreeTest, ARemovedInterfaceTakesItsObjectAlong) {
    // Dropping the device interface is enough to drop /a. The lookup by address must forget it as
    // well, while /b stays.
    tree.Remove("/a", {"org.freedesktop.DBus.Properties", kDevice});
    EXPECT_EQ(tree.FindDevice("/a"), nullptr);
    EXPECT_EQ(tree.DevicePath("C8:4B:0A:11:22:33"), "");
    EXPECT_EQ(tree.DevicePath("D4:6A:91:4C:0D:01"), "/b");
}

TEST(BluezDevice, AdvertisesAnyOfTheServicesOrEveryDeviceForNone) {
    BluezObjectTree::Device device;
    device.uuids = {"0000fff0-0000-1000-8000-00805f9b34fb"};
    // An empty filter matches any device. Otherwise one common UUID is enough: the list below
    // matches by its second entry.
    EXPECT_TRUE(device.AdvertisesAny({}));
    EXPECT_TRUE(device.AdvertisesAny(
        {"0000180d-0000-1000-8000-00805f9b34fb", "0000fff0-0000-1000-8000-00805f9b34fb"}));
    EXPECT_FALSE(device.AdvertisesAny({"0000180d-0000-1000-8000-00805f9b34fb"}));
}

}  // namespace
