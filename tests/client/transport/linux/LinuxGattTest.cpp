// LinuxGatt against the BlueZ mock: what BlueZ says reaches the receiver as its messages, on the main
// thread; what the backend asks reaches BlueZ with the arguments BlueZ expects.
#include "tests/client/transport/linux/BluezFixture.h"

#include <atomic>
#include <ostream>

#include "engine/core/Application.h"
#include "sdk/client/connection/GattScanner.h"
#include "sdk/client/transport/GattImpl.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The cases of the tables below print and name their tests by their name.
template <class Case>
requires requires(const Case& c) {
    // GoogleTest finds PrintTo through the argument's namespace, so without this constraint the
    // template would also claim types here that have no name to print.
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest appends this to the test's name, as in
// Ways/LinuxGattNotification.AfterUnsubscribingNothingMoreArrives/StartNotify. Names must
// therefore be unique within a suite and free of spaces and punctuation.
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

bool Logged(std::vector<std::string> lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

class LinuxGattTest : public BluezFixture {
protected:
    // This BlueZ's Connect brings the link up and leaves the services unresolved.
    void ConnectLinkOnly(const Watch& watch) {
        // Replaces the mock device's Connect with a body that sets Connected and nothing else. A
        // test that wants the connection to complete must set ServicesResolved itself.
        mock.SetMethod(watch.device, "org.bluez.Device1",
                       {"Connect", "", "",
                        "self.UpdateProperties('org.bluez.Device1', {'Connected': dbus.Boolean(True)})"});
    }
};

// Initialising ----------------------------------------------------------------------------------------

TEST(LinuxGattBus, WithoutBlueZOnTheBusInitializeSaysSo) {
    // No mock is started on this bus, so it is reachable but nobody owns BlueZ's name. The vector
    // is declared before gatt and so outlives the callback that refers to it.
    PrivateBus bus;
    std::vector<std::string> errors;
    VirtualClock clock;
    Engine engine(clock);
    LinuxGatt gatt(bus.Address());
    gatt.Initialize(
        true, false, [] {}, [&](std::string_view error) { errors.emplace_back(error); });
    // There is no fixture and so no RunUntil here. Stepping the engine delivers the callback, and
    // the ten-second limit turns a backend that stays silent into a failed comparison instead of a
    // hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (errors.empty() && std::chrono::steady_clock::now() < end) engine.Step();
    EXPECT_EQ(errors, std::vector<std::string>{"no BlueZ on the bus"});
}

TEST(LinuxGattBus, WithoutABusInitializeSaysSoAtOnce) {
    std::vector<std::string> errors;
    VirtualClock clock;
    Engine engine(clock);
    LinuxGatt gatt("unix:path=/nonexistent/kavu-bus");
    gatt.Initialize(
        true, false, [] {}, [&](std::string_view error) { errors.emplace_back(error); });
    // A single Step is enough, because opening the bus fails inside Initialize and no answer from
    // BlueZ has to be awaited.
    engine.Step();
    ASSERT_EQ(errors.size(), 1u);
    // Just the start is compared: after the colon comes the reason the connection failed, whose
    // wording is not the backend's own.
    EXPECT_TRUE(errors[0].starts_with("no D-Bus bus at unix:path=/nonexistent/kavu-bus: ")) << errors[0];
}

TEST_F(LinuxGattTest, WithoutAnAdapterInitializeSaysSoAndALaterOneIsUsed) {
    std::vector<std::string> errors;
    int initialized = 0;
    gatt.Initialize(
        true, false, [&] { ++initialized; }, [&](std::string_view error) { errors.emplace_back(error); });
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<std::string>{"no Bluetooth adapter"});

    mock.AddAdapter();
    // The same LinuxGatt is initialised again, so the failed first attempt must leave it usable.
    // Both attempts count into initialized, which therefore reaches 1 through a single success.
    gatt.Initialize(
        true, false, [&] { ++initialized; }, [&](std::string_view error) { errors.emplace_back(error); });
    EXPECT_TRUE(RunUntil([&] { return initialized == 1; }));
}

TEST_F(LinuxGattTest, AnAdapterThatIsOffIsPoweredOnFirst) {
    const std::string adapter = mock.AddAdapter();
    // Set before Initialize, so the Powered that is read back at the end can be true only because
    // the backend switched it on.
    mock.UpdateProperties(adapter, "org.bluez.Adapter1", {{"Powered", sdbus::Variant(false)}});
    Initialize();
    ASSERT_TRUE(Received("Initialized"));
    // The mock logs no Set: the adapter's state tells.
    EXPECT_TRUE(mock.Property(adapter, "org.bluez.Adapter1", "Powered").get<bool>());
}

TEST_F(LinuxGattTest, BluetoothEnableTurnsTheAdapterOffAndOnAgain) {
    InitializeReady();
    // Off comes first: the adapter is already on after InitializeReady, so starting with on would
    // pass even if the call did nothing. Settle lets the request reach BlueZ before the property
    // is read.
    for (const bool on : {false, true}) {
        gatt.BluetoothEnable(on);
        Settle();
        EXPECT_EQ(mock.Property("/org/bluez/hci0", "org.bluez.Adapter1", "Powered").get<bool>(), on);
    }
}

// Scanning ---------------------------------------------------------------------------------------------

TEST_F(LinuxGattTest, ScanFindsTheDevicesOfTheServiceWithTheirNamesAmongOthers) {
    InitializeReady();
    const std::string adapter = "/org/bluez/hci0";
    // Both devices are known to BlueZ before the scan starts, so the watch must be reported from
    // what is already there. The strap offers another service and must stay out of the results.
    mock.AddDevice(kWatch, "Kavu Watch", {kService});
    mock.AddDevice("D4:6A:91:4C:0D:01", "Heart Strap", {"0000180d-0000-1000-8000-00805f9b34fb"});
    std::vector<std::string> found;
    const std::string services[] = {kService};
    gatt.ScanForPeripheralsWithServices(
        services,
        [&](std::string_view address, std::string_view name) {
            found.push_back(std::string(address) + " " + std::string(name));
        },
        nullptr, false, true, 255);
    // Waiting for the first result before adding the next device fixes the order of found, which
    // is compared as a sequence below.
    ASSERT_TRUE(RunUntil([&] { return !found.empty(); }));
    // One seen later, while the scan runs.
    mock.AddDevice("D4:6A:91:4C:0D:02", "Other Watch", {kService});
    ASSERT_TRUE(RunUntil([&] { return found.size() == 2; }));
    // Two results are already in. Settling once more gives an unwanted third, such as the strap,
    // the time to arrive before the exact comparison.
    Settle();
    EXPECT_EQ(found, (std::vector<std::string>{std::string(kWatch) + " Kavu Watch",
                                               "D4:6A:91:4C:0D:02 Other Watch"}));

    // The filter BlueZ was given before discovery started.
    const auto filters = mock.Calls(adapter, "SetDiscoveryFilter");
    // One call is required before its first argument is read; indexing an empty list of calls
    // would be undefined.
    ASSERT_EQ(filters.size(), 1u);
    auto filter = filters[0][0].get<std::map<std::string, sdbus::Variant>>();
    EXPECT_EQ(filter["Transport"].get<std::string>(), "le");
    EXPECT_EQ(filter["UUIDs"].get<std::vector<std::string>>(), std::vector<std::string>{kService});
    EXPECT_EQ(mock.Calls(adapter, "StartDiscovery").size(), 1u);

    gatt.StopScan();
    // StopScan returns before BlueZ has necessarily handled the request, so the calls are counted
    // after settling.
    Settle();
    EXPECT_EQ(mock.Calls(adapter, "StopDiscovery").size(), 1u);
}

TEST_F(LinuxGattTest, TheSdksScannerFindsTheWatchByServiceAndNameAmongOtherDevices) {
    mock.AddAdapter();
    // The fixture's own gatt stays idle in this test. GattImpl makes its own LinuxGatt through the
    // factory registered for this platform, connected to the same private bus as the mock.
    Application::SetPlatform(RuntimePlatform::LinuxEditor);
    GattImpl::RegisterBackend(RuntimePlatform::LinuxEditor,
                              [&] { return std::make_unique<LinuxGatt>(bus.Address()); });
    bool initialized = false;
    GattImpl::Instance().Initialize(
        true, false, [&] { initialized = true; }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return initialized; }));
    // The first device alone has both the service and the name. The second shares the service and
    // the third the name, so a scanner that checked one condition would return two results.
    mock.AddDevice(kWatch, "Kavu Watch", {kService});
    mock.AddDevice("D4:6A:91:4C:0D:01", "Heart Strap", {kService});
    mock.AddDevice("D4:6A:91:4C:0D:02", "Kavu Watch", {"0000180d-0000-1000-8000-00805f9b34fb"});

    const auto scanner = std::make_shared<Kavu::GattScanner>(std::vector<std::string>{kService});
    // Atomic so that the scanner may finish on another thread while RunUntil polls the flag on
    // this one.
    std::atomic<bool> finished = false;
    scanner->Scan([&] { finished = true; }, "Kavu Watch", std::chrono::milliseconds(3000), 0);
    ASSERT_TRUE(RunUntil([&] { return finished.load(); }));
    const auto results = scanner->PopResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].address, kWatch);
    EXPECT_EQ(results[0].name, "Kavu Watch");
}

