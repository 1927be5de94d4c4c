#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include <vector>

#include "sdk/client/transport/Gatt.h"
#include "sim/scenario/SessionEntry.h"

// Stands where a backend's callers would: a printing callback in every field of the receiver, and value
// and notification-state callbacks for every address and characteristic that the session mentions (keyed
// as a backend keys them: values by the lower-cased characteristic, notification states exactly).
class CallbackPrinter {
public:
    explicit CallbackPrinter(std::ostream& out) : _out(out) {}

    Gatt::Action InitializedAction();
    Gatt::ErrorAction ErrorAction();
    void RegisterWith(BluetoothDeviceScript& receiver, const std::vector<Kavu::Sim::SessionEntry>& session);

    int Calls() const { return _calls; }

private:
    void Print(std::string_view field, std::string_view arguments);
    static std::string Quoted(std::string_view text);
    static std::string Hex(Bytes bytes);

    std::ostream& _out;
    int _calls = 0;
};
