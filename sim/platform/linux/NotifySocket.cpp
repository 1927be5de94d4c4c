#include "sim/platform/linux/NotifySocket.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Kavu::Sim {

NotifySocket::NotifySocket() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
        throw std::system_error(errno, std::generic_category(), "socketpair");
    _own = fds[0];
    _peer = fds[1];
}

NotifySocket::~NotifySocket() {
    ReleasePeer();
    ::close(_own);
}

void NotifySocket::ReleasePeer() {
    if (_peer >= 0) ::close(_peer);
    _peer = -1;
}

bool NotifySocket::Send(std::span<const std::uint8_t> packet) {
    // A full queue drops the notification, as a stack does for a client that does not read.
    const ssize_t sent = ::send(_own, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return sent >= 0 || errno == EAGAIN;
}

int NotifySocket::Unread() const {
    int queued = 0;
    return ::ioctl(_own, SIOCOUTQ, &queued) == 0 ? queued : 0;
}

}  // namespace Kavu::Sim