TEST_F(LinuxGattTest, ADiscoveryCarriesTheRssiAndTheNameInItsAdvertisement) {
    InitializeReady();
    const std::string device = mock.AddDevice(kWatch, "Kavu Watch", {kService});
    // The RSSI has to be a 16-bit integer, since the backend's object tree leaves out properties
    // of an unexpected type.
    mock.UpdateProperties(device, "org.bluez.Device1", {{"RSSI", sdbus::Variant(std::int16_t{-52})}});
    // No services means no filter, and with null callbacks the result is observed through the
    // receiver's messages.
    gatt.ScanForPeripheralsWithServices({}, nullptr, nullptr, false, true, 255);
    // The expected advertisement is one field: a length byte, the type byte 0x09 and the name.
    // Kavu Watch has 10 bytes and the length counts the type as well, so the field starts with 11.
    EXPECT_TRUE(Received(Discovery(-52)));
    // A later advertisement is reported again, with what changed.
    mock.UpdateProperties(device, "org.bluez.Device1", {{"RSSI", sdbus::Variant(std::int16_t{-60})}});
    // This update held nothing but the RSSI, so the name in the second message has to come from
    // what the backend remembered.
    EXPECT_TRUE(Received(Discovery(-60)));
}

TEST_F(LinuxGattTest, RetrievalListsTheConnectedDevicesOfTheService) {
    InitializeReady();
    const auto connected = [&](const std::string& device) {
        mock.UpdateProperties(device, "org.bluez.Device1", {{"Connected", sdbus::Variant(true)}});
    };
    // Three devices separate the two conditions: this one is connected and offers the service, the
    // next is connected without it, and the last offers it without being connected.
    connected(mock.AddDevice(kWatch, "Kavu Watch", {kService}));
    connected(mock.AddDevice("D4:6A:91:4C:0D:01", "Heart Strap", {"0000180d-0000-1000-8000-00805f9b34fb"}));
    mock.AddDevice("D4:6A:91:4C:0D:02", "Other Watch", {kService});
    std::vector<std::string> retrieved;
    const std::string services[] = {kService};
    gatt.RetrieveListOfPeripheralsWithServices(
        services, [&](std::string_view address, std::string_view name) {
            retrieved.push_back(std::string(address) + " " + std::string(name));
        });
    // Settling, rather than waiting for the first result, lets a wrongly listed device arrive too
    // before the comparison.
    Settle();
    EXPECT_EQ(retrieved, std::vector<std::string>{std::string(kWatch) + " Kavu Watch"});
}

