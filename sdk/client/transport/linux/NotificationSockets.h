#pragma once

#include <poll.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/client/transport/Callback.h"

// The sockets BlueZ hands out for AcquireNotify, read on a thread of their own: each read is one
// notification, which leaves its socket only once it has been reported. A socket the other side closes is
// read to its end first, so nothing sent before is lost.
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

    // Takes the descriptor over; one under the same key is closed. Not on the reading thread.
    void Add(const std::string& key, int descriptor);
    // Closes it, which ends the subscription on BlueZ's side; no packet of it is reported afterwards. Not
    // on the reading thread.
    void Remove(const std::string& key);
    // Returns once every packet that was waiting in the sockets when it was called has been reported (or
    // after a few seconds). Not on the reading thread.
    void Drain();

private:
    static constexpr std::uint64_t kStop = ~std::uint64_t{0};

    void Run();
    void Wake();
    // The wake-up descriptor and the sockets to poll, with the drains asked for so far; kStop once the
    // thread is to end.
    std::uint64_t Watch(std::vector<pollfd>& watched, std::vector<std::string>& keys);
    void ReadReady(const std::vector<pollfd>& watched, const std::vector<std::string>& keys);
    // Closes a socket taken out of the set once the reading thread no longer polls it.
    void CloseUnwatched(int descriptor);

    PacketAction _onPacket;
    ClosedAction _onClosed;
    int _wake = -1;  // an eventfd: the sockets changed, or the thread is to stop
    std::mutex _mutex;
    std::map<std::string, int> _sockets;  // under _mutex
    bool _stopping = false;               // under _mutex
    std::uint64_t _drainsAsked = 0;       // under _mutex
    std::uint64_t _drainsDone = 0;        // under _mutex
    std::condition_variable _drained;
    // Larger than any notification, so that a packet is never cut. The reading thread's.
    std::array<std::uint8_t, 1024> _packet{};
    std::thread _thread;
};
