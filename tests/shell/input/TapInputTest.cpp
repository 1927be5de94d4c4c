/*
 * Checks how taps from a watch gesture, a hand pinch, a key or a direct call reach the listeners
 * of TapManager. The manager holds one current provider as static state and forwards that
 * provider's taps to OnTap, while ForceTap and the keyboard bypass it. The fixture counts taps and
 * records each announced provider, so a test can tell a missed tap from a doubled one. Watch tests
 * need the manager published, one frame stepped and the peer connected before a gesture is sent;
 * pinch tests set the hand state and then step a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/xr/HandTracking.h"
#include "engine/xr/TrackedHand.h"
#include "shell/input/KeyboardToTap.h"
#include "shell/input/OculusPinchToTap.h"
#include "shell/input/SetStartingTapProvider.h"
#include "shell/input/TapManager.h"
#include "shell/input/WatchTap.h"
#include "tests/shell/input/ShellFixture.h"

namespace {

using Kavu::Interaction::Gesture;

class TapInput : public ShellFixture {
protected:
    int taps = 0;
    // Providers in the order they were announced, with a null entry when the provider is cleared.
    std::vector<TapProvider*> updates;

    // Subscribing in the constructor, before a test adds components, lets the list catch the
    // starting provider as well.
    TapInput() {
        TapManager::OnTap.Add([this] { ++taps; });
        TapManager::OnTapProviderUpdated.Add([this](TapProvider* p) { updates.push_back(p); });
    }

    WatchTap& ConnectedWatchTap() {
        // The manager must be published before WatchTap is added, because WatchTap subscribes to
        // its gesture event. The step then lets the manager begin the connection attempt that
        // ConnectPeer completes.
        PublishWatch();
        auto& watchTap = Add<WatchTap>("watch tap");
        Add<SetStartingTapProvider>("start", [&](SetStartingTapProvider& s) { s.tapProvider = &watchTap; });
        engine.Step();
        ConnectPeer();
        return watchTap;
    }
    // Both tracked hands exist in either case; the flags decide which of them the component is
    // given. An omitted one stays null.
    OculusPinchToTap& Pinch(bool withLeft, bool withRight) {
        auto& left = engine.CreateObject("left").AddComponent<TrackedHand>();
        left.handedness = Handedness::Left;
        auto& right = engine.CreateObject("right").AddComponent<TrackedHand>();
        right.handedness = Handedness::Right;
        return Add<OculusPinchToTap>("pinch", [&](OculusPinchToTap& p) {
            if (withLeft) p.handLeft = &left;
            if (withRight) p.handRight = &right;
        });
    }
};

TEST_F(TapInput, StartingProviderIsSetOnCreation) {
    auto& watchTap = ConnectedWatchTap();
    EXPECT_EQ(TapManager::Provider(), &watchTap);
    EXPECT_EQ(updates, std::vector<TapProvider*>{&watchTap});
}

struct GestureCase {
    Gesture gesture;
    int taps;
};

class WatchGesture : public TapInput, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(WatchGesture, OnlyTheTapGestureTaps) {
    ConnectedWatchTap();
    SendGesture(GetParam().gesture);
    EXPECT_EQ(taps, GetParam().taps);
}

INSTANTIATE_TEST_SUITE_P(Gestures, WatchGesture,
                         ::testing::Values(GestureCase{Gesture::NoGesture, 0}, GestureCase{Gesture::Tap, 1},
                                           GestureCase{Gesture::Clench, 0}));

TEST_F(TapInput, HeldPinchTapsOnceAndAPinchAfterReleaseAgain) {
    TapManager::SetProvider(&Pinch(true, false));
    // A tap comes from the change to pinched, not from the state: frame 0 taps, frames 1 and 2
    // merely hold, 3 and 4 release, 5 taps again and 6 holds, which gives 2 in total.
    const bool pinched[] = {true, true, true, false, false, true, true};
    const int tapsAfter[] = {1, 1, 1, 1, 1, 2, 2};
    for (std::size_t frame = 0; frame < std::size(pinched); ++frame) {
        HandTracking::SetPinching(Handedness::Left, pinched[frame]);
        engine.Step();
        EXPECT_EQ(taps, tapsAfter[frame]) << "frame " << frame;
    }
}

TEST_F(TapInput, BothHandsPinchingInOneFrameTapTwice) {
    TapManager::SetProvider(&Pinch(true, true));
    HandTracking::SetPinching(Handedness::Left, true);
    HandTracking::SetPinching(Handedness::Right, true);
    engine.Step();
    // Each hand has its own edge, so two pinches starting together aren't merged into one tap.
    EXPECT_EQ(taps, 2);
}

TEST_F(TapInput, UnsetHandIsSkippedAndKeepsItsState) {
    auto& pinch = Pinch(false, true);
    TapManager::SetProvider(&pinch);
    // The left hand does pinch here, but the component has no left hand to read, so neither a tap
    // nor a change of the remembered state may follow.
    HandTracking::SetPinching(Handedness::Left, true);
    engine.Step();
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(pinch.wasPinchingLeft);
}

TEST_F(TapInput, AfterSwitchingProvidersOnlyTheNewOneIsHeard) {
    auto& watchTap = ConnectedWatchTap();
    auto& pinch = Pinch(true, false);
    TapManager::SetProvider(&pinch);
    // The watch tap component is still enabled and still hears the gesture; it is the dispatcher
    // that no longer listens to it.
    SendGesture(Gesture::Tap);
    EXPECT_EQ(taps, 0);
    HandTracking::SetPinching(Handedness::Left, true);
    engine.Step();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(updates, (std::vector<TapProvider*>{&watchTap, &pinch}));
}

TEST_F(TapInput, SettingTheSameProviderTwiceRaisesTwiceAndDispatchesOnce) {
    auto& watchTap = ConnectedWatchTap();
    TapManager::SetProvider(&watchTap);
    EXPECT_EQ(updates, (std::vector<TapProvider*>{&watchTap, &watchTap}));
    SendGesture(Gesture::Tap);
    // Setting a provider again must drop the earlier subscription first, or this single gesture
    // would count as two taps.
    EXPECT_EQ(taps, 1);
}

TEST_F(TapInput, DestroyedProviderIsReplacedWithoutUnsubscribing) {
    auto& pinch = Pinch(true, false);
    TapManager::SetProvider(&pinch);
    SceneObject::Destroy(pinch.Object());
    // The manager must notice that its provider is gone. The next SetProvider then has no old
    // object to unsubscribe from and must not touch the destroyed one.
    EXPECT_EQ(TapManager::Provider(), nullptr);
    auto& other = Pinch(false, true);
    TapManager::SetProvider(&other);
    HandTracking::SetPinching(Handedness::Right, true);
    engine.Step();
    EXPECT_EQ(taps, 1);
}

TEST_F(TapInput, LastTapIsThePreviousTapsTimeDuringTheDispatchAndThisFramesAfter) {
    std::vector<float> seenInside;
    // Reads the time from inside the dispatch: the first tap sees the initial 0, the second sees
    // the first tap's time. A listener can therefore measure the gap since the previous tap, which
    // would always be zero if the time were stored before the dispatch.
    TapManager::OnTap.Add([&] { seenInside.push_back(TapManager::LastTap()); });
    StepFor(0.5f);
    const float first = Time::time();
    TapManager::ForceTap();
    EXPECT_EQ(TapManager::LastTap(), first);
    StepFor(0.5f);
    TapManager::ForceTap();
    EXPECT_EQ(seenInside, (std::vector<float>{0.0f, first}));
    EXPECT_EQ(TapManager::LastTap(), Time::time());
}

// The key goes straight to the dispatcher, past the current provider, once per press.
TEST_F(TapInput, KeyTapsWhileAWatchTapIsTheProvider) {
    auto& watchTap = ConnectedWatchTap();
    Add<KeyboardToTap>("keyboard", [](KeyboardToTap& k) { k.tapKey = KeyCode::T; });
    Input::PressKey(KeyCode::Space);
    engine.Step();
    EXPECT_EQ(taps, 0);
    Input::PressKey(KeyCode::T);
    engine.Step();
    // A second frame without a new press shows that one press isn't counted again.
    engine.Step();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(TapManager::Provider(), &watchTap);
}

TEST_F(TapInput, NoProviderLeavesTheDispatcherDeaf) {
    auto& watchTap = ConnectedWatchTap();
    TapManager::SetProvider(nullptr);
    SendGesture(Gesture::Tap);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(TapManager::Provider(), nullptr);
    EXPECT_EQ(updates, (std::vector<TapProvider*>{&watchTap, nullptr}));
}

TEST_F(TapInput, ForceTapDispatchesWithoutAnyProvider) {
    ASSERT_EQ(TapManager::Provider(), nullptr);
    TapManager::ForceTap();
    EXPECT_EQ(taps, 1);
}

TEST_F(TapInput, ReEnabledWatchTapListensOnce) {
    auto& watchTap = ConnectedWatchTap();
    watchTap.SetEnabled(false);
    EXPECT_EQ(manager->m_GestureEvent->Count(), 0u);
    SendGesture(Gesture::Tap);
    EXPECT_EQ(taps, 0);
    // Switching on, off and on again must leave one subscription; a leftover one would turn the
    // next gesture into two taps.
    watchTap.SetEnabled(true);
    watchTap.SetEnabled(false);
    watchTap.SetEnabled(true);
    EXPECT_EQ(manager->m_GestureEvent->Count(), 1u);
    SendGesture(Gesture::Tap);
    EXPECT_EQ(taps, 1);
}

TEST_F(TapInput, WatchTapWithoutGestureEventObjectDoesNothing) {
    PublishWatch();
    // With the event object gone, both enabling and disabling must skip the subscription. Reaching
    // the end without a crash is the whole check.
    manager->m_GestureEvent.reset();
    auto& watchTap = Add<WatchTap>("watch tap");
    watchTap.SetEnabled(false);
    engine.Step();
    SUCCEED();
}

}  // namespace