TEST_F(LinuxGattTest, AnAdapterRemovedMidScanIsReportedAndTheNextScanUsesTheOneThatCameBack) {
    InitializeReady();
    mock.AddDevice(kWatch, "Kavu Watch", {kService});
    const std::string services[] = {kService};
    gatt.ScanForPeripheralsWithServices(services, nullptr, nullptr, false, true, 255);
    // The scan must have produced something before the adapter goes, or the removal could come
    // before discovery has started.
    ASSERT_TRUE(ReceivedStartingWith("DiscoveredPeripheral~"));
    mock.RemoveAdapter();
    EXPECT_TRUE(Received("Error~the Bluetooth adapter /org/bluez/hci0 went away"));
    // Stopping the scan of an adapter that is gone asks nothing of BlueZ.
    gatt.StopScan();
    // Clears the first scan's discovery, which would otherwise satisfy the last expectation at
    // once, whatever the second scan did.
    messages.clear();

    // The mock keeps the adapter's devices.
    mock.AddAdapter();
    gatt.ScanForPeripheralsWithServices(services, nullptr, nullptr, false, true, 255);
    EXPECT_TRUE(ReceivedStartingWith("DiscoveredPeripheral~" + std::string(kWatch)));
}

// Connecting -------------------------------------------------------------------------------------------

