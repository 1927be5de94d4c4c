// The fake bluetoothd seen from a D-Bus client on a private bus: the object tree, discovery with filters,
// connecting, both ways of notifying, reads and writes, link loss and BlueZ's errors. Each frame waits for
// the bus, so what the daemon sent is in the client's hands when the frame is over.
#include "sim/platform/linux/BluezDaemon.h"

#include <gtest/gtest.h>
#include <sdbus-c++/sdbus-c++.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/VirtualClock.h"
#include "sim/radio/Radio.h"
#include "tests/support/PrivateBus.h"

using namespace std::chrono_literals;
using namespace Kavu::Sim;

namespace {

using Properties = std::map<std::string, sdbus::Variant>;
using ManagedObjects = std::map<sdbus::ObjectPath, std::map<std::string, Properties>>;
using Bytes = std::vector<std::uint8_t>;

const std::string kAdapter = "/org/bluez/hci0";
const std::string kThermometer = "AA:00:00:00:00:01";
// The device's object path is the adapter's path, then "dev_" and the address with its colons
// turned into underscores.
const std::string kThermometerPath = "/org/bluez/hci0/dev_AA_00_00_00_00_01";
const std::string kLamp = "AA:00:00:00:00:02";
const std::string kService = "0000fff0-0000-1000-8000-00805f9b34fb";
// The lamp's service differs from the thermometer's, so that a UUID filter can tell the two apart.
// The filter test also names it by its short form "eee0".
const std::string kLampService = "0000eee0-0000-1000-8000-00805f9b34fb";
const std::string kNotify = "0000fff1-0000-1000-8000-00805f9b34fb";
const std::string kWrite = "0000fff2-0000-1000-8000-00805f9b34fb";
const std::string kRead = "0000fff3-0000-1000-8000-00805f9b34fb";

// A peripheral that keeps its link, answers reads with 42 and records what it was written.
class Thermometer : public Peripheral {
public:
    // The defaults make the thermometer; the lamp is the same class with another address, name and
    // service. Both carry the same three characteristic UUIDs.
    explicit Thermometer(std::string address = kThermometer, std::string name = "Thermometer",
                         std::string service = kService)
        : Peripheral(
              {.address = std::move(address),
               .name = std::move(name),
               .advertisedServices = {service},
               .services = {{service,
                             {{kNotify, GattCharacteristic::Notify},
                              {kWrite, GattCharacteristic::Write | GattCharacteristic::WriteWithoutResponse},
                              {kRead, GattCharacteristic::Read}}}},
               .maxMtu = 185}) {}

    // Sends over the link saved by OnConnected and passes on the link's own verdict. The mutex is
    // held during the call and is not recursive, so the link must not call back into this object
    // from inside it.
    bool Notify(const Bytes& value) const {
        std::lock_guard lock(_mutex);
        return _link.Notify(kNotify, value);
    }
    void Lose() const {
        std::lock_guard lock(_mutex);
        _link.Lose();
    }
    std::vector<std::string> Heard() const {
        std::lock_guard lock(_mutex);
        return _heard;
    }

protected:
    // Keeps a copy of the link, since the tests notify and lose it later from outside the
    // callbacks. A second connection replaces it, so Notify and Lose act on the latest one.
    void OnConnected(const PeripheralLink& link) override {
        std::lock_guard lock(_mutex);
        _link = link;
    }
    // The characteristic is not recorded: only kNotify is declared with Notify here, so the bare
    // word is enough for the tests to compare.
    void OnSubscriptionChanged(const PeripheralLink&, const std::string&, bool enabled) override {
        Note(enabled ? "subscribed" : "unsubscribed");
    }
    void OnWrite(const PeripheralLink&, const std::string&, std::vector<std::uint8_t> value) override {
        Note("write " + std::string(value.begin(), value.end()));
    }
    std::vector<std::uint8_t> OnRead(const PeripheralLink&, const std::string&) override { return {42}; }

private:
    void Note(std::string what) {
        std::lock_guard lock(_mutex);
        _heard.push_back(std::move(what));
    }

