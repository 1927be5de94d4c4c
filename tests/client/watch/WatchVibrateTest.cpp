/*
 * Checks the exact bytes that Vibrate() and CancelVibration() send to the watch, as the scripted
 * backend records them. The table covers the clamping of length and amplitude; the other tests
 * cover cancelling, and when a command is refused, dropped or still written. AcceptPeer() empties
 * the recorded calls, so what TakeCalls() returns right after a command stems from that command.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/client/watch/WatchFixture.h"

namespace {

using ::testing::ElementsAre;

struct VibrateCase {
    const char* name;
    int length;
    float amplitude;
    const char* written;
};

void PrintTo(const VibrateCase& c, std::ostream* os) {
    *os << c.name;
}

// Length is clamped to 0..5000 and amplitude to 0..1, and a value that ends up zero is left out of
// the bytes. Thus 9000 ends in the same 188827 as 5000, and amplitude -0.5 writes the same bytes
// as -0.0.
const VibrateCase kVibrateCases[] = {
    {"HalfSecondAtHalf", 500, 0.5f, "0A0A0801150000003F18F403"},
    {"ClampedUpToZeroLengthAndDownToFullIntensity", -5, 2.0f, "0A070801150000803F"},
    {"ClampedDownToFiveSeconds", 9000, 0.3f, "0A0A0801159A99993E188827"},
    {"Limits", 5000, 1.0f, "0A0A0801150000803F188827"},
    {"NothingButTheType", 0, 0.0f, "0A020801"},
    {"NegativeZeroIntensityLeftOut", 100, -0.0f, "0A0408011864"},
    {"NegativeIntensityClampedToZero", 100, -0.5f, "0A0408011864"},
};

class WatchVibrateTest : public WatchFixture, public ::testing::WithParamInterface<VibrateCase> {};

TEST_P(WatchVibrateTest, WritesOneOneshotWithoutResponse) {
    AcceptPeer();
    watch->Vibrate(GetParam().length, GetParam().amplitude);
    EXPECT_THAT(gatt.TakeCalls(), ElementsAre(WriteOf(GetParam().written)));
}

INSTANTIATE_TEST_SUITE_P(Commands, WatchVibrateTest, ::testing::ValuesIn(kVibrateCases),
                         [](const auto& info) { return std::string(info.param.name); });

using WatchHapticsTest = WatchFixture;

TEST_F(WatchHapticsTest, CancelWritesAnEmptyHapticEvent) {
    AcceptPeer();
    watch->CancelVibration();
    EXPECT_THAT(gatt.TakeCalls(), ElementsAre(WriteOf("0A00")));
}

TEST_F(WatchHapticsTest, NothingIsWrittenBeforeAnyAcceptance) {
    watch->Vibrate(500, 0.5f);
    watch->CancelVibration();
    Connect();
    Offer(peer);
    // The link is up at this point, but the peer has not sent its approval, so the commands below
    // must still write nothing.
    gatt.TakeCalls();
    watch->Vibrate(500, 0.5f);
    watch->CancelVibration();
    EXPECT_EQ(gatt.CountOf("WriteCharacteristic"), 0u);
}

TEST_F(WatchHapticsTest, ANotANumberAmplitudeIsRefusedWithALogLine) {
    AcceptPeer();
    // NaN compares false with every bound, so clamping has no sensible result for it; both signs
    // must be refused.
    for (const float amplitude : {std::nanf(""), -std::nanf("")}) watch->Vibrate(500, amplitude);
    EXPECT_EQ(gatt.CountOf("WriteCharacteristic"), 0u);
    EXPECT_THAT(TakeJournal(), ElementsAre("[Watch] Vibrate refused: the amplitude is not a number",
                                           "[Watch] Vibrate refused: the amplitude is not a number"));
}

TEST_F(WatchHapticsTest, AfterADisconnectionTheLastConnectionStillGetsTheBytes) {
    AcceptPeer();
    peer.ReportDisconnected();
    gatt.TakeCalls();
    watch->CancelVibration();
    EXPECT_THAT(gatt.TakeCalls(), ElementsAre(WriteOf("0A00")));
}

}  // namespace
