/*
 * Loads the simulated macOS library by name, calls its exported C functions and checks what comes
 * back through a registered callback. The callback appends to a global list, and the fixture's Run
 * returns the part added while its frames ran. The host must exist before the library is first
 * looked up, and the callback must be registered before initialization, whose answer is itself a
 * message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/protocol/GattServices.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/macos/OsxLibraryHost.h"
#include "sim/radio/Radio.h"
#include "util/NativeLibrary.h"

namespace {

using Kavu::Sim::OsxLibraryHost;

struct Delivery {
    std::string object;
    std::string method;
    std::string message;
    bool onMainThread;
};

std::thread::id g_mainThread;
// The callback is a plain function pointer and cannot carry the fixture along, so its records go
// to a global. The list is not emptied between tests; readers take a start index instead.
std::vector<Delivery> g_deliveries;

// Copies the three strings and notes the calling thread here, as it can be known just during the
// call.
void Record(const char* object, const char* method, const char* message) {
    g_deliveries.push_back({object, method, message, std::this_thread::get_id() == g_mainThread});
}

template <class Function>
Function* Find(const char* name) {
    // A static in a template exists once per Function type, so each signature opens the library on
    // its first use. Function must match the export exactly, because a lookup by name cannot check
    // it.
    static const Kavu::Util::NativeLibrary library(OsxLibraryHost::kName);
    return library.Find<Function>(name);
}

// The library loaded by name, as the backend loads it, over a radio with one watch.
class OsxLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the callback is registered, so that no delivery is compared with an unset
        // thread id.
        g_mainThread = std::this_thread::get_id();
        Find<void(void (*)(const char*, const char*, const char*))>("ConnectSendMessageCallback")(&Record);
        Find<void(std::int32_t, std::int32_t)>("OSXBluetoothLEInitialize")(1, 0);
    }

    // The messages delivered while frames run for that long.
    std::vector<std::string> Run(float seconds) {
        const std::size_t before = g_deliveries.size();
        engine.RunFor(seconds);
        std::vector<std::string> messages;
        for (std::size_t i = before; i < g_deliveries.size(); ++i)
            messages.push_back(g_deliveries[i].message);
        return messages;
    }

    // The null service list means no filter: the watch is still reported.
    static void Scan(std::int32_t allowDuplicates) {
        Find<void(const char*, std::int32_t, std::int32_t, std::int32_t)>(
            "OSXBluetoothLEScanForPeripheralsWithServices")(nullptr, allowDuplicates, 0, 1);
    }

    static std::size_t CountStartingWith(const std::vector<std::string>& messages,
                                         const std::string& prefix) {
        return static_cast<std::size_t>(std::count_if(
            messages.begin(), messages.end(), [&](const std::string& m) { return m.starts_with(prefix); }));
    }

    Kavu::Sim::WatchConfig config;
    // Declaration order matters: the radio is built from the clock and the host from the radio,
    // and they are destroyed in reverse.
    VirtualClock clock;
    std::shared_ptr<Kavu::Sim::Radio> radio = Kavu::Sim::Radio::Create(clock);
    OsxLibraryHost host{radio};
    Engine engine{clock};
};

TEST_F(OsxLibraryTest, AnswersThroughTheCallbackOnTheMainThreadAddressedToTheReceiver) {
    radio->Add(std::make_shared<Kavu::Sim::SimulatedWatch>(clock, config));
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"Initialized"});
    Find<void(const char*)>("OSXBluetoothLEConnectToPeripheral")(config.address.c_str());
    auto messages = Run(0.5f);
    // An MTU asked for by the caller is answered with MtuChanged, unlike the exchange a new link
    // makes by itself.
    Find<void(const char*, std::int32_t)>("OSXBluetoothLERequestMtu")(config.address.c_str(), 184);
    for (std::string& message : Run(0.1f)) messages.push_back(std::move(message));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "ConnectedPeripheral~" + config.address);
    EXPECT_EQ(CountStartingWith(messages, "DiscoveredService~" + config.address + "~" +
                                              std::string(Kavu::GattServices::ProtobufServiceUUID)),
              1u);
    EXPECT_EQ(CountStartingWith(messages, "MtuChanged~" + config.address + "~"), 1u);
    for (const Delivery& delivery : g_deliveries) {
        EXPECT_EQ(delivery.object, "BluetoothLEReceiver");
        EXPECT_EQ(delivery.method, "OnBluetoothMessage");
        EXPECT_TRUE(delivery.onMainThread);
    }
}

// So that a notification subscribed to as soon as the services are known is not cut to the smallest MTU.
TEST_F(OsxLibraryTest, ANewLinkHasExchangedItsMtuSilentlyByTheTimeItsServicesAreReported) {
    radio->Add(std::make_shared<Kavu::Sim::SimulatedWatch>(clock, config));
    Run(0.1f);
    Find<void(const char*)>("OSXBluetoothLEConnectToPeripheral")(config.address.c_str());
    std::vector<std::string> messages;
    // Steps of 10 ms stop the loop close to the first service report, so the MTU is read at that
    // moment and not some time later. The limit of 100 steps, about 1 s, keeps a missing report
    // from hanging the test.
    for (int frame = 0; frame < 100 && CountStartingWith(messages, "DiscoveredService~") == 0; ++frame)
        for (std::string& message : Run(0.01f)) messages.push_back(std::move(message));
    EXPECT_EQ(radio->MtuOf(config.address), OsxLibraryHost::kLinkMtu);
    EXPECT_EQ(CountStartingWith(messages, "MtuChanged~"), 0u);
}

TEST_F(OsxLibraryTest, WithoutDuplicatesEachDeviceIsReportedOncePerScan) {
    radio->Add(std::make_shared<Kavu::Sim::SimulatedWatch>(clock, config));
    Run(0.1f);
    Scan(0);
    EXPECT_EQ(CountStartingWith(Run(1.0f), "DiscoveredPeripheral~" + config.address + "~Kavu Watch~"), 1u);
    Scan(1);
    // The second scan starts without a stop between them, and its duplicates setting takes effect.
    EXPECT_GT(CountStartingWith(Run(1.0f), "DiscoveredPeripheral~" + config.address + "~Kavu Watch~"), 3u);
}

TEST_F(OsxLibraryTest, PausedMessagesAreHeldAndThenDeliveredInOrder) {
    // No frame has run since SetUp, so "Initialized" is still undelivered and is held as well.
    Find<void(std::int32_t)>("OSXBluetoothLEPauseMessages")(1);
    EXPECT_TRUE(Run(0.1f).empty());
    Find<void()>("OSXBluetoothLEDeInitialize")();
    Run(0.1f);
    Find<void(std::int32_t)>("OSXBluetoothLEPauseMessages")(0);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Run(0.1f), (std::vector<std::string>{"Initialized", "DeInitialized"}));
}

}  // namespace