    // Mutable because Notify, Lose and Heard are const and still have to lock.
    mutable std::mutex _mutex;
    PeripheralLink _link;
    std::vector<std::string> _heard;
};

// A call's answer once it came: "" for success, else the error's name.
struct Answer {
    std::mutex mutex;
    std::optional<std::string> error;
    // Gives nullopt while no reply has come, which is distinct from "" for success. The answer
    // stays in place, so a test may ask before and after running frames.
    std::optional<std::string> Take() {
        std::lock_guard lock(mutex);
        return error;
    }
};

// A client of org.bluez with its own event loop, writing down every signal the daemon sends.
class Client {
public:
    explicit Client(const std::string& address)
        : _connection(sdbus::createSessionBusConnectionWithAddress(address)) {
        // The handler runs on the connection's event loop thread, not on the test's. It turns a
        // signal into one line of the form "Member path", which the tests compare as text.
        _signals = _connection->addMatch("type='signal',sender='org.bluez'", [this](sdbus::Message& message) {
            std::string line = message.getMemberName() + " " + message.getPath();
            if (message.getMemberName() == "InterfacesAdded" ||
                message.getMemberName() == "InterfacesRemoved") {
                // The object manager sends these two signals from its own path, so the object that
                // came or went is the first argument. Without this step the line would name the
                // manager instead.
                sdbus::ObjectPath object;
                message >> object;
                line = message.getMemberName() + " " + object;
            }
            // The names of the changed properties are appended in the map's sorted order, whatever
            // order they were sent in. A change of UUIDs and ServicesResolved thus reads
            // "PropertiesChanged <path> ServicesResolved UUIDs". The list of invalidated
            // properties that follows in the message is left unread.
            if (message.getMemberName() == "PropertiesChanged") {
                std::string interface;
                Properties changed;
                message >> interface >> changed;
                for (const auto& [name, value] : changed) {
                    line += " " + name;
                    if (name == "Value") _values.push_back(value.get<Bytes>());
                }
            }
            std::lock_guard lock(_mutex);
            _heard.push_back(line);
        });
        // The loop starts only once the match is installed, so signals sent after the constructor
        // returns are seen.
        _connection->enterEventLoopAsync();
    }
    // Stops the loop thread before the members go. The signal handler uses _heard and _mutex,
    // which are destroyed earlier than the connection that runs it.
    ~Client() { _connection->leaveEventLoop(); }

