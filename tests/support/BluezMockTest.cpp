// The BlueZ mock as the backend's tests drive it: its objects, armed failures and notification socket.
#include "tests/support/BluezMock.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include "tests/support/PrivateBus.h"

namespace {

constexpr const char* kService = "0000fff0-0000-1000-8000-00805f9b34fb";
constexpr const char* kCharacteristic = "0000fff1-0000-1000-8000-00805f9b34fb";

class BluezMockTest : public ::testing::Test {
protected:
    // The order of these members matters: the mock and the client need the bus address, and the
    // bus, declared first, is destroyed last.
    PrivateBus bus;
    BluezMock mock{bus};
    // A connection apart from the mock's own, so the tests see the objects as another program on
    // the bus would.
    std::unique_ptr<sdbus::IConnection> client = sdbus::createSessionBusConnectionWithAddress(bus.Address());

    std::unique_ptr<sdbus::IProxy> Object(const std::string& path) {
        return sdbus::createProxy(*client, "org.bluez", path);
    }
};

TEST_F(BluezMockTest, GattObjectsAreManagedUnderTheirDevice) {
    mock.AddAdapter();
    const std::string device = mock.AddDevice("11:22:33:44:55:66", "Kavu Watch", {kService});
    const std::string service = mock.AddService(device, kService);
    const std::string characteristic = mock.AddCharacteristic(service, kCharacteristic, {"notify"}, false);
    // The first service gets 0x0a + 0x10 * 0 = 000a and its first characteristic 0x0b + 2 * 0 =
    // 000b.
    EXPECT_EQ(characteristic, "/org/bluez/hci0/dev_11_22_33_44_55_66/service000a/char000b");

    std::map<sdbus::ObjectPath, std::map<std::string, std::map<std::string, sdbus::Variant>>> objects;
    Object("/")
        ->callMethod("GetManagedObjects")
        .onInterface("org.freedesktop.DBus.ObjectManager")
        .storeResultsTo(objects);
    // Must stop the test on failure, as operator[] below would quietly add an empty entry for a
    // missing path.
    ASSERT_TRUE(objects.contains(sdbus::ObjectPath(characteristic)));
    auto& properties = objects[sdbus::ObjectPath(characteristic)]["org.bluez.GattCharacteristic1"];
    EXPECT_EQ(properties["UUID"].get<std::string>(), kCharacteristic);
    EXPECT_EQ(properties["Service"].get<sdbus::ObjectPath>(), service);
}

TEST_F(BluezMockTest, AnArmedFailureFailsOnceThenTheMethodWorksAgain) {
    mock.AddAdapter();
    const std::string device = mock.AddDevice("11:22:33:44:55:66", "Kavu Watch");
    // Connect's usual code is passed along, because it has to run again once the failure has been
    // used up.
    mock.FailOnce(device, "org.bluez.Device1", BluezMock::Connect(), "org.bluez.Error.InProgress");
    auto proxy = Object(device);
    try {
        proxy->callMethod("Connect").onInterface("org.bluez.Device1");
        FAIL() << "the armed failure did not come";
    } catch (const sdbus::Error& error) {
        EXPECT_EQ(error.getName(), "org.bluez.Error.InProgress");
    }
    proxy->callMethod("Connect").onInterface("org.bluez.Device1");
    // The property shows that the second call ran the real code and did not merely return without
    // an error.
    sdbus::Variant resolved;
    proxy->callMethod("Get")
        .onInterface("org.freedesktop.DBus.Properties")
        .withArguments("org.bluez.Device1", "ServicesResolved")
        .storeResultsTo(resolved);
    EXPECT_TRUE(resolved.get<bool>());
    // The refused call counts as well, hence two.
    EXPECT_EQ(mock.Calls(device, "Connect").size(), 2u);
}

TEST_F(BluezMockTest, AnAcquiredSocketCarriesOnePacketPerNotification) {
    mock.AddAdapter();
    const std::string service = mock.AddService(mock.AddDevice("11:22:33:44:55:66", "Kavu Watch"), kService);
    const std::string characteristic = mock.AddCharacteristic(service, kCharacteristic, {"notify"}, true);
    sdbus::UnixFd socket;
    std::uint16_t mtu = 0;
    Object(characteristic)
        ->callMethod("AcquireNotify")
        .onInterface("org.bluez.GattCharacteristic1")
        .withArguments(std::map<std::string, sdbus::Variant>{})
        .storeResultsTo(socket, mtu);
    // These calls return after the mock has run them, so both packets and the close are in place
    // before the first recv, which therefore need not wait.
    mock.NotifyOnSocket(characteristic, {1, 2, 3});
    mock.NotifyOnSocket(characteristic, {4});
    mock.CloseSocket(characteristic);

    // Larger than either packet, so recv returns the packet's own length. A stream socket could
    // have handed over all four bytes at once, where this one gives 3 and then 1.
    std::uint8_t packet[16];
    EXPECT_EQ(recv(socket.get(), packet, sizeof packet, 0), 3);
    EXPECT_EQ(recv(socket.get(), packet, sizeof packet, 0), 1);
    EXPECT_EQ(packet[0], 4);
    // Packets already queued are still delivered after the other end closes; zero then marks the
    // end.
    EXPECT_EQ(recv(socket.get(), packet, sizeof packet, 0), 0);
}

}  // namespace