TEST_F(LinuxGattTest, ConnectedOnceServicesResolveThenItsServicesAndCharacteristics) {
    InitializeReady();
    const Watch watch = AddWatch(false);
    ConnectLinkOnly(watch);
    gatt.ConnectToPeripheral(kWatch, nullptr, nullptr, nullptr, nullptr);
    // The link is up by now, but nothing may be reported yet: until BlueZ says the services are
    // resolved, the list of services and characteristics need not be complete.
    EXPECT_EQ(Settle(), std::vector<std::string>{});

    mock.UpdateProperties(watch.device, "org.bluez.Device1", {{"ServicesResolved", sdbus::Variant(true)}});
    // Waits for the message expected last. Waiting does not remove anything from messages, so the
    // Settle below returns the whole sequence from the connection on.
    ASSERT_TRUE(ReceivedStartingWith("DiscoveredCharacteristic~" + std::string(kWatch) + "~" + kService +
                                     "~" + kInput));
    const std::string prefix = std::string(kWatch) + "~";
    EXPECT_EQ(Settle(),
              (std::vector<std::string>{"ConnectedPeripheral~" + std::string(kWatch),
                                        "DiscoveredService~" + prefix + kService,
                                        "DiscoveredCharacteristic~" + prefix + kService + "~" + kOutput,
                                        "DiscoveredCharacteristic~" + prefix + kService + "~" + kInput}));
}

TEST_F(LinuxGattTest, TheMtuIsTheOneBlueZGives) {
    ConnectedWatch(false);
    std::vector<int> mtus;
    // The 512 asked for is not echoed back. BlueZ negotiates the MTU itself, so the callback gets
    // the 247 that the mock holds for this connection.
    gatt.RequestMtu(kWatch, 512, [&](std::string_view, int mtu) { mtus.push_back(mtu); });
    ASSERT_TRUE(RunUntil([&] { return !mtus.empty(); }));
    EXPECT_EQ(mtus, std::vector<int>{247});
}

TEST_F(LinuxGattTest, ADeviceRemovedMidConnectIsReportedDisconnectedOnce) {
    InitializeReady();
    const Watch watch = AddWatch(false);
    ConnectLinkOnly(watch);
    gatt.ConnectToPeripheral(kWatch, nullptr, nullptr, nullptr, nullptr);
    // After this the link is up with its services unresolved, so the removal below falls in the
    // middle of connecting.
    Settle();
    mock.RemoveDevice(watch.device);
    ASSERT_TRUE(Received(Disconnected()));
    Settle();
    EXPECT_EQ(messages, std::vector<std::string>{});
    // The receiver's message says only that the peripheral disconnected; the reason, a device
    // BlueZ no longer has, is found in the log.
    EXPECT_TRUE(Logged(log.Take(), std::string(kWatch) + " went away"));
}

TEST_F(LinuxGattTest, LinkLossAndARequestedDisconnectEachReportOnce) {
    const Watch watch = ConnectedWatch(false);
    mock.LoseLink(watch.device);
    ASSERT_TRUE(Received(Disconnected()));

    // Connected again, then disconnected on request: BlueZ's own Connected false is not a second report.
    Connect();
    // Connect ended by emptying messages, so the disconnection awaited next is a new one and not
    // the one from the lost link.
    gatt.DisconnectPeripheral(kWatch, nullptr);
    ASSERT_TRUE(Received(Disconnected()));
    mock.LoseLink(watch.device);
    Settle();
    EXPECT_EQ(Count(Disconnected()), 0u);
    // One call for two disconnections: the lost link was reported without asking BlueZ to
    // disconnect.
    EXPECT_EQ(mock.Calls(watch.device, "Disconnect").size(), 1u);
}

