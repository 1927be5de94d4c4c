#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/VirtualClock.h"
#include "fuzz/transport/ConnectAndSubscribe.h"
#include "sdk/client/transport/macos/OsxGatt.h"

namespace {

// The macOS library's message callback, called with whatever the library might pass: the input is a
// series of NUL-separated fields, three to a call (object name, command name, command data). A field of
// the single byte 1 is the receiver's real name (or its method's), of the single byte 2 a null pointer.
// Before the calls the backend is initialised, scanning, connecting and subscribed, so that every kind
// of message finds a callback waiting; a frame runs after each call.
std::optional<std::string> Field(std::string_view field, std::string_view real) {
    if (field == "\x01") return std::string(real);
    if (field == "\x02") return std::nullopt;
    return std::string(field);
}

const char* Pointer(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

void Run(std::span<const std::uint8_t> data) {
    // The logs of every message would cost more than the messages.
    const LogCapture quiet(LogType::Exception);
    VirtualClock clock;
    Engine engine(clock);
    OsxGatt gatt;
    gatt.Initialize(
        true, false, [] {}, [](std::string_view) {});
    gatt.ScanForPeripheralsWithServices(
        {}, [](std::string_view, std::string_view) {}, [](std::string_view, std::string_view, int, Bytes) {},
        false, false, 0);
    ConnectAndSubscribe(gatt, "AA");
    gatt.RequestMtu("AA", 184, [](std::string_view, int) {});
    engine.Step();

    std::vector<std::string_view> fields;
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
        const auto object = Field(fields[i], "BluetoothLEReceiver");
        const auto command = Field(fields[i + 1], "OnBluetoothMessage");
        const auto argument = Field(fields[i + 2], "");
        OsxGatt::SendMessageCallback(Pointer(object), Pointer(command), Pointer(argument));
        engine.Step();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Application::SetPlatform(RuntimePlatform::OSXEditor);
    Application::SetIsEditor(true);
    Run(std::span(data, size));
    return 0;
}
