/*
 * Fills the receiver's callback fields with lambdas that print the field's name and arguments, so
 * that a replay shows which callbacks are made. The plain fields are set once, while the tables by
 * address and characteristic are filled from the pairs that Characteristics gathers from the whole
 * session beforehand. The lambdas all end in Print, which also counts the calls. They hold a
 * pointer to the printer, so it must live as long as they can be called.
 */
#include "apps/replay/CallbackPrinter.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "util/AsciiCase.h"

namespace {

using SV = std::string_view;

// Splits at every '~' into views of the message, which must outlive them. Empty fields are kept:
// "A~~B" gives "A", "" and "B", and an empty message gives one empty field.
std::vector<SV> Fields(SV message) {
    std::vector<SV> fields;
    for (std::size_t start = 0;;) {
        const std::size_t separator = message.find('~', start);
        // For the last field separator is npos, and the huge count that results makes substr take
        // all that is left.
        fields.push_back(message.substr(start, separator - start));
        if (separator == SV::npos) return fields;
        start = separator + 1;
    }
}

// (address, characteristic) pairs of the messages that carry both.
std::set<std::pair<std::string, std::string>> Characteristics(
    const std::vector<Kavu::Sim::SessionEntry>& session) {
    // How a kind of message starts and which field, counted from 0, holds its characteristic. The
    // address is field 1 in all of them.
    struct Kind {
        SV prefix;
        std::size_t characteristicField;
    };
    // Longest first: the receiver's order matters only for kinds that prefix one another.
    const Kind kinds[] = {{"DidUpdateNotificationStateForCharacteristic", 2},
                          {"DidUpdateValueForCharacteristic", 2},
                          {"DiscoveredCharacteristic", 3}};
    // A set, since a session names the same characteristic many times.
    // "DiscoveredCharacteristic~A~S~C" adds the pair (A, C); a message with too few fields is
    // skipped. The pairs are strings of their own, so they do not depend on the session's text.
    std::set<std::pair<std::string, std::string>> found;
    for (const Kavu::Sim::SessionEntry& entry : session) {
        const std::vector<SV> fields = Fields(entry.message);
        for (const Kind& kind : kinds)
            if (entry.message.starts_with(kind.prefix) && fields.size() > kind.characteristicField)
                found.emplace(fields[1], fields[kind.characteristicField]);
    }
    return found;
}

}  // namespace

Gatt::Action CallbackPrinter::InitializedAction() {
    return [this] { Print("InitializedAction", ""); };
}

// The text is copied into the printed line during the call, so the view need not last beyond it.
Gatt::ErrorAction CallbackPrinter::ErrorAction() {
    return [this](SV error) { Print("ErrorAction", Quoted(error)); };
}

void CallbackPrinter::RegisterWith(BluetoothDeviceScript& r,
                                   const std::vector<Kavu::Sim::SessionEntry>& session) {
    r.DeinitializedAction = Share<>([this] { Print("DeinitializedAction", ""); });
    r.DiscoveredPeripheralAction = Share<SV, SV>([this](SV address, SV name) {
        Print("DiscoveredPeripheralAction", Quoted(address) + ", " + Quoted(name));
    });
    r.DiscoveredPeripheralWithAdvertisingInfoAction =
        Share<SV, SV, int, Bytes>([this](SV address, SV name, int rssi, Bytes advertisement) {
            Print("DiscoveredPeripheralWithAdvertisingInfoAction", Quoted(address) + ", " + Quoted(name) +
                                                                       ", rssi " + std::to_string(rssi) +
                                                                       ", " + Hex(advertisement));
        });
    r.RetrievedConnectedPeripheralAction = Share<SV, SV>([this](SV address, SV name) {
        Print("RetrievedConnectedPeripheralAction", Quoted(address) + ", " + Quoted(name));
    });
    r.ConnectedPeripheralAction =
        Share<SV>([this](SV address) { Print("ConnectedPeripheralAction", Quoted(address)); });
    r.ConnectedDisconnectPeripheralAction =
        Share<SV>([this](SV address) { Print("ConnectedDisconnectPeripheralAction", Quoted(address)); });
    r.DisconnectedPeripheralAction =
        Share<SV>([this](SV address) { Print("DisconnectedPeripheralAction", Quoted(address)); });
    r.DiscoveredServiceAction = Share<SV, SV>([this](SV address, SV service) {
        Print("DiscoveredServiceAction", Quoted(address) + ", " + Quoted(service));
    });
    r.DiscoveredCharacteristicAction = Share<SV, SV, SV>([this](SV address, SV service, SV characteristic) {
        Print("DiscoveredCharacteristicAction",
              Quoted(address) + ", " + Quoted(service) + ", " + Quoted(characteristic));
    });
    r.DidWriteCharacteristicAction = Share<SV>(
        [this](SV characteristic) { Print("DidWriteCharacteristicAction", Quoted(characteristic)); });
    r.RequestMtuAction = Share<SV, int>([this](SV address, int mtu) {
        Print("RequestMtuAction", Quoted(address) + ", " + std::to_string(mtu));
    });

    // Each pair gets the callbacks both with and without the device address, so a call to either
    // kind is printed.
    for (const auto& [address, characteristic] : Characteristics(session)) {
        // Prints the characteristic it is handed, not the key it is stored under, so a difference
        // in spelling shows in the output.
        r.DidUpdateNotificationStateForCharacteristicAction[address][characteristic] = Share<SV>(
            [this](SV c) { Print("DidUpdateNotificationStateForCharacteristicAction", Quoted(c)); });
        r.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction[address][characteristic] =
            Share<SV, SV>([this](SV a, SV c) {
                Print("DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction",
                      Quoted(a) + ", " + Quoted(c));
            });
        // Spellings that differ only in case, such as "2A37" and "2a37", share this key, and the
        // later pair replaces the earlier one's callbacks with equal ones. The notification tables
        // above keep them apart.
        const std::string key = Kavu::Util::LowerAscii(characteristic);
        r.DidUpdateCharacteristicValueAction[address][key] = Share<SV, Bytes>([this](SV c, Bytes data) {
            Print("DidUpdateCharacteristicValueAction", Quoted(c) + ", " + Hex(data));
        });
        r.DidUpdateCharacteristicValueWithDeviceAddressAction[address][key] =
            Share<SV, SV, Bytes>([this](SV a, SV c, Bytes data) {
                Print("DidUpdateCharacteristicValueWithDeviceAddressAction",
                      Quoted(a) + ", " + Quoted(c) + ", " + Hex(data));
            });
    }
}

void CallbackPrinter::Print(SV field, SV arguments) {
    // The one place that counts, so Calls gives the number of lines printed here.
    ++_calls;
    _out << "           -> " << field << "(" << arguments << ")\n";
}

std::string CallbackPrinter::Quoted(SV text) {
    // Quotes inside the text are not escaped: the output is meant for reading.
    return "\"" + std::string(text) + "\"";
}

std::string CallbackPrinter::Hex(Bytes bytes) {
    // Limits only the bytes shown, not the count: 20 bytes print as "20 bytes:", sixteen pairs of
    // digits and " ...", and an empty value as "0 bytes" alone.
    constexpr std::size_t kShown = 16;
    std::string text = std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes");
    if (!bytes.empty()) text += ":";
    for (std::size_t i = 0; i < std::min(bytes.size(), kShown); ++i) {
        // Room for a space, two digits and the closing zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
        text += hex;
    }
    if (bytes.size() > kShown) text += " ...";
    return text;
}
