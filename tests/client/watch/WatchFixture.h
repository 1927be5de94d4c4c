/*
 * Gives tests a Watch whose output can be compared as plain text. The constructor hooks the
 * callbacks and the SDK's log output to one journal; Connect(), Offer() and the Approval()
 * notification then take the watch to the connected state, which AcceptPeer() does in one go.
 * Tests act through the peer and read results with TakeJournal() or from the recorded backend
 * calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/Watch.h"
#include "tests/client/connection/ScriptedGatt.h"
#include "tests/client/watch/RecordingClock.h"
#include "tests/client/watch/WatchMessages.h"
#include "tests/client/watch/WatchPeer.h"

// A Watch on the scripted backend, whose callbacks and log lines write one journal in the order they
// happen: "acc 2 3 -1", "gesture 1", "touch 1 10 20", "motion 0 1", "connected", "[Watch] ...".
class WatchFixture : public ::testing::Test {
protected:
    static constexpr int kTimeoutMs = 120000;

    RecordingClock clock;
    Engine engine{clock};
    ScriptedGatt& gatt = ScriptedGatt::Install();
    std::unique_ptr<Kavu::Watch> watch = std::make_unique<Kavu::Watch>();
    WatchPeer peer{"AA:00:00:00:00:01"};
    std::vector<std::string> journal;

    WatchFixture() {
        gatt.Answer("Initialize",
                    [](const ScriptedGatt::Args&) { return std::vector<std::string>{"Initialized"}; });
        Kavu::KavuLogger::SetPluginOutput([this](std::string_view line) {
            // Other SDK log lines are dropped, so expected journals hold only the watch's own
            // messages.
            if (line.starts_with("[Watch]")) journal.emplace_back(line);
        });
        watch->OnAccelerationUpdated = [this](Vector3 v) { Note("acc", v.x, v.y, v.z); };
        watch->OnGravityUpdated = [this](Vector3 v) { Note("grav", v.x, v.y, v.z); };
        watch->OnAngularVelocityUpdated = [this](Vector3 v) { Note("gyro", v.x, v.y, v.z); };
        watch->OnOrientationUpdated = [this](Quaternion q) { Note("quat", q.x, q.y, q.z, q.w); };
        watch->OnGesture = [this](Kavu::Interaction::Gesture g) { Note("gesture", static_cast<int>(g)); };
        watch->OnTouchEvent = [this](Kavu::Interaction::TouchEventArgs e) {
            Note("touch", static_cast<int>(e.type), e.coords.x, e.coords.y);
        };
        watch->OnMotionEvent = [this](Kavu::Interaction::MotionEventArgs e) {
            Note("motion", static_cast<int>(e.type), static_cast<int>(e.info));
        };
    }
    // The log hook captures this and is set through a static function, so it has to go before the
    // members do; the journal is destroyed before the watch.
    ~WatchFixture() override { Kavu::KavuLogger::SetPluginOutput(nullptr); }

    void Connect(std::string name = "kavu") {
        watch->Connect(
            std::move(name), [this] { journal.push_back("connected"); },
            [this] { journal.push_back("disconnected"); }, {}, kTimeoutMs);
    }
    // A scan that finds the peer and a link that comes up to the point where its notifications are judged.
    static void Offer(const WatchPeer& candidate) {
        // Advertising must come first: it makes the watch issue the connect call that ComeUp()
        // answers.
        candidate.Advertise();
        candidate.ComeUp();
    }
    static std::vector<std::uint8_t> Approval() { return {0x32, 0x01, 0x02}; }
    // Connected to the peer, with the journal and the recorded calls emptied.
    void AcceptPeer() {
        Connect();
        Offer(peer);
        peer.Notify(Approval());
        ASSERT_TRUE(watch->IsConnected());
        journal.clear();
        gatt.TakeCalls();
    }
    // Returns the entries and leaves the journal empty, so successive calls each see only what is
    // new.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    // The text the backend records for a write to the peer. Two hex digits make one byte, so
    // "0A00" is reported with length 2.
    std::string WriteOf(std::string_view hex) const {
        return "WriteCharacteristic " + peer.Address() + " " + Kavu::GattServices::ProtobufServiceUUID + " " +
               Kavu::GattServices::ProtobufInputUUID + " " + std::string(hex) + " " +
               std::to_string(hex.size() / 2) + " false";
    }

private:
    template <class... Values>
    void Note(std::string_view what, Values... values) {
        // Default stream formatting prints 2.0f as "2" and negative zero as "-0", which the
        // expected lines rely on.
        std::ostringstream line;
        line << what;
        ((line << ' ' << values), ...);
        journal.push_back(line.str());
    }
};