    // The proxy borrows this client's connection, so it must not outlive the client.
    std::unique_ptr<sdbus::IProxy> Proxy(const std::string& path) {
        return sdbus::createProxy(*_connection, "org.bluez", path);
    }
    ManagedObjects Objects() {
        ManagedObjects objects;
        // Blocks until the reply is there. The tests call this between frames, with the clock
        // standing still, so it shows the tree as the last frame left it.
        Proxy("/")
            ->callMethod("GetManagedObjects")
            .onInterface("org.freedesktop.DBus.ObjectManager")
            .storeResultsTo(objects);
        return objects;
    }
    template <class T>
    T Get(const std::string& path, const std::string& interface, const std::string& property) {
        // A failed call or a value of another type throws, which ends the test that asked.
        return Proxy(path)->getProperty(property).onInterface(interface).get<T>();
    }
    // Calls without waiting for the answer, which may take radio time.
    template <class... Args>
    std::shared_ptr<Answer> Start(const std::string& path, const std::string& interface,
                                  const std::string& method, Args&&... args) {
        // Shared between the caller and the reply handler, so the handler can still write to it
        // when the caller has let go of its copy.
        auto answer = std::make_shared<Answer>();
        // Destroying a proxy drops its pending calls, so it has to live until the reply comes.
        auto proxy = std::shared_ptr<sdbus::IProxy>(Proxy(path));
        proxy->callMethodAsync(method)
            .onInterface(interface)
            .withArguments(std::forward<Args>(args)...)
            .uponReplyInvoke([answer, proxy](const sdbus::Error* error) {
                std::lock_guard lock(answer->mutex);
                answer->error = error ? error->getName() : "";
            });
        // The list holds the proxy for as long as the client lives. Were the handler's capture the
        // last reference, the proxy would be destroyed in the course of its own callback.
        _pending.push_back(proxy);
        return answer;
    }
    // The name of the error a call that answers at once ended with, "" for none.
    template <class... Args>
    std::string Call(const std::string& path, const std::string& interface, const std::string& method,
                     Args&&... args) {
        // Blocks the thread that also advances the clock, so it suits only calls the daemon
        // answers without radio time. Calls that need frames go through Start and Run.
        try {
            // With no results to store, sdbus-c++ sends the call when the temporary chain is
            // destroyed at the end of this statement. An error reply is thrown from there and
            // still lands in the catch below.
            Proxy(path)->callMethod(method).onInterface(interface).withArguments(std::forward<Args>(args)...);
            return "";
        } catch (const sdbus::Error& error) {
            return error.getName();
        }
    }
    // Empties the record as it reads it, so each call returns only what was heard since the one
    // before. Tests also call it just to drop the signals of their preparation.
    std::vector<std::string> TakeHeard() {
        std::lock_guard lock(_mutex);
        return std::exchange(_heard, {});
    }
    std::vector<Bytes> TakeValues() {
        std::lock_guard lock(_mutex);
        return std::exchange(_values, {});
    }

private:
    std::unique_ptr<sdbus::IConnection> _connection;
    // Owns the match: the handler stays registered for as long as this slot lives.
    sdbus::Slot _signals;
    std::mutex _mutex;
    std::vector<std::string> _heard;
    std::vector<Bytes> _values;
    std::vector<std::shared_ptr<sdbus::IProxy>> _pending;
};

// Compares whole lines. Looking for "... Connected" does not find a signal that changed Connected
// together with another property.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class BluezDaemonTest : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last, after the daemon and the client that are
    // connected to it.
    PrivateBus bus;
    VirtualClock clock;
    std::shared_ptr<Radio> radio;
    std::shared_ptr<Thermometer> thermometer;
    std::shared_ptr<BluezDaemon> daemon;
    std::optional<Client> client;
    // Read by SetUp when it starts the daemon, so a derived fixture has to change it before it
    // calls the base SetUp.
    BluezDaemon::Notifications notifications = BluezDaemon::Notifications::SocketsOrValues;

    // Both peripherals are on the radio before the daemon starts. A test can also call TearDown
    // and SetUp itself to get a new radio, daemon and client on the same bus and clock.
    void SetUp() override {
        radio = Radio::Create(clock);
        thermometer = std::make_shared<Thermometer>();
        radio->Add(thermometer);
        radio->Add(std::make_shared<Thermometer>(kLamp, "Lamp", kLampService));
        daemon = BluezDaemon::Start(radio, bus.Address(), notifications);
        client.emplace(bus.Address());
    }
    void TearDown() override {
        // The client goes first, while the daemon it talks to is still there. The bus outlives
        // both, so the old daemon has to be gone before another SetUp starts the next one as
        // org.bluez.
        client.reset();
        daemon.reset();
    }

