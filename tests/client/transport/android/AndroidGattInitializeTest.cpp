/*
 * Checks how AndroidGatt starts: it creates the receiver object, finds the plugin through
 * JavaBridge, asks for the location permission and calls androidBluetoothInitialize. A plugin
 * object once found and the receiver are kept for later Initialize calls, while a lookup that
 * found no class is tried again. Without a plugin, callbacks are still stored in the receiver but
 * nothing is called. Parameterised suites cover two ways a plugin can be absent and three
 * permission answers.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/android/AndroidPermissions.h"
#include "engine/core/SceneObject.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/GattImpl.h"
#include "tests/client/transport/android/AndroidGattFixture.h"

namespace {

using Args = std::vector<JavaValue>;

class AndroidGattInitializeTest : public AndroidGattFixture {};

TEST_F(AndroidGattInitializeTest, HeadsetPlatformConstructsTheAndroidBackend) {
    EXPECT_NE(dynamic_cast<AndroidGatt*>(&GattImpl::Instance()), nullptr);
}

TEST_F(AndroidGattInitializeTest, InitializeCreatesTheReceiverAndReturnsIt) {
    bool initialized = false;
    BluetoothDeviceScript* returned = gatt.Initialize(true, false, [&] { initialized = true; }, {});

    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(returned, Receiver());
    SceneObject* object = engine.Find("BluetoothLEReceiver");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<BluetoothDeviceScript>(), returned);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(AndroidGatt::Android(), pluginClass->instance);
    EXPECT_EQ(plugin.Operations(),
              (std::vector<PluginCall>{{"androidBluetoothInitialize", Args{true, false}}}));

    // One frame passes before the message is sent, the same order that Initialized() gives other
    // tests.
    engine.Step();
    Deliver("Initialized");
    EXPECT_TRUE(initialized);
}

TEST_F(AndroidGattInitializeTest, SecondInitializeReusesThePluginObjectAndTheReceiver) {
    BluetoothDeviceScript* first = gatt.Initialize(true, false, {}, {});
    engine.Step();
    int calledSecond = 0;
    // The first call passed empty callbacks, so the count of 1 below can only come from the
    // callback given here, which has taken the place of the empty one.
    BluetoothDeviceScript* second = gatt.Initialize(false, true, [&] { ++calledSecond; }, {});

    EXPECT_EQ(pluginClass->getInstanceCalls.load(), 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(plugin.Operations(),
              (std::vector<PluginCall>{{"androidBluetoothInitialize", Args{true, false}},
                                       {"androidBluetoothInitialize", Args{false, true}}}));
    Deliver("Initialized");
    EXPECT_EQ(calledSecond, 1);
}

TEST_F(AndroidGattInitializeTest, PluginRegisteredAfterAFirstInitializeIsFoundByTheNext) {
    JavaBridge::UnregisterClass(AndroidGatt::kPluginClassName);
    gatt.Initialize(true, false, {}, {});
    EXPECT_EQ(AndroidGatt::Android(), nullptr);

    JavaBridge::RegisterClass(std::string(AndroidGatt::kPluginClassName), pluginClass);
    gatt.Initialize(true, false, {}, {});
    EXPECT_EQ(AndroidGatt::Android(), pluginClass->instance);
    // One call, not two: the first Initialize had no plugin to call, and it is not replayed once
    // the class is registered.
    EXPECT_EQ(plugin.Operations(),
              (std::vector<PluginCall>{{"androidBluetoothInitialize", Args{true, false}}}));
}

struct MissingPluginCase {
    const char* label;
    bool classRegistered;  // registered, but its getInstance() gives null
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// struct; failures then show the label instead of raw bytes.
void PrintTo(const MissingPluginCase& c, std::ostream* os) {
    *os << c.label;
}

class AndroidGattWithoutPluginTest : public AndroidGattFixture,
                                     public ::testing::WithParamInterface<MissingPluginCase> {};

TEST_P(AndroidGattWithoutPluginTest, OperationsStillStoreTheirCallbacksButCallNothing) {
    if (GetParam().classRegistered)
        pluginClass->returnsInstance = false;
    else
        JavaBridge::UnregisterClass(AndroidGatt::kPluginClassName);
    // Lets the Error line below pass the level check, so the empty call list also shows that a
    // logger without a plugin has nowhere to write.
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Verbose);

    // Initialized() dereferences the receiver, so this already needs Initialize to create one
    // without a plugin. The reference stays valid after DeInitialize below, because on the device
    // the receiver goes only when the plugin answers, and no answer is delivered here.
    BluetoothDeviceScript& receiver = Initialized();
    gatt.ConnectToPeripheral("AA:BB", [](std::string_view) {}, {}, {}, {});
    gatt.RequestMtu("AA:BB", 512, [](std::string_view, int) {});
    gatt.SubscribeCharacteristicWithDeviceAddress("AA:BB", "S", "2a37", {},
                                                  [](std::string_view, std::string_view, Bytes) {});
    gatt.DeInitialize([] {});
    Kavu::KavuLogger("Watch").Error("not written anywhere");

    EXPECT_EQ(AndroidGatt::Android(), nullptr);
    EXPECT_TRUE(plugin.Calls().empty());
    std::lock_guard lock(Gatt::ReceiverMutex());
    EXPECT_NE(receiver.ConnectedPeripheralAction, nullptr);
    EXPECT_NE(receiver.RequestMtuAction, nullptr);
    EXPECT_NE(receiver.DeinitializedAction, nullptr);
    EXPECT_EQ(receiver.DidUpdateCharacteristicValueWithDeviceAddressAction.count("AA:BB"), 1u);
}

INSTANTIATE_TEST_SUITE_P(MissingPlugin, AndroidGattWithoutPluginTest,
                         ::testing::Values(MissingPluginCase{"NoClass", false},
                                           MissingPluginCase{"NoInstance", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The expected count covers two Initialize calls. Granted gives 0; GrantedOnRequest gives 1, as
// the first call asks and the second finds the permission granted; Denied gives 2, as both calls
// ask.
struct PermissionCase {
    const char* label;
    AndroidPermissions::Answer answer;
    int requestsAfterTwoInitializes;
};

void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.label;
}

class AndroidGattPermissionTest : public AndroidGattFixture,
                                  public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(AndroidGattPermissionTest, InitializeRequestsFineLocationOnlyWhileItIsMissing) {
    AndroidPermissions::SetAnswer(std::string(AndroidGatt::kLocationPermission), GetParam().answer);
    gatt.Initialize(true, false, {}, {});
    gatt.Initialize(true, false, {}, {});

    // The permission is spelled out here, not taken from kLocationPermission. If the constant
    // changed, requests would be counted under another name and the cases that expect 1 or 2 would
    // fail.
    EXPECT_EQ(AndroidPermissions::RequestCount("android.permission.ACCESS_FINE_LOCATION"),
              GetParam().requestsAfterTwoInitializes);
    // Not waiting for the answer: the plugin is initialised either way.
    EXPECT_EQ(plugin.Operations().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Answers, AndroidGattPermissionTest,
                         ::testing::Values(PermissionCase{"Granted", AndroidPermissions::Answer::Granted, 0},
                                           PermissionCase{"GrantedOnRequest",
                                                          AndroidPermissions::Answer::GrantedOnRequest, 1},
                                           PermissionCase{"Denied", AndroidPermissions::Answer::Denied, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
