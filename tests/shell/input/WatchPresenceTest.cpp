/*
 * Checks the components that react to the watch's link and pose, and one that reacts to hand
 * tracking. Watch publishes the manager statically, and the others read it from there, so it has
 * to be published before they are added. Link state reaches them in two ways: the status images
 * change inside the connect and disconnect events, while the enforcer compares the state frame by
 * frame and starts new attempts on a timer. Pose tests send an orientation and step one frame for
 * it to be picked up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/xr/HandTracking.h"
#include "engine/xr/TrackedHand.h"
#include "shell/input/FollowWatchRotation.h"
#include "shell/input/HideWithLowTrackingConfidence.h"
#include "shell/input/WatchConnectionEnforcer.h"
#include "shell/input/WatchConnectionStatus.h"
#include "shell/input/WatchFaceDirection.h"
#include "shell/input/WatchTap.h"
#include "tests/shell/input/ShellFixture.h"

namespace {

// A rotation about the forward axis that leaves the watch's up axis with this world y.
Quaternion UpAxisAtHeight(float y) {
    // Turning about the forward axis by an angle leaves the up axis with that angle's cosine as
    // its height, so y = -0.5 needs 120 degrees. The arc cosine is in radians and is converted to
    // degrees; y must lie within -1 to 1, or the result is not a number.
    return Quaternion::AngleAxis(std::acos(y) * 57.2957795f, Vector3::forward());
}

using WatchPresence = ShellFixture;

TEST_F(WatchPresence, WatchPublishesItsManagerAndLogsIt) {
    EXPECT_EQ(Watch::Manager(), nullptr);
    PublishWatch();
    EXPECT_EQ(Watch::Manager(), manager);
    EXPECT_EQ(LogCount("watch manager = Watch Manager (WatchManager)"), 1u);
}

TEST_F(WatchPresence, WatchWithoutManagerLogsNothingAfterThePrefix) {
    Add<Watch>("Watch");
    EXPECT_EQ(Watch::Manager(), nullptr);
    EXPECT_EQ(LogCount("watch manager = "), 1u);
}

// Before any Watch published a manager, every component that reads it does nothing.
TEST_F(WatchPresence, ComponentsWithoutPublishedManagerDoNothing) {
    SceneObject& shown = engine.CreateObject("shown");
    auto& enforcer = Add<WatchConnectionEnforcer>(
        "enforcer", [&](WatchConnectionEnforcer& e) { e.disableWithConnectedWatch = &shown; });
    Add<WatchConnectionStatus>("status",
                               [&](WatchConnectionStatus& s) { s.watchNotConnectedImage = &shown; });
    auto& face = Add<WatchFaceDirection>("face");
    auto& follower = Add<FollowWatchRotation>("follower");
    Add<WatchTap>("tap");
    follower.GetTransform().SetRotation(Quaternion::Euler(10, 20, 30));
    // Hidden on purpose: with no watch connected, an enforcer or a status that did act would show
    // this object.
    shown.SetActive(false);
    int flips = 0;
    WatchFaceDirection::OnWatchFaceDirectionFlipped.Add([&] { ++flips; });

    // Longer than the 125 s between reconnection attempts, so an enforcer that ran its timer
    // without a manager would have acted by now.
    StepFor(130.0f);

    EXPECT_FALSE(shown.ActiveSelf());
    EXPECT_FALSE(face.IsWatchFacingUp());
    EXPECT_EQ(flips, 0);
    EXPECT_EQ(follower.GetTransform().Rotation(), Quaternion::Euler(10, 20, 30));
    EXPECT_FALSE(enforcer.wasConnected);
    EXPECT_EQ(ConnectAttempts(), 0u);
}

// Two objects belong to the connected set and one to the other, so a partial switch satisfies
// neither of the two checks below.
class Enforcer : public ShellFixture {
protected:
    SceneObject& menu = engine.CreateObject("menu");
    SceneObject& ray = engine.CreateObject("ray");
    SceneObject& connectPrompt = engine.CreateObject("connect prompt");
    WatchConnectionEnforcer* enforcer = nullptr;

    void CreateEnforcer() {
        enforcer = &Add<WatchConnectionEnforcer>("enforcer", [&](WatchConnectionEnforcer& e) {
            e.enableWithConnectedWatch = {&menu, &ray};
            e.disableWithConnectedWatch = &connectPrompt;
        });
    }
    bool ShowsConnected() const {
        return menu.ActiveSelf() && ray.ActiveSelf() && !connectPrompt.ActiveSelf();
    }
    bool ShowsNotConnected() const {
        return !menu.ActiveSelf() && !ray.ActiveSelf() && connectPrompt.ActiveSelf();
    }
    // The frame times at which the enforcer started a connection attempt, until the given frame time.
    std::vector<float> AttemptTimesUntil(float end) {
        // Compares the attempt count around each single step, which ties an attempt to the frame
        // that made it. The last frame may end slightly past the given time.
        std::vector<float> times;
        while (Time::time() < end) {
            const std::size_t before = ConnectAttempts();
            engine.Step();
            if (ConnectAttempts() != before) times.push_back(Time::time());
        }
        return times;
    }
};

TEST_F(Enforcer, ConnectedAtStartShowsTheConnectedSetInTheFirstFrameAndMakesNoAttempt) {
    PublishWatch();
    CreateEnforcer();
    // Both are set against the connected state, so the enforcer has to change them itself.
    connectPrompt.SetActive(true);
    menu.SetActive(false);
    engine.Step();  // the manager's own attempt
    ConnectPeer();
    // The link is up, but the enforcer acts in its update, so the objects don't change until the
    // next frame.
    EXPECT_FALSE(ShowsConnected());
    engine.Step();
    EXPECT_TRUE(ShowsConnected());
    EXPECT_EQ(ConnectAttempts(), 1u);
    // Covers three full periods of 125 s; a timer that ignored the link would add three attempts.
    StepFor(400.0f);
    EXPECT_EQ(ConnectAttempts(), 1u);
    EXPECT_TRUE(ShowsConnected());
}

TEST_F(Enforcer, NotConnectedAtStartShowsTheNotConnectedSetBeforeTheFirstUpdate) {
    PublishWatch();
    CreateEnforcer();
    // Again the reverse of what is expected: the prompt is hidden while the menu and the ray are
    // still shown. With no change of link to react to, the enforcer must set them on its own.
    connectPrompt.SetActive(false);
    engine.Step();
    EXPECT_TRUE(ShowsNotConnected());
    EXPECT_FALSE(enforcer->wasConnected);
}

struct LinkLoss {
    const char* name;
    float lostAt;        // seconds after the enforcer's start frame
    float firstAttempt;  // likewise
    std::size_t attempts;
};

void PrintTo(const LinkLoss& c, std::ostream* os) {
    *os << c.name;
}

class EnforcerLinkLoss : public Enforcer, public ::testing::WithParamInterface<LinkLoss> {};

// Attempts count from the enforcer's start or its last attempt, never from the loss of the link. Frame
// time is a float, so an attempt may come one frame after the 125 s mark.
TEST_P(EnforcerLinkLoss, ReconnectsEvery125SecondsCountedFromStartOrLastAttempt) {
    constexpr float kFrame = 0.05f;
    engine.SetFrameInterval(std::chrono::milliseconds(50));
    PublishWatch();
    CreateEnforcer();
    engine.Step();
    // The origin for all expected times. The manager's own attempt falls in this frame and is not
    // counted, as the recording starts after the loss.
    const float startFrame = Time::time();
    ConnectPeer();
    StepFor(GetParam().lostAt);
    LoseLink();

    const std::vector<float> attempts = AttemptTimesUntil(startFrame + 800.0f);

    ASSERT_EQ(attempts.size(), GetParam().attempts);
    // Half a frame of tolerance absorbs float error yet still tells one frame from the next.
    EXPECT_NEAR(attempts[0] - startFrame, GetParam().firstAttempt, kFrame / 2);
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        EXPECT_GE(attempts[i] - attempts[i - 1], 125.0f - kFrame / 2) << "attempt " << i;
        // One whole frame is allowed for an attempt that float rounding pushes past the mark, plus
        // half a frame for the error of the difference.
        EXPECT_LE(attempts[i] - attempts[i - 1], 125.0f + kFrame * 1.5f) << "attempt " << i;
    }
    EXPECT_TRUE(ShowsNotConnected());
}

// Lost at 60 s, the attempts fall at about 125, 250 and so on to 750, which makes 6 within 800 s.
// Lost at 300 s, the 125 s are long over, so the first attempt comes in the next frame, at 300.05,
// followed by about 425, 550 and 675, which makes 4.
INSTANTIATE_TEST_SUITE_P(Losses, EnforcerLinkLoss,
                         ::testing::Values(LinkLoss{"At60s", 60.0f, 125.0f, 6},
                                           LinkLoss{"At300sInTheFirstFrameWithoutTheLink", 300.0f, 300.05f,
                                                    4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Enforcer, AttemptsStopOnceTheLinkIsBack) {
    engine.SetFrameInterval(std::chrono::milliseconds(50));
    PublishWatch();
    CreateEnforcer();
    engine.Step();
    ConnectPeer();
    StepFor(10.0f);
    LoseLink();
    StepFor(1.0f);
    EXPECT_TRUE(ShowsNotConnected());
    // 10 + 1 + 120 = 131 s since the start, just past the 125 s mark. The two attempts are the
    // manager's first and the enforcer's one.
    StepFor(120.0f);
    ASSERT_EQ(ConnectAttempts(), 2u);
    ConnectPeer();
    engine.Step();
    EXPECT_TRUE(ShowsConnected());
    StepFor(300.0f);
    EXPECT_EQ(ConnectAttempts(), 2u);
}

// The link is up before a test adds its components, so they meet a connected manager from their
// first frame.
class FaceDirection : public ShellFixture {
protected:
    void SetUp() override {
        PublishWatch();
        engine.Step();
        ConnectPeer();
    }
};

TEST_F(FaceDirection, HysteresisFlipsUpBelowMinus033AndBackAtMinus03) {
    auto& face = Add<WatchFaceDirection>("face");
    int flips = 0;
    WatchFaceDirection::OnWatchFaceDirectionFlipped.Add([&] { ++flips; });
    // Between -0.33 and -0.3 the previous answer stands: -0.32 keeps "not up" on the way down, and
    // -0.31 keeps "up" on the way back. Both directions raise the event, hence 2 flips at the end.
    const struct {
        float upY;
        bool facingUp;
        int flips;
    } steps[] = {
        {-0.2f, false, 0}, {-0.32f, false, 0}, {-0.34f, true, 1}, {-0.31f, true, 1}, {-0.29f, false, 2}};
    for (const auto& step : steps) {
        SendOrientation(UpAxisAtHeight(step.upY));
        engine.Step();
        EXPECT_EQ(face.IsWatchFacingUp(), step.facingUp) << step.upY;
        EXPECT_EQ(flips, step.flips) << step.upY;
    }
}

TEST_F(FaceDirection, WatchWithoutOrientationDoesNotFaceUp) {
    auto& face = Add<WatchFaceDirection>("face");
    engine.Step();
    // No sensor frame has been sent, so the orientation still has w = 0, which can't be read as a
    // watch turned over.
    EXPECT_EQ(manager->Orientation().w, 0.0f);
    EXPECT_FALSE(face.IsWatchFacingUp());
}

TEST_F(FaceDirection, EveryInstanceRaisesTheSharedEventForItsOwnFlips) {
    auto& first = Add<WatchFaceDirection>("first");
    auto& second =
        Add<WatchFaceDirection>("second", [](WatchFaceDirection& f) { f.watchYRotationThreshold = -0.8f; });
    int flips = 0;
    WatchFaceDirection::OnWatchFaceDirectionFlipped.Add([&] { ++flips; });
    // A height of -0.5 is below the first instance's threshold but above the second's -0.8. The
    // later -0.9 flips the second alone, as the first is already up.
    SendOrientation(UpAxisAtHeight(-0.5f));
    engine.Step();
    EXPECT_EQ(flips, 1);
    EXPECT_TRUE(first.wasWatchFacingUp);
    EXPECT_FALSE(second.wasWatchFacingUp);
    SendOrientation(UpAxisAtHeight(-0.9f));
    engine.Step();
    EXPECT_EQ(flips, 2);
    EXPECT_TRUE(second.wasWatchFacingUp);
}

TEST_F(FaceDirection, FollowerTakesTheWatchsRotationEveryFrame) {
    auto& follower = Add<FollowWatchRotation>("model");
    const Quaternion turned = Quaternion::Euler(30, 60, 90);
    SendOrientation(turned);
    engine.Step();
    EXPECT_EQ(follower.GetTransform().Rotation(), turned);
}

TEST_F(WatchPresence, StatusImagesFollowConnectAndDisconnectAtOnce) {
    PublishWatch();
    SceneObject& connected = engine.CreateObject("connected");
    SceneObject& notConnected = engine.CreateObject("not connected");
    auto& status = Add<WatchConnectionStatus>("status", [&](WatchConnectionStatus& s) {
        s.watchConnectedImage = &connected;
        s.watchNotConnectedImage = &notConnected;
    });
    // The images are right as soon as the component is added, before a frame or an event.
    EXPECT_FALSE(connected.ActiveSelf());
    EXPECT_TRUE(notConnected.ActiveSelf());
    engine.Step();
    ConnectPeer();
    // No step lies between the link coming up and this check, so the change must happen inside the
    // event itself.
    EXPECT_TRUE(connected.ActiveSelf());
    EXPECT_FALSE(notConnected.ActiveSelf());
    LoseLink();
    EXPECT_FALSE(connected.ActiveSelf());
    EXPECT_TRUE(notConnected.ActiveSelf());

    status.SetEnabled(false);
    status.SetEnabled(true);
    // The component is the sole listener on each event, so a count of 2 would mean that disabling
    // left a handler behind.
    EXPECT_EQ(manager->m_ConnectEvent->Count(), 1u);
    EXPECT_EQ(manager->m_DisconnectEvent->Count(), 1u);
}

TEST_F(WatchPresence, StatusSkipsAnAbsentEventObject) {
    PublishWatch();
    manager->m_ConnectEvent.reset();
    SceneObject& connected = engine.CreateObject("connected");
    Add<WatchConnectionStatus>("status",
                               [&](WatchConnectionStatus& s) { s.watchConnectedImage = &connected; });
    engine.Step();
    ConnectPeer();
    // Without a connect event nothing tells the component about the link, so the image stays
    // hidden although the manager is connected.
    EXPECT_FALSE(connected.ActiveSelf());
    LoseLink();
    // One missing event object must not keep the component from subscribing to the other.
    EXPECT_EQ(manager->m_DisconnectEvent->Count(), 1u);
}

TEST_F(WatchPresence, TargetHiddenInTheFrameTheHandIsLost) {
    auto& hand = engine.CreateObject("left hand").AddComponent<TrackedHand>();
    hand.handedness = Handedness::Left;
    SceneObject& target = engine.CreateObject("watch model");
    Add<HideWithLowTrackingConfidence>("hider", [&](HideWithLowTrackingConfidence& h) {
        h.hand = &hand;
        h.target = &target;
    });
    // Covers losing the hand, staying lost and coming back. Each check follows a single step, so a
    // delay of one frame in either direction would fail.
    const bool tracked[] = {true, false, false, true};
    for (bool isTracked : tracked) {
        HandTracking::SetTracked(Handedness::Left, isTracked);
        engine.Step();
        EXPECT_EQ(target.ActiveSelf(), isTracked);
    }
}

}  // namespace
