/*
 * Checks where AndroidGatt acts differently once Application::SetIsEditor(true) is set, and sets
 * each editor case beside the device path. In the editor an MTU request answers 0 by itself and
 * still goes on to the plugin, whereas DeInitialize removes the receiver with no plugin call. The
 * editor flag is set before Initialized(), so start-up runs in that mode too. Deliver() plays the
 * plugin's part by sending the receiver a text message such as "MtuChanged~AA:BB~185".
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "tests/client/transport/android/AndroidGattFixture.h"

namespace {

using Args = std::vector<JavaValue>;
using ::testing::ElementsAre;
using ::testing::Pair;

class AndroidGattEditorTest : public AndroidGattFixture {};

TEST_F(AndroidGattEditorTest, RequestMtuInTheEditorAnswersZeroBeforeCallingThePlugin) {
    Application::SetIsEditor(true);
    Initialized();
    std::vector<std::pair<std::string, int>> answers;
    // Starts at a value other than 0, so a callback that never ran cannot pass for one that ran
    // before the plugin was called.
    std::size_t callsBeforeAnswer = 99;
    gatt.RequestMtu("AA:BB", 512, [&](std::string_view address, int mtu) {
        answers.emplace_back(address, mtu);
        callsBeforeAnswer = plugin.Operations().size();
    });

    EXPECT_THAT(answers, ElementsAre(Pair("AA:BB", 0)));
    EXPECT_EQ(callsBeforeAnswer, 0u);
    EXPECT_EQ(plugin.Operations(),
              (std::vector<PluginCall>{{"androidBluetoothRequestMtu", Args{std::string("AA:BB"), 512}}}));

    // The same callback stays stored for the plugin's own answer.
    Deliver("MtuChanged~AA:BB~185");
    EXPECT_THAT(answers, ElementsAre(Pair("AA:BB", 0), Pair("AA:BB", 185)));
}

TEST_F(AndroidGattEditorTest, RequestMtuOnTheDeviceWaitsForThePluginsAnswer) {
    Initialized();
    std::vector<std::pair<std::string, int>> answers;
    gatt.RequestMtu("AA:BB", 512,
                    [&](std::string_view address, int mtu) { answers.emplace_back(address, mtu); });
    EXPECT_TRUE(answers.empty());
    Deliver("MtuChanged~AA:BB~185");
    EXPECT_THAT(answers, ElementsAre(Pair("AA:BB", 185)));
}

TEST_F(AndroidGattEditorTest, DeInitializeInTheEditorDestroysTheReceiverWithoutThePlugin) {
    Application::SetIsEditor(true);
    Initialized();
    int deinitialized = 0;
    gatt.DeInitialize([&] { ++deinitialized; });

    EXPECT_EQ(deinitialized, 1);
    EXPECT_EQ(Receiver(), nullptr);
    EXPECT_EQ(engine.Find("BluetoothLEReceiver"), nullptr);
    EXPECT_TRUE(plugin.Operations().empty());

    // The next Initialize starts a fresh receiver.
    EXPECT_NE(gatt.Initialize(true, false, {}, {}), nullptr);
    EXPECT_NE(engine.Find("BluetoothLEReceiver"), nullptr);
}

TEST_F(AndroidGattEditorTest, DeInitializeInTheEditorWithoutReceiverDoesNothing) {
    Application::SetIsEditor(true);
    int deinitialized = 0;
    gatt.DeInitialize([&] { ++deinitialized; });
    // Initialized() was not called, so no receiver exists; the callback is dropped, not run.
    EXPECT_EQ(deinitialized, 0);
    EXPECT_TRUE(plugin.Calls().empty());
}

TEST_F(AndroidGattEditorTest, DeInitializeOnTheDeviceWaitsForThePluginsAnswer) {
    Initialized();
    int deinitialized = 0;
    gatt.DeInitialize([&] { ++deinitialized; });
    EXPECT_EQ(plugin.Operations(), (std::vector<PluginCall>{{"androidBluetoothDeInitialize", Args{}}}));
    EXPECT_EQ(deinitialized, 0);
    // The receiver has to outlive the call because the plugin's answer is addressed to it; only
    // that answer removes it.
    EXPECT_NE(Receiver(), nullptr);

    Deliver("DeInitialized");
    EXPECT_EQ(deinitialized, 1);
    EXPECT_EQ(Receiver(), nullptr);
}

}  // namespace
