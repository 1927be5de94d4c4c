#include "sdk/client/transport/linux/NotificationSockets.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>
#include <vector>

NotificationSockets::NotificationSockets(PacketAction onPacket, ClosedAction onClosed)
    : _onPacket(std::move(onPacket)), _onClosed(std::move(onClosed)), _wake(eventfd(0, EFD_CLOEXEC)) {
    if (_wake < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    _thread = std::thread([this] { Run(); });
}

NotificationSockets::~NotificationSockets() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    Wake();
    _drained.notify_all();
    _thread.join();
    for (const auto& [key, descriptor] : _sockets) close(descriptor);
    close(_wake);
}

void NotificationSockets::Add(const std::string& key, int descriptor) {
    int old = -1;
    {
        std::lock_guard lock(_mutex);
        if (const auto found = _sockets.find(key); found != _sockets.end()) old = found->second;
        _sockets[key] = descriptor;
    }
    Wake();
    if (old >= 0) CloseUnwatched(old);
}

void NotificationSockets::Remove(const std::string& key) {
    int descriptor = -1;
    {
        std::lock_guard lock(_mutex);
        const auto found = _sockets.find(key);
        if (found == _sockets.end()) return;
        descriptor = found->second;
        _sockets.erase(found);
    }
    CloseUnwatched(descriptor);
}

void NotificationSockets::CloseUnwatched(int descriptor) {
    // A socket that the reading thread still polls stays open for the other side until its poll ends.
    Drain();
    close(descriptor);
}

void NotificationSockets::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(_wake, &one, sizeof one);
}

std::uint64_t NotificationSockets::Watch(std::vector<pollfd>& watched, std::vector<std::string>& keys) {
    watched.assign(1, pollfd{_wake, POLLIN, 0});
    keys.clear();
    std::lock_guard lock(_mutex);
    if (_stopping) return kStop;
    for (const auto& [key, descriptor] : _sockets) {
        watched.push_back(pollfd{descriptor, POLLIN, 0});
        keys.push_back(key);
    }
    return _drainsAsked;
}

void NotificationSockets::Drain() {
    std::unique_lock lock(_mutex);
    const std::uint64_t asked = ++_drainsAsked;
    Wake();
    _drained.wait_for(lock, std::chrono::seconds(5), [&] { return _drainsDone >= asked || _stopping; });
}

void NotificationSockets::Run() {
    std::vector<pollfd> watched;
    std::vector<std::string> keys;
    for (;;) {
        if (Watch(watched, keys) == kStop) return;
        if (poll(watched.data(), watched.size(), -1) < 0) continue;
        if (!watched[0].revents) {
            ReadReady(watched, keys);
            continue;
        }
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(_wake, &count, sizeof count);
        // The set changed, or a drain was asked for: look again at what is there now (a socket polled
        // before may be closed and its number reused), and read all of it.
        const std::uint64_t asked = Watch(watched, keys);
        if (asked == kStop) return;
        if (poll(watched.data(), watched.size(), 0) > 0) ReadReady(watched, keys);
        {
            std::lock_guard lock(_mutex);
            _drainsDone = asked;
        }
        _drained.notify_all();
    }
}

void NotificationSockets::ReadReady(const std::vector<pollfd>& watched,
                                    const std::vector<std::string>& keys) {
    for (std::size_t i = 1; i < watched.size(); ++i) {
        if (!watched[i].revents) continue;
        const std::string& key = keys[i - 1];
        bool closed = false;
        // Under the lock: a socket removed meanwhile is neither read nor reported.
        std::unique_lock lock(_mutex);
        const auto found = _sockets.find(key);
        if (found == _sockets.end() || found->second != watched[i].fd) continue;
        for (;;) {
            // Peeked, reported, then taken: a sender that waits for its socket to empty (our bluetoothd
            // before a frame of virtual time) then knows that the report has been made.
            const ssize_t size = recv(watched[i].fd, _packet.data(), _packet.size(), MSG_DONTWAIT | MSG_PEEK);
            if (size > 0) {
                _onPacket(key, Bytes(_packet.data(), static_cast<std::size_t>(size)));
                [[maybe_unused]] const ssize_t taken =
                    recv(watched[i].fd, _packet.data(), _packet.size(), MSG_DONTWAIT);
                continue;
            }
            closed = size == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
            break;
        }
        if (!closed) continue;
        close(found->second);
        _sockets.erase(found);
        lock.unlock();
        _onClosed(key);
    }
}
