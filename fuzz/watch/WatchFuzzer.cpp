#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/watch/FuzzGatt.h"
#include "sdk/client/Watch.h"
#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/ParseError.h"
#include "sdk/client/protocol/Proto.h"
#include "sdk/client/transport/GattImpl.h"

namespace {

// One watch whose candidates are judged and whose accepted link decodes, on a platform that answers at
// once. Each input goes first to the pending candidate's acceptor, then to the accepted link's decoder.
class Harness {
public:
    Harness() {
        Time::SetClock(&_clock);
        GattImpl::RegisterBackend(Application::Platform(), [] { return std::make_unique<FuzzGatt>(); });
        _gatt = dynamic_cast<FuzzGatt*>(&GattImpl::Instance());
        Check(_gatt != nullptr);
        _watch.OnGesture = [this](Kavu::Interaction::Gesture) { ++_events; };
        _watch.OnTouchEvent = [this](Kavu::Interaction::TouchEventArgs) { ++_events; };
        _watch.OnMotionEvent = [this](Kavu::Interaction::MotionEventArgs) { ++_events; };
    }

    void Run(std::span<const std::uint8_t> data) {
        Judge(data);
        Decode(data);
        // Connection time-outs of candidates that were stopped before acceptance fall due now and then.
        if (++_runs % 4096 == 0) _clock.Advance(std::chrono::seconds{30});
    }

private:
    void Judge(std::span<const std::uint8_t> data) {
        if (!_gatt->IsSubscribed(_gatt->LastFound()) || _gatt->LastFound() == _accepted) {
            // No overall time-out, so that no timer of the attempt stays behind.
            _watch.Connect(
                "kavu", [this] { _connected = true; }, {}, {}, -1);
        }
        const std::string candidate = _gatt->LastFound();
        _connected = false;
        try {
            _gatt->Notify(candidate, data);
        } catch (const Kavu::Proto::ParseError&) {
        }
        if (!_connected) return;
        if (candidate != _accepted) _gatt->ReportDisconnected(_accepted);
        _accepted = candidate;
    }

    void Decode(std::span<const std::uint8_t> data) {
        if (!_gatt->IsSubscribed(_accepted)) return;
        Kavu::Proto::Update update;
        bool valid = true;
        try {
            update = Kavu::Proto::Parse<Kavu::Proto::Update>(data);
        } catch (const Kavu::Proto::ParseError&) {
            valid = false;
        }
        _events = 0;
        bool threw = false;
        try {
            _gatt->Notify(_accepted, data);
        } catch (const Kavu::Proto::ParseError&) {
            threw = true;
        }
        Check(threw == !valid);
        if (valid) Check(_events == ExpectedEvents(update));
        // The four sensor values are stored and cleared together.
        const bool hasValues = _watch.Acceleration().has_value();
        Check(_watch.Gravity().has_value() == hasValues &&
              _watch.AngularVelocity().has_value() == hasValues &&
              _watch.Orientation().has_value() == hasValues);
    }

    static int ExpectedEvents(const Kavu::Proto::Update& update) {
        int touches = 0;
        for (const auto& touch : update.touchevents()) touches += touch.coords_size() > 0;
        return update.gestures_size() + touches + update.buttonevents_size() + update.rotaryevents_size();
    }

    VirtualClock _clock;
    FuzzGatt* _gatt = nullptr;
    Kavu::Watch _watch;
    std::string _accepted;
    bool _connected = false;
    int _events = 0;
    long _runs = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* harness = new Harness;
    harness->Run(std::span(data, size));
    return 0;
}
