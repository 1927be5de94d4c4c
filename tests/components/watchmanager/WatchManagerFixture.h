/*
 * Runs a WatchManager inside an engine scene, against the scripted backend and a scripted
 * permission answer. Tests create the manager, call engine.Step() for its setup and then play the
 * watch's side through the peer; AcceptPeer() does all of this up to an accepted connection.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/AndroidPermissions.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "sdk/components/WatchManager.h"
#include "tests/client/connection/ScriptedGatt.h"
#include "tests/client/watch/RecordingClock.h"
#include "tests/client/watch/WatchMessages.h"
#include "tests/client/watch/WatchPeer.h"

// A scene with one watch manager on the scripted backend, stepped frame by frame.
class WatchManagerFixture : public ::testing::Test {
protected:
    static constexpr const char* kPermission = "android.permission.ACCESS_FINE_LOCATION";

    RecordingClock clock;
    Engine engine{clock};
    ScriptedGatt& gatt = ScriptedGatt::Install();
    LogCapture engineLog;
    WatchPeer peer{"AA:00:00:00:00:01"};
    // Not owned here; null until CreateManager(), and no longer usable once its scene object is
    // destroyed.
    WatchManager* manager = nullptr;

    WatchManagerFixture() {
        gatt.Answer("Initialize",
                    [](const ScriptedGatt::Args&) { return std::vector<std::string>{"Initialized"}; });
    }

    void CreateManager(AndroidPermissions::Answer answer = AndroidPermissions::Answer::Granted) {
        // The answer and the name have to be in place before the first Step(), which sets the
        // manager up.
        AndroidPermissions::SetAnswer(kPermission, answer);
        manager = &engine.CreateObject("Watch").AddComponent<WatchManager>();
        manager->watchName = "kavu";
    }
    // Set up on the first frame and connected to the peer, with the recorded calls emptied.
    void AcceptPeer() {
        CreateManager();
        engine.Step();
        peer.Advertise();
        peer.ComeUp();
        peer.Notify({0x32, 0x01, 0x02});
        ASSERT_TRUE(manager->IsConnected());
        gatt.TakeCalls();
    }
    // Counts lines whose whole text is equal; each comparison adds 0 or 1.
    std::size_t EngineLogCount(const std::string& text) const {
        std::size_t count = 0;
        for (const LogCapture::Line& line : engineLog.Lines()) count += line.text == text;
        return count;
    }
};
