/*
 * Compares what the driver does in the editor with what it does outside it, using the receiver's
 * stored callbacks, the calls on the scripted stack and the journal. Each test starts in the
 * editor with an initialized driver and both records emptied, so it sees only its own effects.
 * Tests for the other case change the global Application state after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "tests/client/transport/windows/WinGattFixture.h"

namespace {

class WinGattTest : public WinGattFixture {
protected:
    void SetUp() override {
        Initialize();
        // Lets the start-up work run, so that its journal lines and library calls can be thrown
        // away below.
        engine.Step();
        TakeJournal();
        stack->TakeCalls();
    }

    // Dereferences the global receiver, so it may be used only while one exists, which SetUp takes
    // care of by initializing. The read lock covers just the lookup.
    static BluetoothDeviceScript& Receiver() {
        const VersionedMutex::ReadLock lock(Gatt::ReceiverMutex());
        return *Gatt::bluetoothDeviceScript();
    }

    void Write() {
        const std::vector<std::uint8_t> bytes{1, 2, 3};
        gatt.WriteCharacteristic(kWatch, kService, kCharacteristic, bytes, 3, true,
                                 [this](std::string_view c) { Note("written", c); });
    }
};

TEST_F(WinGattTest, InTheEditorTheMtuIsAnsweredAtOnceWith512AndWritesReachTheLibrary) {
    gatt.RequestMtu(kWatch, 100,
                    [this](std::string_view a, int mtu) { Note("mtu", a, std::to_string(mtu)); });
    // Checked before any engine step, which is what shows that the answer came within the call.
    // The requested 100 has no influence on the reported 512.
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{std::string("mtu ") + kWatch + " 512"});
    Write();
    EXPECT_EQ(stack->TakeCalls(),
              std::vector<std::string>{std::string("SendData ") + kWatch + " {" + kService + "} {" +
                                       kCharacteristic + "} size 3: 1 2 3"});
    // The library gets the bytes within the write call, but the "written" callback is expected
    // only after a step.
    engine.Step();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{std::string("written ") + kCharacteristic});
}

TEST_F(WinGattTest, OutsideTheEditorTheMtuIsNeverAnsweredAndNothingIsWritten) {
    Application::SetIsEditor(false);
    Application::SetPlatform(RuntimePlatform::WindowsPlayer);
    gatt.RequestMtu(kWatch, 512, [this](std::string_view a, int) { Note("mtu", a); });
    Write();
    RunFor(1.0f);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_TRUE(stack->TakeCalls().empty());
    // Both callbacks were stored in the receiver and are still waiting, so the empty journal
    // doesn't come from requests that were dropped.
    EXPECT_TRUE(Receiver().RequestMtuAction && Receiver().DidWriteCharacteristicAction);
}

TEST_F(WinGattTest, ReadAndUnsubscribeOnlyFillTheReceiverOutsideTheEditor) {
    const auto readAndUnsubscribe = [&] {
        gatt.ReadCharacteristic(kWatch, kService, kCharacteristic, [](std::string_view, Bytes) {});
        gatt.UnSubscribeCharacteristic(kWatch, kService, kCharacteristic, [](std::string_view) {});
    };
    readAndUnsubscribe();
    EXPECT_FALSE(Receiver().DidUpdateCharacteristicValueAction.contains(kWatch));
    EXPECT_FALSE(Receiver().DidUpdateNotificationStateForCharacteristicAction.contains(kWatch));

    // Only the editor flag changes and the platform stays WindowsEditor, so the flag alone makes
    // the difference between the two runs.
    Application::SetIsEditor(false);
    readAndUnsubscribe();
    const BluetoothDeviceScript& receiver = Receiver();
    // The read leaves an entry for the address with no characteristic in it. The unsubscribe
    // stores its callback in the map without device address and an empty one in the map with it.
    EXPECT_TRUE(receiver.DidUpdateCharacteristicValueAction.at(kWatch).empty());
    EXPECT_TRUE(receiver.DidUpdateNotificationStateForCharacteristicAction.at(kWatch).at(kCharacteristic));
    EXPECT_FALSE(receiver.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction.at(kWatch).at(
        kCharacteristic));
    EXPECT_TRUE(stack->TakeCalls().empty());
}

TEST_F(WinGattTest, AScanWithoutServicesPassesNoFilterAndStopScanStopsIt) {
    gatt.ScanForPeripheralsWithServices(
        {}, [](std::string_view, std::string_view) {}, nullptr, false, true, 255);
    gatt.StopScan();
    // An added UUID or a missing terminating null would lengthen the first text, so the bare
    // "StartDeviceScan" shows a terminated list of length zero.
    EXPECT_EQ(stack->TakeCalls(), (std::vector<std::string>{"StartDeviceScan", "StopDeviceScan"}));
}

TEST_F(WinGattTest, DeInitializeInTheEditorQuitsTheLibraryAndTheReceiverGoesBeforeTheAction) {
    // The lookup happens inside the action, so "gone" shows that the receiver had been removed by
    // the time the action ran.
    gatt.DeInitialize(
        [this] { journal.push_back(SceneObject::Find("BluetoothLEReceiver") ? "still there" : "gone"); });
    EXPECT_EQ(stack->TakeCalls(), std::vector<std::string>{"Quit"});
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"gone"});
    // The polling and delivering routines went with the receiver.
    EXPECT_EQ(engine.RunningCoroutines(), 0u);
    engine.Step();
    EXPECT_TRUE(stack->TakeCalls().empty());
}

}  // namespace