    // Frames of 10 ms.
    void Run(std::chrono::milliseconds span) {
        // Rounds up to whole frames: 30 ms gives three, 25 ms also three (at 0, 10 and 20), and 0
        // ms none.
        for (auto passed = 0ms; passed < span; passed += 10ms) clock.Advance(10ms);
    }
    // Reads the object tree, not the signals, and skips objects without a Device1 interface, such
    // as the adapter. A set keeps the order of discovery out of the comparison.
    std::set<std::string> DevicesFound() {
        std::set<std::string> found;
        for (const auto& [path, interfaces] : client->Objects())
            if (interfaces.contains("org.bluez.Device1"))
                found.insert(interfaces.at("org.bluez.Device1").at("Address").get<std::string>());
        return found;
    }
    // Sets the filter before the session starts and leaves the session open, so discovery goes on
    // during whatever the test does next. A failed ASSERT returns only from this helper, not from
    // the test.
    void Discover(const Properties& filter = {}) {
        ASSERT_EQ(client->Call(kAdapter, "org.bluez.Adapter1", "SetDiscoveryFilter", filter), "");
        ASSERT_EQ(client->Call(kAdapter, "org.bluez.Adapter1", "StartDiscovery"), "");
        Run(200ms);
    }
    void Connect() {
        // The device has no object on the bus until discovery has seen it, so there would be
        // nothing to call Connect on.
        Discover();
        const auto answer = client->Start(kThermometerPath, "org.bluez.Device1", "Connect");
        Run(300ms);
        ASSERT_EQ(answer->Take(), std::optional<std::string>(""));
        // The GATT objects are in the tree by the time services count as resolved, so
        // CharacteristicPath can be used right after this helper.
        ASSERT_TRUE(client->Get<bool>(kThermometerPath, "org.bluez.Device1", "ServicesResolved"));
    }
    // Matches by UUID alone, although the lamp declares the same characteristics. That is
    // unambiguous because the tests connect only the thermometer. The result is "" when no object
    // matches, which the link loss test uses to show that the objects are gone.
    std::string CharacteristicPath(const std::string& uuid) {
        for (const auto& [path, interfaces] : client->Objects())
            if (interfaces.contains("org.bluez.GattCharacteristic1") &&
                interfaces.at("org.bluez.GattCharacteristic1").at("UUID").get<std::string>() == uuid)
                return path;
        return "";
    }
};

TEST_F(BluezDaemonTest, TreeStartsWithThePoweredAdapterUnderTheObjectManager) {
    const ManagedObjects objects = client->Objects();
    // Two peripherals are on the radio already, but nothing has been discovered, so neither has an
    // object yet.
    ASSERT_EQ(objects.size(), 1u);
    const Properties& adapter = objects.at(sdbus::ObjectPath(kAdapter)).at("org.bluez.Adapter1");
    EXPECT_TRUE(adapter.at("Powered").get<bool>());
    EXPECT_FALSE(adapter.at("Discovering").get<bool>());
}

TEST_F(BluezDaemonTest, DiscoveryReportsWhatTheFilterLetsThrough) {
    // The two Pattern cases show that it is matched as a prefix against names as well as
    // addresses: "Lam" finds one device, while the shared start of the addresses finds both.
    const struct {
        const char* name;
        Properties filter;
        std::set<std::string> found;
    } cases[] = {
        {"no filter", {}, {kThermometer, kLamp}},
        {"service",
         {{"Transport", sdbus::Variant(std::string("le"))},
          {"UUIDs", sdbus::Variant(std::vector<std::string>{kService})}},
         {kThermometer}},
        {"short service form", {{"UUIDs", sdbus::Variant(std::vector<std::string>{"eee0"})}}, {kLamp}},
        {"name prefix", {{"Pattern", sdbus::Variant(std::string("Lam"))}}, {kLamp}},
        {"address prefix",
         {{"Pattern", sdbus::Variant(std::string("AA:00:00:00:00:0"))}},
         {kThermometer, kLamp}},
        {"RSSI above the devices'", {{"RSSI", sdbus::Variant(std::int16_t{-40})}}, {}},
    };
    for (const auto& c : cases) {
        // A world of its own for each filter.
        TearDown();
        SetUp();
        Discover(c.filter);
        EXPECT_EQ(DevicesFound(), c.found) << c.name;
        // The session is open even when the filter lets nothing through, as in the RSSI case with
        // its empty result.
        EXPECT_TRUE(client->Get<bool>(kAdapter, "org.bluez.Adapter1", "Discovering")) << c.name;
    }
}