TEST_F(LinuxGattTest, BlueZLeavingTheBusEndsItsLinksAndSaysSo) {
    ConnectedWatch(false);
    mock.Stop();
    ASSERT_TRUE(Received(Disconnected()));
    // ConnectedWatch left messages empty, so these two are all that BlueZ's departure caused, with
    // the cause ahead of the disconnection it brings.
    EXPECT_EQ(messages, (std::vector<std::string>{"Error~BlueZ left the bus", Disconnected()}));
}

TEST_F(LinuxGattTest, ConnectingToAnUnknownAddressIsReportedAsAFailedConnection) {
    InitializeReady();
    // No device has this address, so there is nothing to call Connect on. The error is still
    // followed by a disconnection, which gives a caller waiting on this address an end to its
    // attempt.
    gatt.ConnectToPeripheral("00:00:00:00:00:01", nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Settle(), (std::vector<std::string>{"Error~no device 00:00:00:00:00:01 to connect to",
                                                  "DisconnectedPeripheral~00:00:00:00:00:01"}));
}

// Notifications ----------------------------------------------------------------------------------------

struct NotifyWay {
    const char* name;
    // Chooses how the mock's output delivers its notifications: true hands out a socket through
    // AcquireNotify, false uses StartNotify and changes of the Value property.
    bool acquirable;
};

class LinuxGattNotification : public BluezFixture, public ::testing::WithParamInterface<NotifyWay> {
protected:
    void Notify(const Watch& watch, const Bytes& bytes) {
        if (GetParam().acquirable)
            mock.NotifyOnSocket(watch.output, bytes);
        else
            mock.NotifyByValue(watch.output, bytes);
    }
};

TEST_P(LinuxGattNotification, NotificationsArriveWithTheirExactBytesInOrder) {
    const Watch watch = ConnectedWatch(GetParam().acquirable);
    std::vector<Bytes> values;
    gatt.SubscribeCharacteristicWithDeviceAddress(
        kWatch, kService, kOutput, nullptr,
        [&](std::string_view, std::string_view, std::span<const std::uint8_t> bytes) {
            values.emplace_back(bytes.begin(), bytes.end());
        });
    ASSERT_TRUE(Received(NotificationState()));
    // Exactly one of the two ways may be used. A backend that acquired the socket and also called
    // StartNotify could receive a notification twice.
    EXPECT_EQ(mock.Calls(watch.output, "AcquireNotify").size(), GetParam().acquirable ? 1u : 0u);
    EXPECT_EQ(mock.Calls(watch.output, "StartNotify").size(), GetParam().acquirable ? 0u : 1u);

    // The zero byte in the middle would cut short anything that treated the bytes as text. The 244
    // bytes are the most a notification carries at an MTU of 247, as its opcode and handle take 3.
    const std::vector<Bytes> sent{{0x0a, 0x00, 0xff, 0x7e}, {0x01}, Bytes(244, 0x5a)};
    for (const Bytes& bytes : sent) Notify(watch, bytes);
    // Waiting for the count and then comparing whole vectors catches bytes that were merged, split
    // or reordered on the way.
    ASSERT_TRUE(RunUntil([&] { return values.size() == sent.size(); }));
    EXPECT_EQ(values, sent);
    EXPECT_EQ(messages.back(), Value(sent.back()));
}

TEST_P(LinuxGattNotification, AfterUnsubscribingNothingMoreArrives) {
    const Watch watch = ConnectedWatch(GetParam().acquirable);
    Subscribe();
    gatt.UnSubscribeCharacteristic(kWatch, kService, kOutput, nullptr);
    // Unsubscribing is answered by the same message as subscribing. Subscribe has settled and
    // emptied messages, so this one belongs to the unsubscription.
    ASSERT_TRUE(Received(NotificationState()));
    // StopNotify is the counterpart of StartNotify, so an acquired socket has to end without it.
    EXPECT_EQ(mock.Calls(watch.output, "StopNotify").size(), GetParam().acquirable ? 0u : 1u);
    if (!GetParam().acquirable) Notify(watch, {1, 2});
    for (const std::string& message : Settle())
        EXPECT_FALSE(message.starts_with("DidUpdateValue")) << message;
}

