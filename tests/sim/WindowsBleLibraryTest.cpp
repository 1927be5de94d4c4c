/*
 * Uses the simulated Windows library as a program would: functions are looked up by name, called
 * to start work and then polled for results, with addresses and UUIDs passed as UTF-16. The
 * fixture puts a watch and a device that never answers on one radio and installs the library over
 * it. Time is virtual, so answers that take time arrive only when a test advances the clock
 * between calls. Error() reads the library's latest outcome as text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/protocol/GattServices.h"
#include "sim/devices/DecoyDevice.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/windows/WindowsBleLibrary.h"
#include "sim/platform/windows/library/BleWinrtTypes.h"
#include "sim/radio/Radio.h"
#include "util/NativeLibrary.h"
#include "util/Utf16.h"

using namespace Kavu::Sim;
using namespace Kavu::Sim::Winrt;
using Kavu::GattServices;
using Kavu::Util::Utf16;

namespace {

const std::string kWatch = "D4:6A:91:4C:00:01";
const std::string kDecoy = "D4:6A:91:4C:0D:01";

// The library's functions as a program finds them by name.
struct Functions {
    // Has to stay the first member: the pointers below are initialized from it, and members are
    // initialized in the order of their declaration.
    Kavu::Util::NativeLibrary library{"BleWinrtDll"};
    // A lookup by name carries no types, so the signature given to Find has to match the exported
    // function; the same goes for the pointers that follow.
    void (*startDeviceScan)(const char* const*, std::int32_t) =
        library.Find<void(const char* const*, std::int32_t)>("StartDeviceScan");
    ScanStatus (*pollDevice)(DeviceUpdate*,
                             Bool) = library.Find<ScanStatus(DeviceUpdate*, Bool)>("PollDevice");
    void (*scanServices)(const char16_t*) = library.Find<void(const char16_t*)>("ScanServices");
    ScanStatus (*pollService)(Service*, Bool) = library.Find<ScanStatus(Service*, Bool)>("PollService");
    void (*scanCharacteristics)(const char16_t*, const char16_t*) =
        library.Find<void(const char16_t*, const char16_t*)>("ScanCharacteristics");
    ScanStatus (*pollCharacteristic)(Characteristic*, Bool) =
        library.Find<ScanStatus(Characteristic*, Bool)>("PollCharacteristic");
    Bool (*subscribe)(const char16_t*, const char16_t*, const char16_t*, Bool) =
        library.Find<Bool(const char16_t*, const char16_t*, const char16_t*, Bool)>(
            "SubscribeCharacteristic");
    Bool (*pollData)(BLEData*, Bool) = library.Find<Bool(BLEData*, Bool)>("PollData");
    Bool (*sendData)(const BLEData*, Bool) = library.Find<Bool(const BLEData*, Bool)>("SendData");
    void (*getError)(ErrorMessage*) = library.Find<void(ErrorMessage*)>("GetError");
    Bool (*pollDisconnected)(DeviceUpdate*,
                             Bool) = library.Find<Bool(DeviceUpdate*, Bool)>("PollDisconnected");
};

class WindowsBleLibraryTest : public ::testing::Test {
protected:
    VirtualClock clock;
    std::shared_ptr<Radio> radio = Radio::Create(clock);
    std::shared_ptr<SimulatedWatch> watch = std::make_shared<SimulatedWatch>(clock, WatchConfig{});
    // Declared after the radio it serves and before the functions, so the library is in place when
    // the names are looked up. Destruction runs the other way, and the functions go first.
    WindowsBleLibrary installed{radio};
    Functions library;

    void SetUp() override {
        radio->Add(watch);
        radio->Add(std::make_shared<DecoyDevice>(
            clock,
            DecoyConfig{
                .name = "Kavu Sleeper", .address = kDecoy, .behaviour = DecoyBehaviour::NeverAnswers}));
    }

    std::string Error() {
        ErrorMessage error{};
        library.getError(&error);
        return Utf16::Read(error.msg);
    }

    static std::u16string Braced(const std::string& uuid) { return Utf16::FromUtf8("{" + uuid + "}"); }

    // Runs the service scan of the device to its end, a frame's time between polls.
    std::vector<std::string> Services(const std::string& address) {
        library.scanServices(Utf16::FromUtf8(address).c_str());
        std::vector<std::string> services;
        // The limit keeps a scan that never finishes from hanging the test; the loop then ends
        // with what was found. The clock must move after each poll, or an answer still on its way
        // would never arrive.
        for (int poll = 0; poll < 2000; ++poll) {
            Service service{};
            const ScanStatus status = library.pollService(&service, false);
            if (status == ScanStatus::FINISHED) break;
            if (status == ScanStatus::AVAILABLE) services.push_back(Utf16::Read(service.uuid));
            clock.Advance(Engine::kDefaultFrameInterval);
        }
        return services;
    }
};

TEST_F(WindowsBleLibraryTest, AScanReportsEachAdvertisingDeviceThenFinishedAndNoErrorReadsOk) {
    EXPECT_EQ(Error(), "Ok");
    // The closing null pointer is not part of the count, which is 1.
    const char* filter[] = {GattServices::InteractionServiceUUID.c_str(), nullptr};
    library.startDeviceScan(filter, 1);
    DeviceUpdate device{};
    // Nothing has been heard yet, and that is told apart from a scan that is over.
    EXPECT_EQ(library.pollDevice(&device, false), ScanStatus::PROCESSING);
    clock.Advance(std::chrono::seconds{1});
    std::vector<std::string> heard;
    ScanStatus status;
    // The status is kept outside the loop because the value that ended it is checked below.
    while ((status = library.pollDevice(&device, false)) == ScanStatus::AVAILABLE) {
        heard.push_back(Utf16::Read(device.id) + " " + Utf16::Read(device.name));
        EXPECT_GT(device.advDataLen, 0u);
        EXPECT_LE(device.advDataLen, 32u);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{kWatch + " Kavu Watch", kDecoy + " Kavu Sleeper"}));
    EXPECT_EQ(status, ScanStatus::FINISHED);
    // The end of a scan is told once. The next poll answers PROCESSING again, so a caller has to
    // stop at the first FINISHED.
    EXPECT_EQ(library.pollDevice(&device, false), ScanStatus::PROCESSING);
    EXPECT_EQ(Error(), "Ok");
}

TEST_F(WindowsBleLibraryTest, AServiceScanConnectsAndEverythingComesBackInBraces) {
    // No separate connect call comes first: asking for the services opens the link on which the
    // steps below rely.
    EXPECT_EQ(Services(kWatch), std::vector<std::string>({"{00001800-0000-1000-8000-00805f9b34fb}",
                                                          "{00001801-0000-1000-8000-00805f9b34fb}",
                                                          "{" + GattServices::ProtobufServiceUUID + "}"}));
    const std::u16string id = Utf16::FromUtf8(kWatch);
    // UUIDs are passed in with braces, the same form in which the scans return them.
    library.scanCharacteristics(id.c_str(), Braced(GattServices::ProtobufServiceUUID).c_str());
    std::vector<std::string> characteristics;
    Characteristic characteristic{};
    // Polled without moving the clock: after the service scan the characteristics are there at
    // once.
    while (library.pollCharacteristic(&characteristic, false) == ScanStatus::AVAILABLE)
        characteristics.push_back(Utf16::Read(characteristic.uuid));
    EXPECT_EQ(characteristics, std::vector<std::string>({"{" + GattServices::ProtobufOutputUUID + "}",
                                                         "{" + GattServices::ProtobufInputUUID + "}"}));

    EXPECT_TRUE(library.subscribe(id.c_str(), Braced(GattServices::ProtobufServiceUUID).c_str(),
                                  Braced(GattServices::ProtobufOutputUUID).c_str(), false));
    // Notifications start with the subscription and need time to cross the simulated link.
    clock.Advance(std::chrono::milliseconds{200});
    BLEData data{};
    ASSERT_TRUE(library.pollData(&data, false));
    EXPECT_EQ(Utf16::Read(data.deviceId), kWatch);
    EXPECT_EQ(Utf16::Read(data.characteristicUuid), "{" + GattServices::ProtobufOutputUUID + "}");
    // With the default MTU of 23 a notification carries at most 20 bytes, as three go to its
    // header, so a larger value proves that a bigger MTU is in use.
    EXPECT_GT(data.size, 20);  // the largest MTU was negotiated

    // The struct names its own target: device, service and the input characteristic, not the
    // output one subscribed to above. Size says how many bytes of the buffer count, here one.
    BLEData haptic{};
    haptic.buf[0] = 0x0a;
    haptic.size = 1;
    Utf16::Write(kWatch, haptic.deviceId);
    Utf16::Write("{" + GattServices::ProtobufServiceUUID + "}", haptic.serviceUuid);
    Utf16::Write("{" + GattServices::ProtobufInputUUID + "}", haptic.characteristicUuid);
    EXPECT_TRUE(library.sendData(&haptic, false));
    // The write, too, has to cross the link before the watch can list it.
    clock.Advance(std::chrono::milliseconds{100});
    ASSERT_EQ(watch->ReceivedInputs().size(), 1u);
    EXPECT_EQ(watch->ReceivedInputs()[0].bytes, std::vector<std::uint8_t>{0x0a});
}

TEST_F(WindowsBleLibraryTest, ADeviceThatNeverAnswersIsGivenUpAsUnreachable) {
    const std::chrono::microseconds start = clock.Now();
    EXPECT_TRUE(Services(kDecoy).empty());
    EXPECT_GE(clock.Now() - start, WindowsBleStack::kUnreachableAfter);
    // The loop polls once a frame, so the end is noticed a little late, and 100 ms leave room for
    // that. The 2000 polls in Services must span more than kUnreachableAfter, or the loop would
    // stop before the library gives up.
    EXPECT_LT(clock.Now() - start, WindowsBleStack::kUnreachableAfter + std::chrono::milliseconds{100});
    EXPECT_EQ(Error(), kDecoy + " is unreachable");
}

TEST_F(WindowsBleLibraryTest, ALostLinkIsToldOnceAndAsTheErrorText) {
    // Called for the connection it opens; the list itself is not needed.
    Services(kWatch);
    DeviceUpdate lost{};
    EXPECT_FALSE(library.pollDisconnected(&lost, false));
    watch->LoseLink();
    // A silent link counts as lost only after the supervision timeout, so the clock has to pass it
    // before the poll can report anything.
    clock.Advance(radio->Latency().supervisionTimeout + std::chrono::milliseconds{100});
    ASSERT_TRUE(library.pollDisconnected(&lost, false));
    EXPECT_EQ(Utf16::Read(lost.id), kWatch);
    // The first poll took the report, so a second finds none, while the error text can still be
    // read afterwards.
    EXPECT_FALSE(library.pollDisconnected(&lost, false));
    EXPECT_EQ(Error(), "Connection to " + kWatch + " lost");
}

}  // namespace