TEST_F(BluezDaemonTest, DiscoverySessionsAndTheirErrors) {
    // A key the daemon does not know makes it refuse the whole filter.
    const Properties bad{{"Colour", sdbus::Variant(std::string("red"))}};
    EXPECT_EQ(client->Call(kAdapter, "org.bluez.Adapter1", "SetDiscoveryFilter", bad),
              "org.bluez.Error.InvalidArguments");
    EXPECT_EQ(client->Call(kAdapter, "org.bluez.Adapter1", "StopDiscovery"), "org.bluez.Error.Failed");
    EXPECT_EQ(client->Call(kAdapter, "org.bluez.Adapter1", "StartDiscovery"), "");
    // Sessions belong to clients: a second start from the same client is refused, while the other
    // client's start further down succeeds on the same adapter.
    EXPECT_EQ(client->Call(kAdapter, "org.bluez.Adapter1", "StartDiscovery"), "org.bluez.Error.InProgress");
    Run(10ms);
    EXPECT_TRUE(Contains(client->TakeHeard(), "PropertiesChanged " + kAdapter + " Discovering"));

    // A second client's session keeps the adapter discovering when the first stops; its leaving the bus
    // ends its session.
    auto other = std::make_unique<Client>(bus.Address());
    EXPECT_EQ(other->Call(kAdapter, "org.bluez.Adapter1", "StartDiscovery"), "");
    EXPECT_EQ(client->Call(kAdapter, "org.bluez.Adapter1", "StopDiscovery"), "");
    EXPECT_TRUE(client->Get<bool>(kAdapter, "org.bluez.Adapter1", "Discovering"));
    // Destroying the client closes its bus connection with no StopDiscovery sent. The frame that
    // follows gives the daemon time to notice.
    other.reset();
    Run(10ms);
    EXPECT_FALSE(client->Get<bool>(kAdapter, "org.bluez.Adapter1", "Discovering"));
    // The property alone could change while the scan ran on, so the radio is asked as well.
    EXPECT_FALSE(radio->IsScanning());

    // Both sessions have ended by now, so the refusal can only come from the missing power and not
    // from a discovery in progress.
    client->Proxy(kAdapter)->setProperty("Powered").onInterface("org.bluez.Adapter1").toValue(false);
    EXPECT_EQ(client->Call(kAdapter, "org.bluez.Adapter1", "StartDiscovery"), "org.bluez.Error.NotReady");
}

TEST_F(BluezDaemonTest, ConnectResolvesServicesWithTheirObjectsFirst) {
    Discover();
    // Drops the signals of discovery, so that the first line heard belongs to the connection.
    client->TakeHeard();
    const auto answer = client->Start(kThermometerPath, "org.bluez.Device1", "Connect");
    // Both calls go over one connection and so arrive in order: the daemon already has the first
    // when this one comes. It is refused at once, with no frame run.
    EXPECT_EQ(client->Call(kThermometerPath, "org.bluez.Device1", "Connect"), "org.bluez.Error.InProgress");
    Run(300ms);
    EXPECT_EQ(answer->Take(), std::optional<std::string>(""));

    std::vector<std::string> heard = client->TakeHeard();
    // Discovery is still on, so changes of signal strength may fall between the lines whose order
    // matters here.
    std::erase_if(heard, [](const std::string& line) { return line.ends_with(" RSSI"); });
    // Connected, then every service and characteristic object, then the resolution.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "PropertiesChanged " + kThermometerPath + " Connected");
    EXPECT_EQ(heard.back(), "PropertiesChanged " + kThermometerPath + " ServicesResolved UUIDs");
    // Goes over everything between the first and the last line; with the minimum of three lines
    // that is index 1 alone. Writing i + 1 on the left avoids subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < heard.size(); ++i)
        EXPECT_TRUE(heard[i].starts_with("InterfacesAdded " + kThermometerPath + "/service")) << heard[i];
    EXPECT_TRUE(Contains(heard, "InterfacesAdded " + CharacteristicPath(kNotify)));
    const ManagedObjects objects = client->Objects();
    const Properties& notify =
        objects.at(sdbus::ObjectPath(CharacteristicPath(kNotify))).at("org.bluez.GattCharacteristic1");
    EXPECT_EQ(notify.at("Flags").get<std::vector<std::string>>(), std::vector<std::string>{"notify"});
    EXPECT_EQ(notify.at("MTU").get<std::uint16_t>(), 185);  // the largest both ends agree to
    const Properties& write =
        objects.at(sdbus::ObjectPath(CharacteristicPath(kWrite))).at("org.bluez.GattCharacteristic1");
    // The vectors are compared in order, so the daemon has to list the flags in just this
    // sequence. The peripheral declares them as a bit mask, which has no order of its own.
    EXPECT_EQ(write.at("Flags").get<std::vector<std::string>>(),
              (std::vector<std::string>{"write-without-response", "write"}));
    // A characteristic names its service by object path, and that path has to lead to an object in
    // the same tree.
    const auto service = write.at("Service").get<sdbus::ObjectPath>();
    EXPECT_EQ(objects.at(service).at("org.bluez.GattService1").at("UUID").get<std::string>(), kService);
    EXPECT_EQ(client->Call(kThermometerPath, "org.bluez.Device1", "Connect"),
              "org.bluez.Error.AlreadyConnected");
}