TEST_P(LinuxGattNotification, ALostLinkEndsTheSubscriptionAndAReconnectionSubscribesAfresh) {
    const Watch watch = ConnectedWatch(GetParam().acquirable);
    Subscribe();
    mock.LoseLink(watch.device);
    ASSERT_TRUE(Received(Disconnected()));
    Connect();
    // Subscribing waits for a fresh confirmation, so a backend that still believed itself
    // subscribed from before the loss, and did nothing, would fail here.
    Subscribe();
    Notify(watch, {7, 7});
    EXPECT_TRUE(Received(Value({7, 7})));
}

INSTANTIATE_TEST_SUITE_P(Ways, LinuxGattNotification,
                         ::testing::Values(NotifyWay{"StartNotify", false}, NotifyWay{"AcquireNotify", true}),
                         kCaseName);

TEST_F(LinuxGattTest, ASocketClosedByBlueZKeepsWhatCameBeforeAndSaysSo) {
    const Watch watch = ConnectedWatch(true);
    Subscribe();
    mock.NotifyOnSocket(watch.output, {1});
    mock.NotifyOnSocket(watch.output, {2});
    // Closing right after two sends can leave both values unread in the socket. The backend must
    // read what is left before it treats the close as the end, or value 2 would be lost.
    mock.CloseSocket(watch.output);
    ASSERT_TRUE(Received(Value({2})));
    EXPECT_EQ(Settle(), (std::vector<std::string>{Value({1}), Value({2})}));
    EXPECT_TRUE(RunUntil([&] { return Logged(log.Take(), "closed by BlueZ"); }));

    // The backend goes on: a write still reaches the watch.
    gatt.WriteCharacteristic(kWatch, kService, kInput, Bytes{9}, 1, false, nullptr);
    EXPECT_TRUE(Received("DidWriteCharacteristic~" + std::string(kInput)));
}

struct BadValue {
    const char* name;
    // Made when used: a variant lives in its thread's bus library state, which static objects outlive.
    sdbus::Variant (*value)();
    // The middle of the expected log line, as in: Ignored a Value of type s from, followed by the
    // characteristic's path.
    const char* logged;
};

class LinuxGattBadValue : public BluezFixture, public ::testing::WithParamInterface<BadValue> {};

TEST_P(LinuxGattBadValue, IsLoggedAndDroppedBetweenGoodOnes) {
    const Watch watch = ConnectedWatch(false);
    Subscribe();
    mock.NotifyByValue(watch.output, {1});
    mock.UpdateProperties(watch.output, "org.bluez.GattCharacteristic1", {{"Value", GetParam().value()}});
    mock.NotifyByValue(watch.output, {2});
    // The good value 2 was sent after the bad one. Since notifications keep their order, its
    // arrival means the bad one has been dealt with, so neither the messages nor the log need a
    // further wait.
    ASSERT_TRUE(Received(Value({2})));
    EXPECT_EQ(Settle(), (std::vector<std::string>{Value({1}), Value({2})}));
    EXPECT_TRUE(Logged(log.Take(), std::string("Ignored ") + GetParam().logged + " from " + watch.output));
}

// One value has the wrong type, the other the right type but too many bytes: 100 * 1024 = 102400,
// against the 512 the object tree accepts.
INSTANTIATE_TEST_SUITE_P(
    Values, LinuxGattBadValue,
    ::testing::Values(BadValue{"Text", [] { return sdbus::Variant(std::string("not bytes")); },
                               "a Value of type s"},
                      BadValue{"HundredKilobytes", [] { return sdbus::Variant(Bytes(100 * 1024, 0x33)); },
                               "a Value of 102400 bytes"}),
    kCaseName);

// Writing and reading ----------------------------------------------------------------------------------

struct WriteKind {
    const char* name;
    bool withResponse;
    // The type option BlueZ's WriteValue is expected to get: a request is acknowledged by the
    // device, a command is not.
    const char* type;
};

class LinuxGattWrite : public BluezFixture, public ::testing::WithParamInterface<WriteKind> {};

