#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/RuntimePlatform.h"
#include "sim/radio/Radio.h"
#include "sim/scenario/SessionRecorder.h"

// The platform a tool plays, named on its command line: the engine's platform settings, and the stand-in
// for that platform's BLE stack on the simulated radio.
struct PlatformChoice {
    static constexpr const char* kNames = "android|android-jvm|windows-editor|macos-editor|uwp|linux|bluez";

    std::string_view name;
    RuntimePlatform platform;
    bool editor;
    // The Android plugin is the Java class in the process's Java virtual machine, which the package does
    // not link: Install refuses it, and a program that starts the machine serves it (JvmPluginHost).
    bool jvm = false;

    // Throws std::invalid_argument naming the choices for an unknown name.
    static PlatformChoice Parse(std::string_view name);

    bool IsAndroid() const { return platform == RuntimePlatform::Android; }
    // Whether Install takes a recorder: the in-process Android plugin records what it sends.
    bool Records() const { return IsAndroid() && !jvm; }
    // The platform's real stack, on this machine: no stand-in is installed.
    bool IsReal() const { return name == "bluez"; }
    // Why the platform cannot be played here, in one line with what to do; nothing when it can.
    std::optional<std::string> Unavailable() const;
    // Sets the engine's platform settings.
    void Apply() const;
    // Applies the settings and puts the platform's stand-in on the radio, where it stays while the result
    // lives (for linux: a private bus, which the backend takes for the system bus, and our bluetoothd on
    // it). Only the in-process Android plugin records what it sends (recorder may be null).
    std::shared_ptr<void> Install(const std::shared_ptr<Kavu::Sim::Radio>& radio,
                                  std::shared_ptr<Kavu::Sim::SessionRecorder> recorder = nullptr) const;
};
