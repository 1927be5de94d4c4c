/*
 * Joins one D-Bus connection to BlueZ with the receiver: match rules bring signals in, cached
 * proxies carry calls out, and the post function passes text messages on. Handlers are registered
 * before the event loop starts, as the list of matches has no lock, while the proxy map has one
 * for use from several threads.
 */
#include "sdk/client/transport/linux/BluezConnection.h"

#include <sdbus-c++/sdbus-c++.h>

#include <algorithm>

#include "sdk/client/KavuLogger.h"

namespace {

constexpr const char* kBluez = "org.bluez";

Kavu::KavuLogger& Logger() {
    static auto* logger = new Kavu::KavuLogger("BluezConnection");
    return *logger;
}

}  // namespace

BluezConnection::BluezConnection(const std::string& address, Post post)
    : _post(std::move(post)),
      _connection(address.empty() ? sdbus::createSystemBusConnection()
                                  : sdbus::createSessionBusConnectionWithAddress(address)) {}

BluezConnection::~BluezConnection() {
    // Handlers on the event-loop thread may be using proxies, so the loop ends before anything is
    // released.
    Stop();
    // The proxies and matches go before the connection they are on.
    _matches.clear();
    _proxies.clear();
}

void BluezConnection::OnSignal(const std::string& interface, const std::string& member,
                               std::function<void(sdbus::Message&)> handler) {
    std::string rule = std::string("type='signal',sender='") + kBluez + "',interface='" + interface + "'";
    // Without this part the rule matches every signal of the interface.
    if (!member.empty()) rule += ",member='" + member + "'";
    _matches.push_back(_connection->addMatch(rule, std::move(handler)));
}

// The bus itself sends this signal, so it arrives even when BlueZ is gone. An owner going from
// ":1.5" to "" calls the handler with false, from "" to ":1.9" with true.
void BluezConnection::OnPresence(std::function<void(bool present)> handler) {
    _matches.push_back(_connection->addMatch(
        std::string("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                    "member='NameOwnerChanged',arg0='") +
            kBluez + "'",
        [handler = std::move(handler)](sdbus::Message& message) {
            std::string name, oldOwner, newOwner;
            // Reading throws when the arguments have other types; such a signal is skipped.
            try {
                message >> name >> oldOwner >> newOwner;
            } catch (const sdbus::Error& error) {
                Logger().Warning("Ignored a change of BlueZ's owner: {0}", Describe(error));
                return;
            }
            handler(!newOwner.empty());
        }));
}

void BluezConnection::Start() {
    _connection->enterEventLoopAsync();
}

void BluezConnection::Stop() {
    _connection->leaveEventLoop();
}

// Lookup and creation share one lock, so two threads asking for a path get the same proxy. The
// reference stays valid until destruction, since entries are not removed earlier.
sdbus::IProxy& BluezConnection::Proxy(const std::string& path) {
    std::lock_guard lock(_mutex);
    std::unique_ptr<sdbus::IProxy>& proxy = _proxies[path];
    if (!proxy) proxy = sdbus::createProxy(*_connection, kBluez, path);
    return *proxy;
}

void BluezConnection::Report(std::string message) {
    Logger().Trace("Reporting {0}", message);
    _post(std::move(message));
}

// Only the "~" after "Error" survives as a separator: "reading k~1 failed" is sent as "reading k-1
// failed", followed by the error's description.
void BluezConnection::ReportError(const std::string& what, const sdbus::Error& error) {
    Logger().Warning("{0}: {1}", what, Describe(error));
    Report("Error~" + Field(what) + ": " + Describe(error));
}

std::string BluezConnection::Field(std::string text) {
    std::replace(text.begin(), text.end(), '~', '-');
    return text;
}

std::string BluezConnection::Describe(const sdbus::Error& error) {
    return Field(error.getName() + (error.getMessage().empty() ? "" : ": " + error.getMessage()));
}

// A null error means the call succeeded, so it matches no name.
bool BluezConnection::Is(const sdbus::Error* error, const char* name) {
    return error && error->getName() == name;
}
