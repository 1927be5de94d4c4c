// The private bus daemon: clients reach it at its address, two of them stay apart, nothing is left behind.
#include "tests/support/PrivateBus.h"

#include <gtest/gtest.h>
#include <sdbus-c++/sdbus-c++.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kDaemon = "org.freedesktop.DBus";

bool HasOwner(sdbus::IConnection& connection, const std::string& name) {
    auto daemon = sdbus::createProxy(connection, kDaemon, "/org/freedesktop/DBus");
    bool owned = false;
    daemon->callMethod("NameHasOwner").onInterface(kDaemon).withArguments(name).storeResultsTo(owned);
    return owned;
}

TEST(PrivateBusTest, ClientsAtItsAddressSeeEachOthersNames) {
    PrivateBus bus;
    auto service = sdbus::createSessionBusConnectionWithAddress(bus.Address());
    auto client = sdbus::createSessionBusConnectionWithAddress(bus.Address());
    // Any name may be owned: the tests play system services such as org.bluez.
    service->requestName("org.bluez");
    EXPECT_TRUE(HasOwner(*client, "org.bluez"));
}

TEST(PrivateBusTest, TwoBusesStayApart) {
    PrivateBus first;
    PrivateBus second;
    EXPECT_NE(first.Address(), second.Address());
    auto owner = sdbus::createSessionBusConnectionWithAddress(first.Address());
    owner->requestName("org.bluez");
    auto other = sdbus::createSessionBusConnectionWithAddress(second.Address());
    EXPECT_FALSE(HasOwner(*other, "org.bluez"));
}

TEST(PrivateBusTest, LeavesNothingBehind) {
    std::string address;
    std::filesystem::path folder;
    {
        PrivateBus bus;
        address = bus.Address();
        folder = bus.Folder();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_THROW(sdbus::createSessionBusConnectionWithAddress(address), sdbus::Error);
}

}  // namespace
