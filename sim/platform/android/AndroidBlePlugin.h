#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/JavaObject.h"
#include "sim/platform/MessagingCentral.h"
#include "sim/platform/android/JavaArguments.h"
#include "sim/radio/Radio.h"
#include "sim/radio/TimerGroup.h"
#include "sim/scenario/SessionRecorder.h"

namespace Kavu::Sim {

// The Android BLE plugin's singleton, standing in for the Java object that the SDK's Android backend
// calls: each method drives the virtual radio, and the answers go to "BluetoothLEReceiver" /
// "OnBluetoothMessage" as text messages, from the clock's worker thread. Methods must be called from a
// thread attached to the Java virtual machine, as on a device. Thread-safe.
class AndroidBlePlugin : public JavaObject,
                         public MessagingCentral,
                         public std::enable_shared_from_this<AndroidBlePlugin> {
    struct Passkey {};

public:
    static std::shared_ptr<AndroidBlePlugin> Create(std::shared_ptr<Radio> radio);
    AndroidBlePlugin(Passkey, std::shared_ptr<Radio> radio);
    ~AndroidBlePlugin() override;

    // Throws std::invalid_argument for an unknown method or a signature mismatch, and std::logic_error
    // from a thread not attached to the virtual machine.
    JavaValue Call(std::string_view method, std::span<const JavaValue> arguments) override;

    // Every message posted from now on is also recorded.
    void SetRecorder(std::shared_ptr<SessionRecorder> recorder);
    // The lines the SDK logged through androidBluetoothLog; the sink, if set, sees each as it comes.
    std::vector<std::string> LogLines() const;
    void SetLogSink(std::function<void(const std::string&)> sink);

    bool IsInitialized() const;
    bool IsPaused() const;
    bool IsEnabled() const;
    int ScanMode() const;
    int ConnectionPriority() const;

private:
    using Method = void (AndroidBlePlugin::*)(const JavaArguments&);

    static Method Find(std::string_view name);

    void Initialize(const JavaArguments& args);
    void DeInitialize(const JavaArguments& args);
    void Enable(const JavaArguments& args);
    void SetScanMode(const JavaArguments& args);
    void SetConnectionPriority(const JavaArguments& args);
    void Pause(const JavaArguments& args);
    void RequestMtu(const JavaArguments& args);
    void Scan(const JavaArguments& args);
    void RetrieveConnected(const JavaArguments& args);
    void StopScan(const JavaArguments& args);
    void DisconnectAll(const JavaArguments& args);
    void Connect(const JavaArguments& args);
    void Disconnect(const JavaArguments& args);
    void Read(const JavaArguments& args);
    void Write(const JavaArguments& args);
    void Subscribe(const JavaArguments& args);
    void Unsubscribe(const JavaArguments& args);
    void Log(const JavaArguments& args);

    // Whether radio work may start: initialised with the adapter on.
    bool Ready() const override;
    // Posts to the receiver, or holds the message back while paused.
    void Post(std::string message);
    // Records and posts; under the lock, so that the recording and the receiver see one order.
    void DeliverLocked(std::string message);
    // Posts a radio answer; answers are dropped while not initialised.
    void Answer(std::string message) override;

    mutable std::mutex _mutex;
    bool _initialized = false;
    bool _enabled = true;
    bool _paused = false;
    int _scanMode = 0;
    int _connectionPriority = 0;
    std::vector<std::string> _held;
    std::shared_ptr<SessionRecorder> _recorder;
    std::vector<std::string> _logLines;
    std::function<void(const std::string&)> _logSink;
    // Last member: destroyed first, so no answer runs on a half-destroyed plugin.
    TimerGroup _timers;
};

}  // namespace Kavu::Sim
