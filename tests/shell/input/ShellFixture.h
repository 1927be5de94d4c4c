#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "engine/android/AndroidPermissions.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "engine/math/Quaternion.h"
#include "sdk/client/Gesture.h"
#include "sdk/components/WatchManager.h"
#include "shell/input/Watch.h"
#include "tests/client/connection/ScriptedGatt.h"
#include "tests/client/watch/WatchMessages.h"
#include "tests/client/watch/WatchPeer.h"

// A shell scene on virtual time, stepped frame by frame: the scripted backend with one watch peer, the
// SDK's watch manager and the shell's Watch component publishing it.
class ShellFixture : public ::testing::Test {
protected:
    VirtualClock clock;
    Engine engine{clock};
    ScriptedGatt& gatt = ScriptedGatt::Install();
    LogCapture engineLog;
    WatchPeer peer{"AA:00:00:00:00:01"};
    WatchManager* manager = nullptr;

    ShellFixture() {
        AndroidPermissions::SetAnswer("android.permission.ACCESS_FINE_LOCATION",
                                      AndroidPermissions::Answer::Granted);
        gatt.Answer("Initialize",
                    [](const ScriptedGatt::Args&) { return std::vector<std::string>{"Initialized"}; });
    }

    // A new object with T, whose editor-set fields configure sets before T's creation hook runs, as in a
    // scene loaded from the editor.
    template <class T, class Configure>
    T& Add(std::string name, Configure configure) {
        SceneObject& object = engine.CreateObject(std::move(name));
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        configure(component);
        object.SetActive(true);
        return component;
    }
    template <class T>
    T& Add(std::string name) {
        return Add<T>(std::move(name), [](T&) {});
    }

    // The manager and the shell's Watch publishing it, first in the scene as the shell needs them.
    void PublishWatch() {
        manager = &engine.CreateObject("Watch Manager").AddComponent<WatchManager>();
        manager->watchName = "Kavu";
        Add<Watch>("Watch", [&](Watch& watch) { watch.watchManager = manager; });
    }
    // Brings the peer's link up after the manager's connection attempt (the first frame's, at start).
    void ConnectPeer() {
        peer.Advertise();
        peer.ComeUp();
        peer.Notify({0x32, 0x01, 0x02});
        ASSERT_TRUE(manager->IsConnected());
    }
    void LoseLink() {
        peer.ReportDisconnected();
        ASSERT_FALSE(manager->IsConnected());
    }
    void SendGesture(Kavu::Interaction::Gesture gesture) {
        Kavu::Proto::Update update;
        AddGesture(update, static_cast<int>(gesture));
        peer.Notify(update);
    }
    // A sensor frame whose orientation reaches the manager as rotation, in engine axes.
    void SendOrientation(Quaternion rotation) {
        Kavu::Proto::Update update;
        AddFrame(update,
                 {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {rotation.w, rotation.z, -rotation.x, -rotation.y}});
        peer.Notify(update);
    }
    // The bytes of every pulse written to the watch so far, in upper-case hex.
    std::vector<std::string> Pulses() const {
        std::vector<std::string> pulses;
        for (const std::string& call : gatt.Calls()) {
            if (call.rfind("WriteCharacteristic ", 0) != 0) continue;
            std::istringstream fields(call);
            std::string operation, address, service, characteristic, bytes;
            fields >> operation >> address >> service >> characteristic >> bytes;
            pulses.push_back(bytes);
        }
        return pulses;
    }
    // Connection attempts so far: each one initialises the backend once.
    std::size_t ConnectAttempts() const { return gatt.CountOf("Initialize"); }

    std::size_t LogCount(const std::string& text) const {
        std::size_t count = 0;
        for (const LogCapture::Line& line : engineLog.Lines()) count += line.text == text;
        return count;
    }
    void StepFor(float seconds) { engine.RunFor(seconds); }
};