TEST_F(BluezDaemonTest, StartNotifyDeliversEveryValueWithinTheFrameItArrives) {
    Connect();
    const std::string path = CharacteristicPath(kNotify);
    // Subscribing takes radio time, hence Start and some frames. The refusal below needs none and
    // uses Call.
    const auto started = client->Start(path, "org.bluez.GattCharacteristic1", "StartNotify");
    Run(50ms);
    ASSERT_EQ(started->Take(), std::optional<std::string>(""));
    EXPECT_TRUE(client->Get<bool>(path, "org.bluez.GattCharacteristic1", "Notifying"));
    // The two ways of notifying exclude each other: while StartNotify is in force, no socket is
    // handed out.
    EXPECT_EQ(client->Call(path, "org.bluez.GattCharacteristic1", "AcquireNotify", Properties{}),
              "org.bluez.Error.NotPermitted");

    // The first byte differs in each round, so a value that came a frame late would show up as a
    // wrong or extra one in the next comparison.
    for (std::uint8_t i = 0; i < 20; ++i) {
        ASSERT_TRUE(thermometer->Notify({i, 0xff}));
        Run(10ms);
        // Nothing still on its way when the frame is over.
        EXPECT_EQ(client->TakeValues(), std::vector<Bytes>{Bytes({i, 0xff})});
    }
    // StopNotify is answered at once, but the peripheral hears of it by radio, so frames have to
    // run before its record is compared.
    EXPECT_EQ(client->Call(path, "org.bluez.GattCharacteristic1", "StopNotify"), "");
    EXPECT_EQ(client->Call(path, "org.bluez.GattCharacteristic1", "StopNotify"), "org.bluez.Error.Failed");
    Run(50ms);
    EXPECT_EQ(thermometer->Heard(), (std::vector<std::string>{"subscribed", "unsubscribed"}));
}

