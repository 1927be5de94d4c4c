#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdbus {
class IConnection;
class IProxy;
class Error;
class Message;
}  // namespace sdbus

// A BlueZ client's bus connection: its event loop on a thread of its own, one proxy per BlueZ object, and
// the post function by which what BlueZ said leaves as the receiver's text messages. Proxies and posting
// may be used from any thread; handlers run on the event-loop thread.
class BluezConnection {
public:
    using Post = std::function<void(std::string message)>;

    // Connects to the bus at address ("unix:path=...": a private bus; empty: the system bus, which honours
    // DBUS_SYSTEM_BUS_ADDRESS). Throws sdbus::Error when there is no such bus.
    BluezConnection(const std::string& address, Post post);
    ~BluezConnection();

    BluezConnection(const BluezConnection&) = delete;
    BluezConnection& operator=(const BluezConnection&) = delete;

    // Calls handler for every signal of that interface (and member, unless empty) that BlueZ sends.
    // Before Start.
    void OnSignal(const std::string& interface, const std::string& member,
                  std::function<void(sdbus::Message&)> handler);
    // Calls handler with false when BlueZ leaves the bus, with true when it comes (back). Before Start.
    void OnPresence(std::function<void(bool present)> handler);
    void Start();
    // Leaves the event loop: no handler runs once it returns. Not on the event-loop thread.
    void Stop();

    sdbus::IProxy& Proxy(const std::string& path);
    void Report(std::string message);
    // Logs what failed and reports it as an "Error" message.
    void ReportError(const std::string& what, const sdbus::Error& error);

    // The receiver splits messages at "~": a text from the bus must not carry one.
    static std::string Field(std::string text);
    static std::string Describe(const sdbus::Error& error);
    static bool Is(const sdbus::Error* error, const char* name);

private:
    Post _post;
    std::unique_ptr<sdbus::IConnection> _connection;
    std::mutex _mutex;
    std::map<std::string, std::unique_ptr<sdbus::IProxy>> _proxies;  // under _mutex
    std::vector<std::unique_ptr<void, std::function<void(void*)>>> _matches;
};