TEST_P(LinuxGattWrite, TheWriteReachesBlueZWithItsBytesAndType) {
    const Watch watch = ConnectedWatch(false);
    const Bytes haptic{0x0a, 0x0a, 0x08, 0x01, 0x15, 0x00, 0x00, 0x00, 0x3f, 0x18, 0xf4, 0x03};
    std::vector<std::string> written;
    // Only length bytes are sent.
    Bytes buffer = haptic;
    // The buffer now has 13 bytes while the length passed is 12, so a backend that sent the whole
    // buffer would deliver the trailing 0xee and fail the comparison.
    buffer.push_back(0xee);
    gatt.WriteCharacteristic(kWatch, kService, kInput, buffer, static_cast<int>(haptic.size()),
                             GetParam().withResponse,
                             [&](std::string_view characteristic) { written.emplace_back(characteristic); });
    ASSERT_TRUE(RunUntil([&] { return !written.empty(); }));
    EXPECT_EQ(written, std::vector<std::string>{kInput});
    // WriteValue takes the bytes and then a dictionary of options, which are the two arguments
    // read from the recorded call below.
    const auto calls = mock.Calls(watch.input, "WriteValue");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][0].get<Bytes>(), haptic);
    auto options = calls[0][1].get<std::map<std::string, sdbus::Variant>>();
    EXPECT_EQ(options["type"].get<std::string>(), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinuxGattWrite,
                         ::testing::Values(WriteKind{"WithoutResponse", false, "command"},
                                           WriteKind{"WithResponse", true, "request"}),
                         kCaseName);

TEST_F(LinuxGattTest, AReadAnswersWithTheValue) {
    InitializeReady();
    const Watch watch = AddWatch(false);
    // ConnectedWatch is not used here because the value has to be in place between adding the
    // watch and connecting. Nothing is subscribed, so the value can reach the callback only
    // through the read.
    mock.UpdateProperties(watch.input, "org.bluez.GattCharacteristic1",
                          {{"Value", sdbus::Variant(Bytes{4, 5})}});
    Connect();
    std::vector<Bytes> values;
    gatt.ReadCharacteristic(kWatch, kService, kInput,
                            [&](std::string_view, std::span<const std::uint8_t> bytes) {
                                values.emplace_back(bytes.begin(), bytes.end());
                            });
    ASSERT_TRUE(RunUntil([&] { return !values.empty(); }));
    EXPECT_EQ(values, std::vector<Bytes>{Bytes({4, 5})});
}

// BlueZ's errors ---------------------------------------------------------------------------------------

struct Refusal {
    const char* name;
    // The D-Bus error name the mock answers with; it must appear in the text the receiver reports.
    const char* error;
    // Which object refuses, which method, and what a success looks like afterwards.
    enum class Operation { Connect, Subscribe, Write, Scan } operation;
};

class LinuxGattRefusal : public BluezFixture, public ::testing::WithParamInterface<Refusal> {
protected:
    // Runs the operation once; returns the message its success sends.
    std::string Run() {
        const std::string services[] = {kService};
        switch (GetParam().operation) {
            case Refusal::Operation::Connect:
                gatt.ConnectToPeripheral(kWatch, nullptr, nullptr, nullptr, nullptr);
                return "ConnectedPeripheral~" + std::string(kWatch);
            case Refusal::Operation::Subscribe:
                gatt.SubscribeCharacteristicWithDeviceAddress(kWatch, kService, kOutput, nullptr, nullptr);
                return NotificationState();
            case Refusal::Operation::Write:
                gatt.WriteCharacteristic(kWatch, kService, kInput, Bytes{1}, 1, false, nullptr);
                return "DidWriteCharacteristic~" + std::string(kInput);
            case Refusal::Operation::Scan:
                gatt.ScanForPeripheralsWithServices(services, nullptr, nullptr, false, true, 255);
                // No step of this test sets an RSSI, so the message carries the -79 that the mock
                // gives a new device.
                return Discovery(-79);
        }
        // The four operations all return above; this line gives the function a value on the path
        // the compiler still sees after the switch.
        return {};
    }
    // Makes the next call of the method behind the operation fail, on the object that owns it: the
    // device, the output, the input or the adapter. It has to run before Run.
    void Arm(const Watch& watch) {
        const std::string error = GetParam().error;
        switch (GetParam().operation) {
            case Refusal::Operation::Connect:
                mock.FailOnce(watch.device, "org.bluez.Device1", BluezMock::Connect(), error);
                break;
            case Refusal::Operation::Subscribe:
                // The test adds the watch as not acquirable, so subscribing goes through
                // StartNotify and that is the method to refuse.
                mock.FailOnce(watch.output, "org.bluez.GattCharacteristic1", BluezMock::StartNotify(), error);
                break;
            case Refusal::Operation::Write:
                mock.FailOnce(watch.input, "org.bluez.GattCharacteristic1", BluezMock::WriteValue(), error);
                break;
            case Refusal::Operation::Scan:
                mock.FailOnce("/org/bluez/hci0", "org.bluez.Adapter1", {"StartDiscovery", "", "", ""}, error);
                break;
        }
    }
};