TEST_F(BluezDaemonTest, AcquiredNotificationsArriveOnePacketPerReadUntilTheClientCloses) {
    Connect();
    const std::string path = CharacteristicPath(kNotify);
    sdbus::UnixFd fd;
    std::uint16_t mtu = 0;
    // Done by hand because Answer keeps only the error, while this reply carries a descriptor and
    // an MTU. The proxy has to stay in scope until the reply is in.
    auto proxy = client->Proxy(path);
    auto pending =
        proxy->callMethodAsync("AcquireNotify")
            .onInterface("org.bluez.GattCharacteristic1")
            .withArguments(Properties{})
            .uponReplyInvoke([&](const sdbus::Error* error, sdbus::UnixFd given, std::uint16_t givenMtu) {
                // A failure here leaves only the handler. The test itself then stops at the check
                // for a valid descriptor.
                ASSERT_EQ(error, nullptr);
                // Moving takes over the descriptor; otherwise the parameter would close it when
                // the handler returns.
                fd = std::move(given);
                mtu = givenMtu;
            });
    Run(50ms);
    ASSERT_TRUE(fd.isValid());
    EXPECT_EQ(mtu, 185);
    EXPECT_TRUE(client->Get<bool>(path, "org.bluez.GattCharacteristic1", "NotifyAcquired"));
    EXPECT_EQ(client->Call(path, "org.bluez.GattCharacteristic1", "StartNotify"),
              "org.bluez.Error.NotPermitted");

    // The client's reader, as a backend has one.
    std::mutex mutex;
    std::vector<Bytes> packets;
    // Captures the plain number and not the UnixFd, so the descriptor still belongs to the test,
    // which must keep it open until this thread has ended.
    std::jthread reader([&, socket = fd.get()] {
        for (;;) {
            Bytes packet(512);
            // Each recv is stored as one packet, so the comparison below also checks that values
            // are neither merged nor split. The buffer of 512 bytes is well above the largest
            // value sent.
            const ssize_t got = ::recv(socket, packet.data(), packet.size(), 0);
            // Zero means the socket was shut down and a negative result is an error; both end the
            // reader.
            if (got <= 0) return;
            packet.resize(static_cast<std::size_t>(got));
            std::lock_guard lock(mutex);
            packets.push_back(std::move(packet));
        }
    });
    // 182 bytes is the most one notification can carry here: the MTU of 185 less the 3 bytes of
    // the ATT header. The short values around it show that order and lengths are kept.
    const std::vector<Bytes> sent = {{1, 2, 3}, Bytes(182, 7), {9}};
    for (const Bytes& value : sent) thermometer->Notify(value);
    Run(10ms);
    {
        // Read by the end of the frame they arrived in.
        std::lock_guard lock(mutex);
        EXPECT_EQ(packets, sent);
    }
    EXPECT_TRUE(client->TakeValues().empty());  // nothing through Value meanwhile

    ::shutdown(fd.get(), SHUT_RDWR);
    // The shutdown wakes the recv that is blocking the reader. Joining before the descriptor is
    // closed makes sure the thread no longer uses its number.
    reader.join();
    // Assigning an empty UnixFd closes the client's end. No StopNotify is sent: the closing itself
    // is what ends the subscription, as the peripheral's "unsubscribed" shows.
    fd = sdbus::UnixFd();
    thermometer->Notify({4});
    Run(50ms);
    EXPECT_FALSE(client->Get<bool>(path, "org.bluez.GattCharacteristic1", "NotifyAcquired"));
    EXPECT_EQ(thermometer->Heard(), (std::vector<std::string>{"subscribed", "unsubscribed"}));
}

TEST_F(BluezDaemonTest, WritesOfBothKindsAndReads) {
    Connect();
    const std::string write = CharacteristicPath(kWrite);
    const std::string read = CharacteristicPath(kRead);
    const struct {
        const char* type;
        const char* bytes;
        const char* error;
    } cases[] = {
        {"request", "with", ""},
        {"command", "without", ""},
        {"reliable", "none", "org.bluez.Error.InvalidArguments"},
    };
    for (const auto& c : cases) {
        const Properties options{{"type", sdbus::Variant(std::string(c.type))}};
        // The range stops before the terminating zero, so the peripheral hears exactly the word
        // from the table.
        const auto answer = client->Start(write, "org.bluez.GattCharacteristic1", "WriteValue",
                                          Bytes(c.bytes, c.bytes + std::strlen(c.bytes)), options);
        Run(30ms);
        EXPECT_EQ(answer->Take(), std::optional<std::string>(c.error)) << c.type;
    }
    // "write none" is missing: the write with the unsupported type was refused before it reached
    // the peripheral.
    EXPECT_EQ(thermometer->Heard(), (std::vector<std::string>{"write with", "write without"}));
    // This characteristic is declared with Read only, so the daemon can refuse the write without
    // asking the peripheral.
    EXPECT_EQ(client->Call(read, "org.bluez.GattCharacteristic1", "WriteValue", Bytes{1}, Properties{}),
              "org.bluez.Error.NotPermitted");

    Bytes value;
    auto proxy = client->Proxy(read);
    auto pending = proxy->callMethodAsync("ReadValue")
                       .onInterface("org.bluez.GattCharacteristic1")
                       .withArguments(Properties{})
                       .uponReplyInvoke([&](const sdbus::Error* error, Bytes got) {
                           ASSERT_EQ(error, nullptr);
                           value = std::move(got);
                       });
    Run(30ms);
    EXPECT_EQ(value, Bytes{42});
    // The value that was read is also kept in the Value property, where a client can get it with
    // no further radio traffic.
    EXPECT_EQ(client->Get<Bytes>(read, "org.bluez.GattCharacteristic1", "Value"), Bytes{42});
}

