/*
 * Drives a WatchTracker frame by frame against a simulated hand pose and a scripted watch, and
 * checks when it calibrates and where it then puts its object. A test sets the hand's pose, sends
 * sensor frames through the feed and steps the engine, because the effects are read from the scene
 * after a frame. Calibration needs the two markers close together, a connected watch and a real
 * orientation; later poses are measured from that moment. The parameterised part covers tracking
 * with the physiological constraints on, the other pose tests switch them off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/xr/HandTracking.h"
#include "engine/xr/TrackedHand.h"
#include "sdk/components/WatchTracker.h"
#include "tests/components/watchtracker/WatchFeed.h"
#include "tests/engine/math/MathAssertions.h"

namespace {

// Members are constructed in declaration order and lean on it: the engine takes the clock, the
// feed takes the engine, and the tracker comes last because wiring it reads the feed and the three
// objects above it. Moving the tracker up would have it use references that are not bound yet.
class WatchTrackerTest : public ::testing::Test {
protected:
    VirtualClock clock;
    Engine engine{clock};
    LogCapture log;
    WatchFeed feed{engine};
    // Created in this order, so the hand is posed before the tracker reads it in a frame.
    SceneObject& hand = MakeHand();
    SceneObject& handHelper = SceneObject::Create("HandHelper");
    SceneObject& wristHelper = SceneObject::Create("WristHelper");
    SceneObject& watch = SceneObject::Create("Watch");
    WatchTracker& tracker = Wire(watch.AddComponent<WatchTracker>());

    static SceneObject& MakeHand() {
        SceneObject& object = SceneObject::Create("Hand");
        object.AddComponent<TrackedHand>().handedness = Handedness::Left;
        return object;
    }
    // Runs inside the initialiser of tracker, before any frame, so the tracker's start already
    // finds its references. Offsets and flags keep their defaults until a test changes them.
    WatchTracker& Wire(WatchTracker& t) {
        t.hand = hand;
        t.manager = feed.manager;
        t.handHelper = handHelper;
        t.wristHelper = wristHelper;
        return t;
    }

    // The pose the hand tracking reports for the next frames.
    static void PoseHand(Vector3 position, Quaternion rotation = Quaternion::identity()) {
        // Handedness must match the one MakeHand gives the TrackedHand, or the hand object would
        // not follow this pose. Nothing moves until the next engine.Step().
        HandTracking::SetTracked(Handedness::Left, true);
        HandTracking::SetPose(Handedness::Left, {position, rotation});
    }
    Transform& Watch() const { return watch.GetTransform(); }

    // With no offsets the markers meet when the hand is at the watch. Calibrates with the hand turned
    // by handRotation and the watch reporting orientation.
    void Calibrate(Quaternion handRotation, Quaternion orientation) {
        // The hand is put in place first, yet the frames spent connecting don't calibrate, since
        // no orientation has arrived by then. The step after the orientation does, so both
        // rotations passed in become the reference.
        PoseHand(Watch().Position(), handRotation);
        feed.Connect();
        feed.Orientation(orientation);
        engine.Step();
        ASSERT_TRUE(tracker.IsCalibrated());
    }
};

TEST_F(WatchTrackerTest, SetUpPutsOneMarkerAtTheHandsWristAndOneUnderTheObject) {
    Watch().SetPosition({0.0f, -0.3f, 0.5f});
    Watch().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    tracker.handToWristOffset = {0.0f, 0.0f, -0.1f};
    tracker.wristToWatchOffset = {0.0f, 0.02f, 0.0f};
    // A roll about z leaves the hand's offset along z untouched, so its marker lands at z = 1 -
    // 0.1 = 0.9.
    PoseHand({1.0f, 1.0f, 1.0f}, Quaternion::Euler(0.0f, 0.0f, 90.0f));
    engine.Step();

    EXPECT_TRUE(log.Contains("watchTracker start: Hand (Transform)"));
    EXPECT_EQ(wristHelper.GetTransform().Parent(), &Watch());
    // The offset leads from wrist to watch, so the marker lies the other way from the object: y =
    // -0.3 - 0.02 = -0.32. The object's turn about y doesn't affect it.
    EXPECT_TRUE(Near(wristHelper.GetTransform().Position(), {0.0f, -0.32f, 0.5f}));
    EXPECT_TRUE(SameRotation(wristHelper.GetTransform().Rotation(), Watch().Rotation()));
    EXPECT_EQ(handHelper.GetTransform().Parent(), &hand.GetTransform());
    EXPECT_TRUE(Near(handHelper.GetTransform().Position(), {1.0f, 1.0f, 0.9f}));

    // The hand's marker moves with the hand; the other stays, as the object does until calibrated.
    PoseHand({2.0f, 1.0f, 1.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
    engine.Step();
    EXPECT_TRUE(Near(handHelper.GetTransform().Position(), {1.9f, 1.0f, 1.0f}));
    EXPECT_TRUE(Near(wristHelper.GetTransform().Position(), {0.0f, -0.32f, 0.5f}));
    EXPECT_TRUE(Near(Watch().Position(), {0.0f, -0.3f, 0.5f}));
}

TEST_F(WatchTrackerTest, WithoutHandOrManagerItLogsAndStaysInert) {
    struct Case {
        bool withHand, withManager;
        bool started, noHand, noManager;
    };
    // Connecting steps the engine, so the fixture's own tracker has logged its start line before
    // the first caseLog opens. Otherwise the cases that expect no such line could pick it up.
    feed.Connect();
    feed.Orientation(Quaternion::identity());
    // The start line depends on the hand alone: it appears without a manager too. The two
    // complaints are independent, so the last case expects both.
    for (const Case c : {Case{false, true, false, true, false}, Case{true, false, true, false, true},
                         Case{false, false, false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "hand " << c.withHand << ", manager " << c.withManager);
        LogCapture caseLog;
        SceneObject& other = SceneObject::Create("Other");
        other.GetTransform().SetPosition({5.0f, 5.0f, 5.0f});
        WatchTracker& inert = other.AddComponent<WatchTracker>();
        if (c.withHand) inert.hand = hand;
        if (c.withManager) inert.manager = feed.manager;
        SceneObject& otherHandHelper = SceneObject::Create("OtherHandHelper");
        SceneObject& otherWristHelper = SceneObject::Create("OtherWristHelper");
        inert.handHelper = otherHandHelper;
        inert.wristHelper = otherWristHelper;
        // The object is about 8.7 from the origin, well inside 100, and the watch is already
        // streaming, so only the missing reference can keep this tracker from calibrating.
        inert.calibrationDistance = 100.0f;
        engine.Step();
        engine.Step();

        EXPECT_EQ(caseLog.Contains("watchTracker start: Hand (Transform)"), c.started);
        EXPECT_EQ(caseLog.Contains("No hand object"), c.noHand);
        EXPECT_EQ(caseLog.Contains("No watch manager"), c.noManager);
        EXPECT_FALSE(inert.IsCalibrated());
        EXPECT_TRUE(Near(other.GetTransform().Position(), {5.0f, 5.0f, 5.0f}));
    }
}

TEST_F(WatchTrackerTest, CalibratesOnlyCloserThanTheDistance) {
    struct Case {
        float handX;
        bool calibrates;
    };
    // The markers are handX apart along x; 0.5 is exact in floats, so is the distance.
    tracker.calibrationDistance = 0.5f;
    feed.Connect();
    feed.Orientation(Quaternion::identity());
    // The comparison is strict: exactly 0.5 doesn't calibrate, the next float below it does. All
    // cases share one tracker, so the one that calibrates has to come last.
    for (const Case c : {Case{0.5f, false}, Case{0.6f, false}, Case{std::nextafter(0.5f, 0.0f), true}}) {
        PoseHand({c.handX, 0.0f, 0.0f});
        engine.Step();
        EXPECT_EQ(tracker.IsCalibrated(), c.calibrates) << c.handX;
    }
}

TEST_F(WatchTrackerTest, WithinTheDistanceItWaitsForTheWatchAndItsFirstSensorFrame) {
    PoseHand(Vector3::zero());
    // The hand is already at the watch, so distance isn't what holds calibration back here.
    for (int frame = 0; frame < 3; ++frame) engine.Step();
    EXPECT_FALSE(tracker.IsCalibrated());

    // Connected, but the manager still reports the all-zero orientation: a reference taken now would
    // zero every later rotation.
    feed.Connect();
    engine.Step();
    EXPECT_FALSE(tracker.IsCalibrated());

    feed.Orientation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
    engine.Step();
    EXPECT_TRUE(tracker.IsCalibrated());
}

TEST_F(WatchTrackerTest, CalibrationDestroysTheMarkersUnlessToldToKeepThem) {
    for (const bool deleteHelpers : {true, false}) {
        SCOPED_TRACE(deleteHelpers);
        SceneObject& ownHand = SceneObject::Create("OwnHand");
        SceneObject& ownHandHelper = SceneObject::Create("OwnHandHelper");
        SceneObject& ownWristHelper = SceneObject::Create("OwnWristHelper");
        WatchTracker& own = SceneObject::Create("OwnWatch").AddComponent<WatchTracker>();
        own.hand = ownHand;
        own.manager = feed.manager;
        own.handHelper = ownHandHelper;
        own.wristHelper = ownWristHelper;
        own.deleteHelpers = deleteHelpers;
        // Weak handles taken before the frames run: they turn false once their object is
        // destroyed, when the plain references above may no longer be used.
        const Ref<SceneObject> handMarker = ownHandHelper, wristMarker = ownWristHelper;
        feed.Connect();
        feed.Orientation(Quaternion::identity());
        engine.Step();
        engine.Step();

        ASSERT_TRUE(own.IsCalibrated());
        EXPECT_EQ(static_cast<bool>(handMarker), !deleteHelpers);
        EXPECT_EQ(static_cast<bool>(wristMarker), !deleteHelpers);
        if (!deleteHelpers) {
            EXPECT_TRUE(Near(handMarker->GetTransform().Position(), Vector3::zero()));
            EXPECT_TRUE(Near(wristMarker->GetTransform().Position(), Vector3::zero()));
        }
    }
}

TEST_F(WatchTrackerTest, WithoutConstraintsTheRotationIsTheWatchsSinceCalibration) {
    tracker.physiologicalConstraints = false;
    tracker.handToWristOffset = {0.0f, 0.0f, -0.1f};
    tracker.wristToWatchOffset = {0.0f, 0.02f, 0.0f};
    // With these offsets the markers meet with the hand 0.1 ahead of and 0.02 below the watch.
    Watch().SetPosition({0.0f, 0.0f, 1.0f});
    // A third of a turn about (1, 1, 1).
    const Quaternion calibratedAt(0.5f, 0.5f, 0.5f, 0.5f);
    // The hand's marker is at z = 1.1 - 0.1 = 1, y = -0.02; the one under the watch is at y = 0 -
    // 0.02, z = 1. They coincide, so the distance is zero.
    PoseHand({0.0f, -0.02f, 1.1f});
    feed.Connect();
    feed.Orientation(calibratedAt);
    engine.Step();
    ASSERT_TRUE(tracker.IsCalibrated());

    const Quaternion handTurn = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    PoseHand({1.0f, 1.0f, 1.0f}, handTurn);
    engine.Step();
    // The hand has turned by 90 degrees but the watch still reports its calibration orientation,
    // so without constraints the object doesn't turn.
    EXPECT_TRUE(SameRotation(Watch().Rotation(), Quaternion::identity()));
    // Hand, then the wrist offset in the hand's axes (back is -x once turned), then up the watch's.
    EXPECT_TRUE(Near(Watch().Position(), {0.9f, 1.02f, 1.0f}));
    // The log shows the orientation as the watch reports it, not the turn since calibration, which
    // is the identity here.
    EXPECT_TRUE(log.Contains("WatchTracker update: (0.50000, 0.50000, 0.50000, 0.50000)"));

    // The turn is multiplied on the right, so it comes out again only if the reference's inverse
    // is applied on the left. Applied on the right, it would give 60 degrees about x, as the
    // reference carries z onto x; a reference turned about z alone would not tell the two apart.
    const Quaternion turned = calibratedAt * Quaternion::Euler(0.0f, 0.0f, 60.0f);
    feed.Orientation(turned);
    engine.Step();
    EXPECT_TRUE(SameRotation(Watch().Rotation(), Quaternion::Euler(0.0f, 0.0f, 60.0f)));
}

// Constrained tracking with the hand and the watch turned since calibration (at hand A, watch B). The
// watch is reported as B * H * extra, with H the hand's turn since then, so q is exactly extra.
struct ConstrainedCase {
    const char* name;
    Quaternion extra;
    Quaternion swing;  // what remains of extra: its swing, limited sideways, normalised
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const ConstrainedCase& c, std::ostream* os) {
    *os << c.name;
}

class ConstrainedTrackingTest : public WatchTrackerTest,
                                public ::testing::WithParamInterface<ConstrainedCase> {};

TEST_P(ConstrainedTrackingTest, FollowsTheHandTurnedByTheLimitedSwing) {
    // Neither reference is the identity and their axes differ, so leaving one out or swapping the
    // order of the products changes the result.
    const Quaternion a = Quaternion::Euler(0.0f, 0.0f, 20.0f), b = Quaternion::Euler(0.0f, 30.0f, 10.0f);
    Calibrate(a, b);

    const Quaternion handNow = Quaternion::Euler(40.0f, -30.0f, 5.0f);
    const Quaternion h = handNow * Quaternion::Inverse(a);
    PoseHand({0.2f, 0.3f, 0.4f}, handNow);
    // Taking b and then h off from the left leaves extra, whatever the hand did in between.
    feed.Orientation(b * h * GetParam().extra);
    engine.Step();

    // The object turns by h, not by handNow: the 20 degrees the hand already had at calibration
    // don't count. With zero offsets its position is simply the hand's.
    EXPECT_TRUE(SameRotation(Watch().Rotation(), h * GetParam().swing));
    EXPECT_TRUE(Near(Watch().Position(), {0.2f, 0.3f, 0.4f}));
}

// Limiting y from 0.3 to 0.1 leaves a squared length of 0.01 + 0.91 = 0.92, so the rest is scaled
// by about 1.043. A swing of some 35 degrees thus comes out as about 12.
const float kCut = 1.0f / std::sqrt(0.01f + 0.91f);

// The limit applies to y only: 30 degrees about x has a component of 0.259 and passes whole, while
// 10 degrees about y has 0.087, under 0.1, and is kept. Names go into the test names, so they must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Swings, ConstrainedTrackingTest,
    ::testing::Values(ConstrainedCase{"Unchanged", Quaternion::identity(), Quaternion::identity()},
                      ConstrainedCase{"PureTwist", Quaternion::AngleAxis(40.0f, Vector3::forward()),
                                      Quaternion::identity()},
                      ConstrainedCase{"SwingUpIsFree", Quaternion::AngleAxis(30.0f, Vector3::right()),
                                      Quaternion::AngleAxis(30.0f, Vector3::right())},
                      ConstrainedCase{"SidewaysSwingCut",
                                      {0.0f, 0.3f, 0.0f, std::sqrt(0.91f)},
                                      {0.0f, 0.1f * kCut, 0.0f, std::sqrt(0.91f) * kCut}},
                      ConstrainedCase{"SmallSidewaysSwingKept", Quaternion::AngleAxis(10.0f, Vector3::up()),
                                      Quaternion::AngleAxis(10.0f, Vector3::up())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchTrackerTest, KeepsItsPoseWhileDisconnectedAndFollowsTheHandOnceReconnected) {
    tracker.physiologicalConstraints = false;
    const Quaternion calibratedAt = Quaternion::Euler(0.0f, 30.0f, 0.0f);
    Calibrate(Quaternion::identity(), calibratedAt);
    const Quaternion turn = Quaternion::Euler(15.0f, 0.0f, 0.0f);
    feed.Orientation(calibratedAt * turn);
    PoseHand({0.5f, 0.0f, 0.0f});
    engine.Step();
    ASSERT_TRUE(Near(Watch().Position(), {0.5f, 0.0f, 0.0f}));

    // The manager handles the loss at once, so it is already disconnected before the next frame.
    // The hand then moves on to 0.7 while the object stays at 0.5.
    WatchFeed::LoseLink();
    ASSERT_FALSE(feed.manager.IsConnected());
    PoseHand({0.7f, 0.0f, 0.0f});
    engine.Step();
    EXPECT_TRUE(Near(Watch().Position(), {0.5f, 0.0f, 0.0f}));
    EXPECT_TRUE(SameRotation(Watch().Rotation(), turn));

    // Reconnected, before the first sensor frame: the watch is taken as not turned on the hand, and the
    // object goes with the hand, turned as the hand turned since calibration.
    const Quaternion handTurn = Quaternion::Euler(0.0f, 0.0f, 20.0f);
    PoseHand({0.7f, 0.0f, 0.0f}, handTurn);
    // The manager has to start a new connection itself; the feed's Connect() only sends
    // notifications and steps until the watch is accepted.
    feed.manager.Connect();
    feed.Connect();
    engine.Step();
    EXPECT_TRUE(Near(Watch().Position(), {0.7f, 0.0f, 0.0f}));
    EXPECT_TRUE(SameRotation(Watch().Rotation(), handTurn));
    PoseHand({0.7f, 0.0f, 0.0f});

    // The first real orientation equals the one at calibration, so the object is back at no turn
    // and the hand's rotation no longer stands in for the watch's.
    feed.Orientation(calibratedAt);
    engine.Step();
    EXPECT_TRUE(Near(Watch().Position(), {0.7f, 0.0f, 0.0f}));
    EXPECT_TRUE(SameRotation(Watch().Rotation(), Quaternion::identity()));
}

}  // namespace
