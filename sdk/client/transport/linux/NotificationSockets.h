#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "sdk/client/transport/Callback.h"

// The sockets BlueZ hands out for AcquireNotify, read on a thread of their own: each read is one
// notification. A socket the other side closes is read to its end first, so nothing sent before is lost.
class NotificationSockets {
public:
    // Both are called on the reading thread, with the key the socket was added under.
    using PacketAction = std::function<void(const std::string& key, Bytes packet)>;
    using ClosedAction = std::function<void(const std::string& key)>;

    NotificationSockets(PacketAction onPacket, ClosedAction onClosed);
    // Stops the thread and closes every socket.
    ~NotificationSockets();

    NotificationSockets(const NotificationSockets&) = delete;
    NotificationSockets& operator=(const NotificationSockets&) = delete;

    // Takes the descriptor over; one under the same key is closed.
    void Add(const std::string& key, int descriptor);
    // Closes it, which ends the subscription on BlueZ's side; no packet of it is reported afterwards.
    void Remove(const std::string& key);

private:
    void Run();
    void Wake();

    PacketAction _onPacket;
    ClosedAction _onClosed;
    int _wake = -1;  // an eventfd: the sockets changed, or the thread is to stop
    std::mutex _mutex;
    std::map<std::string, int> _sockets;  // under _mutex
    bool _stopping = false;               // under _mutex
    std::thread _thread;
};