TEST_F(BluezDaemonTest, LinkLossEndsTheConnectionAndItsCallsAndASecondConnectWorks) {
    Connect();
    const std::string read = CharacteristicPath(kRead);
    client->TakeHeard();
    thermometer->Lose();
    Run(20ms);
    // Silent until the supervision time-out: a read waits and then fails with the link.
    const auto answer = client->Start(read, "org.bluez.GattCharacteristic1", "ReadValue", Properties{});
    // Five seconds of virtual time are 500 frames, enough for the supervision time-out to pass.
    Run(5s);
    EXPECT_EQ(answer->Take(), std::optional<std::string>("org.bluez.Error.NotConnected"));
    EXPECT_FALSE(client->Get<bool>(kThermometerPath, "org.bluez.Device1", "Connected"));
    const auto heard = client->TakeHeard();
    // The two properties change in separate signals: Contains matches whole lines, so a single
    // signal with both names would satisfy neither check.
    EXPECT_TRUE(Contains(heard, "PropertiesChanged " + kThermometerPath + " ServicesResolved"));
    EXPECT_TRUE(Contains(heard, "PropertiesChanged " + kThermometerPath + " Connected"));
    EXPECT_EQ(CharacteristicPath(kRead), "");  // the GATT objects went with the link
    EXPECT_EQ(client->Call(kThermometerPath, "org.bluez.Device1", "Disconnect"),
              "org.bluez.Error.NotConnected");

    // Discover is not called again: the device object outlives the lost link, and only its GATT
    // objects are gone.
    const auto again = client->Start(kThermometerPath, "org.bluez.Device1", "Connect");
    Run(300ms);
    EXPECT_EQ(again->Take(), std::optional<std::string>(""));
    EXPECT_TRUE(client->Get<bool>(kThermometerPath, "org.bluez.Device1", "ServicesResolved"));
}

TEST_F(BluezDaemonTest, DisconnectAnswersOnceTheLinkIsDown) {
    Connect();
    const auto answer = client->Start(kThermometerPath, "org.bluez.Device1", "Disconnect");
    // No frame has run since the call was sent, so the link is still up and there must be no
    // answer yet.
    EXPECT_EQ(answer->Take(), std::nullopt);
    Run(50ms);
    EXPECT_EQ(answer->Take(), std::optional<std::string>(""));
    EXPECT_FALSE(client->Get<bool>(kThermometerPath, "org.bluez.Device1", "Connected"));
    EXPECT_EQ(
        client->Call(kAdapter, "org.bluez.Adapter1", "RemoveDevice", sdbus::ObjectPath(kThermometerPath)),
        "");
    // The clock stands still between the removal and this look at the tree, so no new
    // advertisement can bring the device back.
    EXPECT_EQ(DevicesFound(), std::set<std::string>{kLamp});
}

class BluezDaemonValuesOnlyTest : public BluezDaemonTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which hands the mode to the daemon as it starts.
        notifications = BluezDaemon::Notifications::ValuesOnly;
        BluezDaemonTest::SetUp();
    }
};

TEST_F(BluezDaemonValuesOnlyTest, NoCharacteristicCanBeAcquired) {
    Connect();
    const std::string path = CharacteristicPath(kNotify);
    // The property has to be absent altogether, not just false, so that a client can tell from the
    // tree that sockets are not offered.
    EXPECT_FALSE(client->Objects()
                     .at(sdbus::ObjectPath(path))
                     .at("org.bluez.GattCharacteristic1")
                     .contains("NotifyAcquired"));
    const auto answer = client->Start(path, "org.bluez.GattCharacteristic1", "AcquireNotify", Properties{});
    Run(10ms);
    // NotSupported marks a daemon that does not offer sockets at all, as against NotPermitted when
    // StartNotify is already in use.
    EXPECT_EQ(answer->Take(), std::optional<std::string>("org.bluez.Error.NotSupported"));
}

}  // namespace
