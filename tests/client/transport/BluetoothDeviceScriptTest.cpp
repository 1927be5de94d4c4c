/*
 * Drives the Bluetooth receiver through the text messages a backend sends it and checks which
 * callbacks run, in which order and with which arguments. A message is a kind and its fields
 * joined by "~"; the fixture's callbacks write a line to a journal, which the tests take and
 * compare. The first tests cover how messages are parsed and how missing callbacks are handled.
 * Later ones cover the receiver's lifetime, exceptions, messages sent from inside callbacks,
 * changes to callbacks in mid-stream, and logging.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "sdk/client/transport/DummyGatt.h"
#include "sdk/client/transport/GattImpl.h"
#include "tests/client/logging/LoggedLines.h"
#include "tests/client/transport/ReceiverFixture.h"

using Kavu::KavuLogger;
using Kavu::LogLevel;
using Lines = std::vector<std::string>;

namespace {

// The messages are sent in order to one receiver, and expected is the whole journal afterwards. An
// empty list means that the messages are dropped without reaching a callback.
struct MessageCase {
    const char* name;
    Lines messages;
    Lines expected;
};

// A field that fails to parse has different effects: a bad RSSI is passed on as 0 and a bad
// advertisement as no bytes, while a bad MTU or value payload drops the call. In
// "A~Kavu~Watch~-50~AgEG" the address is the first field after the kind and RSSI and data are the
// last two, so what lies between them, separator included, is the name.
const MessageCase kMessageCases[] = {
    {"initialized", {"Initialized"}, {"Initialized"}},
    {"kind by prefix of the whole message",
     {"Initializedfoo", "Initialized~x~y"},
     {"Initialized", "Initialized"}},
    {"error alone passes the empty string", {"Error"}, {"Error()"}},
    {"error with text", {"Error~boom"}, {"Error(boom)"}},
    {"error keeps only field 1", {"Error~a~b"}, {"Error(a)"}},
    {"connected", {"ConnectedPeripheral~AA:BB"}, {"Connected(AA:BB)"}},
    {"connected without address", {"ConnectedPeripheral"}, {}},
    {"an empty trailing field counts", {"ConnectedPeripheral~"}, {"Connected()"}},
    {"disconnected calls both disconnect callbacks",
     {"DisconnectedPeripheral~X"},
     {"ConnectedDisconnect(X)", "Disconnected(X)"}},
    {"discovered", {"DiscoveredPeripheral~X~W"}, {"Discovered(X,W)"}},
    {"discovered too short", {"DiscoveredPeripheral~X"}, {}},
    {"discovered twice is new once",
     {"DiscoveredPeripheral~X~W", "DiscoveredPeripheral~X~W"},
     {"Discovered(X,W)"}},
    {"same address, another name is new",
     {"DiscoveredPeripheral~X~W", "DiscoveredPeripheral~X~V"},
     {"Discovered(X,W)", "Discovered(X,V)"}},
    {"advertisement with every discovery",
     {"DiscoveredPeripheral~X~W~-60~AAE=", "DiscoveredPeripheral~X~W~-61~AQ=="},
     {"Discovered(X,W)", "Advertising(X,W,-60,[00 01])", "Advertising(X,W,-61,[01])"}},
    {"rssi that is no integer, empty advertisement",
     {"DiscoveredPeripheral~X~W~abc~"},
     {"Discovered(X,W)", "Advertising(X,W,0,[])"}},
    {"empty rssi and advertisement",
     {"DiscoveredPeripheral~X~W~~"},
     {"Discovered(X,W)", "Advertising(X,W,0,[])"}},
    {"advertisement that is no Base64",
     {"DiscoveredPeripheral~X~W~-5~AAE"},
     {"Discovered(X,W)", "Advertising(X,W,-5,[])"}},
    {"four fields carry no advertisement", {"DiscoveredPeripheral~X~W~-60"}, {"Discovered(X,W)"}},
    {"a name that holds the separator, read between the address and the last two fields",
     {"DiscoveredPeripheral~A~Kavu~Watch~-50~AgEG", "DiscoveredPeripheral~A~~Kavu~~-51~AQ=="},
     {"Discovered(A,Kavu~Watch)", "Advertising(A,Kavu~Watch,-50,[02 01 06])", "Discovered(A,~Kavu~)",
      "Advertising(A,~Kavu~,-51,[01])"}},
    {"retrieved",
     {"RetrievedConnectedPeripheral~X~W", "RetrievedConnectedPeripheral~X~W"},
     {"Retrieved(X,W)", "Retrieved(X,W)"}},
    {"retrieved too short", {"RetrievedConnectedPeripheral~X"}, {}},
    {"service", {"DiscoveredService~X~180D"}, {"Service(X,180D)"}},
    {"service with empty fields", {"DiscoveredService~~"}, {"Service(,)"}},
    {"service too short", {"DiscoveredService~X"}, {}},
    {"characteristic", {"DiscoveredCharacteristic~X~S~C"}, {"Characteristic(X,S,C)"}},
    {"a longer kind name is still the characteristic kind",
     {"DiscoveredCharacteristics~X~S~C"},
     {"Characteristic(X,S,C)"}},
    {"characteristic too short", {"DiscoveredCharacteristic~X~S"}, {}},
    {"write", {"DidWriteCharacteristic~C"}, {"Write(C)"}},
    {"notification state, exact key",
     {"DidUpdateNotificationStateForCharacteristic~X~F9D6"},
     {"Notification(F9D6)", "NotificationWithAddress(X,F9D6)"}},
    {"notification state is not lower-cased",
     {"DidUpdateNotificationStateForCharacteristic~x~F9D6",
      "DidUpdateNotificationStateForCharacteristic~X~f9d6"},
     {}},
    {"value under the lower-cased key",
     {"DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE="},
     {"Value(f9d60371-abcd,[00 01])", "ValueWithAddress(X,f9d60371-abcd,[00 01])"}},
    {"value with a longer kind name and a field after the payload, which is not read",
     {"DidUpdateValueForCharacteristics~X~F9D60371-ABCD~AAE=~AP8="},
     {"Value(f9d60371-abcd,[00 01])", "ValueWithAddress(X,f9d60371-abcd,[00 01])"}},
    {"a payload is read up to the next separator, so what follows never mends or spoils it",
     {"DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE=~",
      "DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AA=E~AAE=",
      "DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AA~E="},
     {"Value(f9d60371-abcd,[00 01])", "ValueWithAddress(X,f9d60371-abcd,[00 01])"}},
    {"value address is exact", {"DidUpdateValueForCharacteristic~x~F9D60371-ABCD~AAE="}, {}},
    {"value that decodes to no bytes", {"DidUpdateValueForCharacteristic~X~F9D60371-ABCD~"}, {}},
    {"value that is no Base64", {"DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AA=E"}, {}},
    {"value too short", {"DidUpdateValueForCharacteristic~X~F9D60371-ABCD"}, {}},
    {"mtu", {"MtuChanged~X~185"}, {"Mtu(X,185)"}},
    {"mtu that is no integer", {"MtuChanged~X~big", "MtuChanged~X~185x", "MtuChanged~X~"}, {}},
    {"mtu too short", {"MtuChanged~X"}, {}},
    {"unknown kinds and the empty message",
     {"Unknown~X", "", "~", "initialized", "ConnectedPeripheraX~A"},
     {}},
};

}  // namespace

TEST_F(ReceiverFixture, MessagesReachTheirCallbacks) {
    for (const MessageCase& c : kMessageCases) {
        // Whether a discovery is new is judged by this list, which outlives a case. Without
        // clearing it, X with the name W would be new only in the first case that sends it.
        Gatt::WithReceiver([](BluetoothDeviceScript& r) { r.DiscoveredDeviceList.clear(); });
        for (const std::string& message : c.messages) Send(message);
        EXPECT_EQ(TakeJournal(), c.expected) << c.name;
    }
}

TEST_F(ReceiverFixture, DiscoveriesAndRetrievalsFillTheDeviceList) {
    for (const char* message :
         {"DiscoveredPeripheral~X~W", "DiscoveredPeripheral~X~W~1~", "RetrievedConnectedPeripheral~Y~V",
          "RetrievedConnectedPeripheral~Y~V", "DiscoveredPeripheral~X~V"})
        Send(message);
    // A discovery is stored as address and name, and only once per pair, so the second X|W adds
    // nothing and X|V does. A retrieval stores the address alone and does so each time.
    EXPECT_EQ(Receiver()->DiscoveredDeviceList, (Lines{"X|W", "Y", "Y", "X|V"}));
}

TEST_F(ReceiverFixture, EmptyCallbacksAndMissingEntriesAreSkipped) {
    Gatt::WithReceiver([](BluetoothDeviceScript& r) {
        // Three ways for a callback to be missing: an empty action, an empty entry in a map, and
        // no entry for the device at all.
        r.ConnectedDisconnectPeripheralAction = nullptr;
        r.DidUpdateCharacteristicValueAction["X"][std::string(kValueKey)] = nullptr;
        r.DidUpdateNotificationStateForCharacteristicAction.erase("X");
    });
    Send("DisconnectedPeripheral~X");
    Send("DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE=");
    Send("DidUpdateNotificationStateForCharacteristic~X~F9D6");
    // Each message has two callbacks to serve, and the one that is still set has to run although
    // its partner is missing.
    EXPECT_EQ(TakeJournal(), (Lines{"Disconnected(X)", "ValueWithAddress(X,f9d60371-abcd,[00 01])",
                                    "NotificationWithAddress(X,F9D6)"}));
}

TEST_F(ReceiverFixture, AbsentMessagesAreIgnoredAndDataWithoutAddressUsesEmptyKeys) {
    // A message without a text is not the same as an empty one, and neither of these two may leave
    // a line in the journal.
    engine.SendMessage("BluetoothLEReceiver", "OnBluetoothMessage", std::nullopt);
    engine.SendMessage("BluetoothLEReceiver", "OnBluetoothData", std::nullopt);
    // OnBluetoothData carries only the payload, so address and characteristic are empty strings,
    // both as lookup keys and as arguments.
    engine.SendMessage("BluetoothLEReceiver", "OnBluetoothData", "AAE=");
    EXPECT_EQ(TakeJournal(), (Lines{"Value(,[00 01])", "ValueWithAddress(,,[00 01])"}));
}

TEST_F(ReceiverFixture, MessagesBeforeTheFirstFrameAreDispatchedAndTheFirstFrameKeepsEntries) {
    Send("DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AQ==");
    Send("DiscoveredPeripheral~X~W");
    // The receiver has handled messages before its first frame, so starting up must not reset its
    // fields.
    engine.Step();
    Send("DidUpdateValueForCharacteristic~X~F9D60371-ABCD~Ag==");
    Send("DiscoveredPeripheral~X~W");
    // Discovered appears once for two equal messages, which shows that the list filled before the
    // frame is still there after it. The value callbacks answer on both sides of the frame.
    EXPECT_EQ(TakeJournal(),
              (Lines{"Value(f9d60371-abcd,[01])", "ValueWithAddress(X,f9d60371-abcd,[01])", "Discovered(X,W)",
                     "Value(f9d60371-abcd,[02])", "ValueWithAddress(X,f9d60371-abcd,[02])"}));
}

TEST_F(ReceiverFixture, DeInitializedDestroysTheReceiverAfterTheMessageThenCallsItsAction) {
    Gatt::WithReceiver([this](BluetoothDeviceScript& r) {
        r.DeinitializedAction = Share<>([this] {
            // The object is going but not yet gone: it is no longer found by name.
            Record(SceneObject::Find("BluetoothLEReceiver") ? "deinitialized, found"
                                                            : "deinitialized, not found");
        });
    });
    // Sent through the engine, so by the time this returns the object is destroyed as well, not
    // just marked for it.
    Send("DeInitialized");
    EXPECT_EQ(TakeJournal(), (Lines{"deinitialized, not found"}));
    EXPECT_EQ(SceneObject::Find("BluetoothLEReceiver"), nullptr);
    EXPECT_EQ(Receiver(), nullptr);

    // The next initialisation makes a fresh receiver whose fields start empty.
    Gatt::InitSceneObject([this] { Record("Initialized again"); }, nullptr);
    // An assertion rather than an expectation, as the next lines dereference the receiver.
    ASSERT_NE(Receiver(), nullptr);
    EXPECT_EQ(Receiver()->ConnectedPeripheralAction, nullptr);
    EXPECT_TRUE(Receiver()->DidUpdateCharacteristicValueAction.empty());
    Send("Initialized");
    Send("ConnectedPeripheral~X");
    // No line for the connection: the callbacks set on the old receiver did not carry over to the
    // new one.
    EXPECT_EQ(TakeJournal(), (Lines{"Initialized again"}));
}

// Called by a backend directly, outside any engine message or frame: the receiver still goes only once
// the message has been handled.
TEST_F(ReceiverFixture, DeInitializedOutsideAnEngineMessageDestroysTheReceiverAfterIt) {
    // Two ways in: a direct call, and a queue that is drained. Both have to delay the destruction,
    // because the receiver's own method is still running when the action is called.
    const std::vector<std::function<void(BluetoothDeviceScript&)>> entries{
        [](BluetoothDeviceScript& r) { r.OnBluetoothMessage("DeInitialized"); },
        [](BluetoothDeviceScript& r) {
            {
                std::lock_guard lock(r.QueueMutex());
                // The second message must not be delivered, since the first one ends the receiver.
                // A "Connected(B)" in the journal would show that the drain went on.
                r.MessagesToProcess = {"DeInitialized", "ConnectedPeripheral~B"};
            }
            r.DrainQueuedMessages();
        },
    };
    for (const auto& deliver : entries) {
        // The round before destroyed its receiver, so each one needs a new one with its callbacks
        // registered again.
        Gatt::InitSceneObject({}, {});
        RegisterEverything();
        Gatt::WithReceiver([this](BluetoothDeviceScript& r) {
            r.DeinitializedAction = Share<>([this] { Record(Receiver() ? "still there" : "already gone"); });
        });
        deliver(*Receiver());
        // The action still finds the receiver; once the call has returned it is gone, without a
        // frame in between.
        EXPECT_EQ(TakeJournal(), (Lines{"still there"}));
        EXPECT_EQ(Receiver(), nullptr);
        EXPECT_EQ(SceneObject::Find("BluetoothLEReceiver"), nullptr);
    }
}

TEST_F(ReceiverFixture, ACallbackThatThrowsEndsOnlyItsOwnMessage) {
    Gatt::WithReceiver([](BluetoothDeviceScript& r) {
        // Takes the place of the first of the two callbacks that a disconnect calls.
        r.ConnectedDisconnectPeripheralAction =
            Share<SV>([](SV) { throw std::runtime_error("parse error"); });
    });
    LogCapture log;
    // Posted messages wait for the frame, so both are delivered by the one Step() below, and the
    // exception from the first has a second one to spoil.
    engine.PostMessage("BluetoothLEReceiver", "OnBluetoothMessage", "DisconnectedPeripheral~X");
    engine.PostMessage("BluetoothLEReceiver", "OnBluetoothMessage",
                       "DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE=");
    engine.Step();
    EXPECT_TRUE(log.Contains("parse error"));
    // "Disconnected(X)" is missing, because the exception skips the rest of its own message. The
    // value message after it arrives in full.
    EXPECT_EQ(TakeJournal(),
              (Lines{"Value(f9d60371-abcd,[00 01])", "ValueWithAddress(X,f9d60371-abcd,[00 01])"}));
}

TEST_F(ReceiverFixture, AMessageDeliveredFromInsideACallbackKeepsTheOuterOnesValues) {
    Gatt::WithReceiver([this](BluetoothDeviceScript& r) {
        r.DidUpdateCharacteristicValueAction["X"][std::string(kValueKey)] =
            Share<SV, Bytes>([this](SV c, Bytes b) {
                // Recorded before the inner message is sent, so the journal shows the order of
                // nesting.
                Record("Value", c, b);
                // Delivered at once, while the outer message still has its second callback to
                // come. Name and payload are longer than the outer ones, so if both shared a
                // buffer, the outer values would be overwritten.
                Send(
                    "DidUpdateValueForCharacteristic~Y~OTHER-CHARACTERISTIC-WITH-A-LONG-NAME~"
                    "AAECAwQFBgcICQoLDA0ODw==");
            });
        // The key is in lower case because the characteristic of a value message is lower-cased
        // before the lookup. Y has no plain callback, so only this one answers.
        r.DidUpdateCharacteristicValueWithDeviceAddressAction["Y"]["other-characteristic-with-a-long-name"] =
            Share<SV, SV, Bytes>([this](SV a, SV, Bytes b) { Record("Inner", a, b); });
    });
    Send("DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE=");
    // The last line has to show the outer address, characteristic and bytes, as they were before
    // the inner message ran.
    EXPECT_EQ(TakeJournal(), (Lines{"Value(f9d60371-abcd,[00 01])",
                                    "Inner(Y,[00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F])",
                                    "ValueWithAddress(X,f9d60371-abcd,[00 01])"}));
}

TEST_F(ReceiverFixture, TheAddressedValueCallbackIsLookedUpAfterThePlainOneRan) {
    Gatt::WithReceiver([this](BluetoothDeviceScript& r) {
        r.DidUpdateCharacteristicValueAction["X"][std::string(kValueKey)] =
            Share<SV, Bytes>([this](SV, Bytes) {
                Record("Plain");
                // Taken from inside a callback on the dispatching thread, so the receiver has to
                // allow its fields to be changed at this point.
                Gatt::WithReceiver([this](BluetoothDeviceScript& inner) {
                    inner.DidUpdateCharacteristicValueWithDeviceAddressAction["X"][std::string(kValueKey)] =
                        Share<SV, SV, Bytes>([this](SV, SV, Bytes) { Record("Replacement"); });
                });
            });
    });
    Send("DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE=");
    // "ValueWithAddress" is absent: had both callbacks been fetched before the first ran, the old
    // one would have been called here.
    EXPECT_EQ(TakeJournal(), (Lines{"Plain", "Replacement"}));
}

// The receiver keeps the last stream's callbacks between messages; every change stored under the lock,
// by any thread and by any way of taking the lock, must reach the next message.
TEST_F(ReceiverFixture, EachMessageOfAStreamReachesWhatIsStoredWhenItArrives) {
    const SV message = "DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE=";
    const struct {
        const char* name;
        std::function<void()> change;
        Lines expected;
    } cases[] = {
        {"replaced by a backend",
         [this] {
             Gatt::WithReceiver([this](BluetoothDeviceScript& r) {
                 r.DidUpdateCharacteristicValueAction["X"][std::string(kValueKey)] =
                     Share<SV, Bytes>([this](SV, Bytes) { Record("New"); });
             });
         },
         {"New", "ValueWithAddress(X,f9d60371-abcd,[00 01])"}},
        {"erased under a lock taken directly",
         [] {
             // Goes round WithReceiver on purpose: a change has to be noticed from the lock
             // itself, not only through that helper.
             std::lock_guard lock(Gatt::ReceiverMutex());
             Gatt::bluetoothDeviceScript()->DidUpdateCharacteristicValueWithDeviceAddressAction.erase("X");
         },
         {"Value(f9d60371-abcd,[00 01])"}},
        {"stored from another thread",
         [this] {
             // Joined before the next message is sent, so the change is surely stored by then.
             std::thread([this] {
                 Gatt::WithReceiver([this](BluetoothDeviceScript& r) {
                     r.DidUpdateCharacteristicValueWithDeviceAddressAction["X"][std::string(kValueKey)] =
                         Share<SV, SV, Bytes>([this](SV, SV, Bytes) { Record("FromThread"); });
                 });
             }).join();
         },
         {"Value(f9d60371-abcd,[00 01])", "FromThread"}},
        {"only read by other messages",
         [this] { Send("DidUpdateNotificationStateForCharacteristic~X~F9D6"); },
         {"Notification(F9D6)", "NotificationWithAddress(X,F9D6)", "Value(f9d60371-abcd,[00 01])",
          "ValueWithAddress(X,f9d60371-abcd,[00 01])"}},
    };
    for (const auto& c : cases) {
        // Undoes what the case before replaced or erased.
        RegisterEverything();
        // Makes the receiver keep the callbacks of this stream. Without this first message, the
        // one after the change would be looked up afresh and the test would prove nothing.
        Send(message);
        TakeJournal();
        c.change();
        Send(message);
        EXPECT_EQ(TakeJournal(), c.expected) << c.name;
    }
}

// The receiver holds the stream's callbacks between messages; one the backend let go of is released at the
// end of the message under way or by the next frame, whoever let go and from whichever thread.
TEST_F(ReceiverFixture, ACallbackTheBackendLetGoOfIsReleasedByTheNextFrame) {
    const SV message = "DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE=";
    // Empties only the map, that is, the backend's hold on the callback; the receiver may still
    // have its own.
    const auto forget = [] {
        Gatt::WithReceiver(
            [](BluetoothDeviceScript& r) { r.DidUpdateCharacteristicValueWithDeviceAddressAction.clear(); });
    };
    const struct {
        const char* name;
        // When set, the callback clears the map that holds it while it is running, so it has to be
        // kept alive until it returns.
        bool fromItsOwnCall;
        std::function<void()> letGo;
        bool frameNeeded;
    } cases[] = {
        {"from its own call", true, forget, false},
        {"between messages", false, forget, true},
        {"from another thread", false, [&] { std::thread(forget).join(); }, true},
    };
    for (const auto& c : cases) {
        // Counts the holders of the callback: the test has one reference and the closure has
        // another for as long as it exists.
        const auto held = std::make_shared<int>(0);
        Gatt::WithReceiver([&](BluetoothDeviceScript& r) {
            r.DidUpdateCharacteristicValueWithDeviceAddressAction["X"][std::string(kValueKey)] =
                Share<SV, SV, Bytes>([held, &c](SV, SV, Bytes) {
                    if (c.fromItsOwnCall) c.letGo();
                });
        });
        Send(message);
        if (!c.fromItsOwnCall) c.letGo();
        // 2 means that the receiver still keeps the closure, 1 that it is destroyed. Let go from
        // its own call, it is released when that message ends; let go between messages, it waits
        // for the frame.
        EXPECT_EQ(held.use_count(), c.frameNeeded ? 2 : 1) << c.name;
        engine.Step();
        EXPECT_EQ(held.use_count(), 1) << c.name;
    }
}

// While a message runs, the receiver's kept stream is lent to it: a message from inside its callback, here
// one without address or characteristic, must look its callbacks up rather than find an empty stream.
TEST_F(ReceiverFixture, AnEmptyAddressFromInsideACallbackIsLookedUp) {
    // Only the plain callback for X is replaced; the other entries are those of the fixture and
    // produce the remaining lines.
    Gatt::WithReceiver([this](BluetoothDeviceScript& r) {
        r.DidUpdateCharacteristicValueAction["X"][std::string(kValueKey)] =
            Share<SV, Bytes>([this](SV, Bytes) {
                Record("Outer");
                // Empty address and characteristic would match a kept stream that is empty as
                // well, and the message would then reach no callback.
                engine.SendMessage("BluetoothLEReceiver", "OnBluetoothData", "Ag==");
            });
    });
    // The second time, the receiver has a stream to lend.
    for (int time = 0; time < 2; ++time) {
        Send("DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE=");
        // The inner message's two lines stand between the outer one's two, so the outer stream is
        // still intact after the inner one has used the receiver.
        EXPECT_EQ(TakeJournal(), (Lines{"Outer", "Value(,[02])", "ValueWithAddress(,,[02])",
                                        "ValueWithAddress(X,f9d60371-abcd,[00 01])"}))
            << time;
    }
}

TEST_F(ReceiverFixture, QueuedMessagesAreDispatchedInOrderUntilOneDestroysTheReceiver) {
    {
        // The queue has a mutex of its own, which a thread that adds messages has to hold.
        std::lock_guard lock(Receiver()->QueueMutex());
        Receiver()->MessagesToProcess = {"ConnectedPeripheral~A", "Error~x", "DeInitialized",
                                         "ConnectedPeripheral~B"};
    }
    Gatt::WithReceiver([](BluetoothDeviceScript& r) {
        // The failure sits in the middle of the queue, to show that draining goes on after it.
        r.ErrorAction = Share<SV>([](SV) { throw std::runtime_error("failing callback"); });
    });
    struct Driver : Component {
        void Update() override {
            // Looked up anew in each update, since draining can destroy the receiver and a stored
            // pointer would then dangle.
            if (auto* receiver = SceneObject::Find("BluetoothLEReceiver"))
                receiver->GetComponent<BluetoothDeviceScript>()->DrainQueuedMessages();
        }
    };
    LogCapture log;
    SceneObject::Create("driver").AddComponent<Driver>();
    engine.Step();
    EXPECT_TRUE(log.Contains("failing callback"));
    // Messages before and after the failing one are handled in order, and "ConnectedPeripheral~B",
    // queued behind DeInitialized, is not.
    EXPECT_EQ(TakeJournal(), (Lines{"Connected(A)", "Deinitialized"}));
    EXPECT_EQ(Receiver(), nullptr);
}

TEST_F(ReceiverFixture, LogMessagesAreWrittenAtDebugAsTheyStand) {
    LoggedLines lines;
    // Sent before the level is lowered to Debug, so it must not show up among the lines below.
    Send("Log~dropped at Info");
    KavuLogger::SetGlobalLevel(LogLevel::Debug);
    // The text comes from outside and may hold braces; it has to be logged as data, not taken as a
    // format string with placeholders.
    Send("Log~a {0} b {x} {");
    // The kind is matched by prefix here too, so "Logx" counts as "Log". The next message has no
    // text field and writes nothing.
    Send("Logx~t");
    Send("Log");
    EXPECT_EQ(lines.Take(), (Lines{"[BluetoothDeviceScript] a {0} b {x} {", "[BluetoothDeviceScript] t"}));
}

TEST_F(ReceiverFixture, VerboseDumpsFieldsAndValuesOnlyWhenAdmitted) {
    LoggedLines lines;
    Send("A~B");
    Send("DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AAE=");
    // Below Verbose neither the field dump nor the value dump may write a line.
    EXPECT_EQ(lines.Take(), Lines{});
    KavuLogger::SetGlobalLevel(LogLevel::Verbose);
    Send("A~B");
    Send("DidUpdateValueForCharacteristic~X~F9D60371-ABCD~AP8=");
    // A message of unknown kind is dumped as well, so the dump does not depend on a matching
    // callback. The characteristic is logged as it was sent, not lower-cased, and AP8= appears
    // decoded as 00FF.
    EXPECT_EQ(lines.Take(),
              (Lines{"[BluetoothDeviceScript] | A| B",
                     "[BluetoothDeviceScript] | DidUpdateValueForCharacteristic| X| F9D60371-ABCD| AP8=",
                     "[BluetoothDeviceScript] Device: X Characteristic Received: F9D60371-ABCD",
                     "[BluetoothDeviceScript] 00FF"}));
}

namespace {

// Records the DeInitialize calls it gets.
class DeInitializeRecorder : public DummyGatt {
public:
    // Static because the backend is made inside a factory and the test never holds the instance.
    // It is not cleared between calls, so the counts below are running totals.
    static inline std::vector<Action> actions;
    // Keeps the action instead of calling it, which leaves it to the test to decide when the
    // backend has finished.
    void DeInitialize(Action action) override { actions.push_back(std::move(action)); }
};

}  // namespace

TEST_F(ReceiverFixture, QuittingInTheEditorDeInitializesTheBackend) {
    // Registered for the platform the test runs on, so that this backend is the one that gets
    // used.
    GattImpl::RegisterBackend(Application::Platform(),
                              [] { return std::make_unique<DeInitializeRecorder>(); });
    LoggedLines lines;
    KavuLogger::SetGlobalLevel(LogLevel::Debug);
    // Without the editor first: the total has to be 0 after that round and 1 after the next, which
    // ties the call to the editor.
    for (const bool editor : {false, true}) {
        Application::SetIsEditor(editor);
        SceneObject::Create("other").AddComponent<BluetoothDeviceScript>();
        engine.Quit();
        EXPECT_EQ(DeInitializeRecorder::actions.size(), editor ? 1u : 0u) << "editor " << editor;
    }
    ASSERT_EQ(DeInitializeRecorder::actions.size(), 1u);
    // Plays the backend reporting that it is done. The completion line has to come from this call,
    // not from quitting itself.
    DeInitializeRecorder::actions.front()();
    EXPECT_EQ(lines.Take(), (Lines{"[BluetoothDeviceScript] Deinitialize complete"}));
}