TEST_P(LinuxGattRefusal, IsReportedAndTheRetryWorks) {
    InitializeReady();
    const Watch watch = AddWatch(false);
    // Subscribing and writing need a connected watch. Connecting must start without a link, since
    // the connection itself is under test, and scanning needs none.
    if (GetParam().operation == Refusal::Operation::Subscribe ||
        GetParam().operation == Refusal::Operation::Write)
        Connect();
    Arm(watch);
    std::vector<std::string> errors;
    // The error callback passed by the fixture's Initialize discards its text, so one that keeps
    // it is set on the receiver.
    Gatt::WithReceiver([&](BluetoothDeviceScript& receiver) {
        receiver.ErrorAction =
            Share<std::string_view>([&](std::string_view error) { errors.emplace_back(error); });
    });
    const std::string success = Run();
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
    EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
    // The refused attempt must not also announce success. This is checked before the retry, which
    // sends that very message.
    EXPECT_EQ(Count(success), 0u);
    // A refused connection owes a second message besides the error: the disconnection that ends
    // the attempt.
    if (GetParam().operation == Refusal::Operation::Connect) {
        EXPECT_TRUE(Received(Disconnected()));
    }

    // The refusal was armed for one call, so the same operation now goes through. The error count
    // staying at 1 shows that the retry raised none of its own.
    Run();
    EXPECT_TRUE(Received(success));
    EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LinuxGattRefusal,
    ::testing::Values(Refusal{"ConnectFailed", "org.bluez.Error.Failed", Refusal::Operation::Connect},
                      Refusal{"ConnectInProgress", "org.bluez.Error.InProgress", Refusal::Operation::Connect},
                      Refusal{"SubscribeNotPermitted", "org.bluez.Error.NotPermitted",
                              Refusal::Operation::Subscribe},
                      Refusal{"WriteNotConnected", "org.bluez.Error.NotConnected", Refusal::Operation::Write},
                      Refusal{"WriteFailed", "org.bluez.Error.Failed", Refusal::Operation::Write},
                      Refusal{"ScanFailed", "org.bluez.Error.Failed", Refusal::Operation::Scan}),
    kCaseName);

// Lifetime ---------------------------------------------------------------------------------------------

TEST_F(LinuxGattTest, DeInitializeAnswersAndTheBusGoesWithTheReceiver) {
    InitializeReady();
    int deinitialized = 0;
    gatt.DeInitialize([&] { ++deinitialized; });
    ASSERT_TRUE(RunUntil([&] { return deinitialized == 1; }));
    // The receiver's object is looked up one step after the answer, which leaves its removal that
    // step to take effect.
    engine->Step();
    EXPECT_EQ(SceneObject::Find("BluetoothLEReceiver"), nullptr);
    // Without a bus the backend asks nothing and answers nothing.
    gatt.ConnectToPeripheral(kWatch, nullptr, nullptr, nullptr, nullptr);
    // Nothing is compared after this call: the test passes when both calls return although the bus
    // is gone.
    gatt.Synchronize();
}

TEST_F(LinuxGattTest, ASecondEngineInitializesAfresh) {
    InitializeReady();
    engine.reset();
    // gatt lives on while the engine is replaced. The receiver's object and its spy belonged to
    // the first engine, so Initialize has to find a new receiver in the second one and put a new
    // spy on it.
    engine.emplace(clock);
    messages.clear();
    Initialize();
    EXPECT_TRUE(Received("Initialized"));
}

}  // namespace
