#pragma once

#include <cstdint>
#include <span>

namespace Kavu::Sim {

// The sequenced-packet socket pair behind an acquired notification: our end sends one packet per
// notification, the other end goes to the client. Not thread-safe; its owner locks.
class NotifySocket {
public:
    // Throws std::system_error when the pair cannot be made.
    NotifySocket();
    ~NotifySocket();
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    // The client's end, to be passed on (the caller dups it); ours keeps the pair alive.
    int PeerFd() const { return _peer; }
    // Closes our copy of the client's end once it has been sent.
    void ReleasePeer();
    // False once the client closed its end.
    bool Send(std::span<const std::uint8_t> packet);
    // Bytes sent that the client has not read yet.
    int Unread() const;

private:
    int _own = -1;
    int _peer = -1;
};

}  // namespace Kavu::Sim
