#include "sdk/client/transport/linux/NotificationSockets.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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
    _thread.join();
    for (const auto& [key, descriptor] : _sockets) close(descriptor);
    close(_wake);
}

void NotificationSockets::Add(const std::string& key, int descriptor) {
    {
        std::lock_guard lock(_mutex);
        if (const auto old = _sockets.find(key); old != _sockets.end()) close(old->second);
        _sockets[key] = descriptor;
    }
    Wake();
}

void NotificationSockets::Remove(const std::string& key) {
    {
        std::lock_guard lock(_mutex);
        const auto found = _sockets.find(key);
        if (found == _sockets.end()) return;
        close(found->second);
        _sockets.erase(found);
    }
    Wake();
}

void NotificationSockets::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(_wake, &one, sizeof one);
}

void NotificationSockets::Run() {
    std::vector<pollfd> watched;
    std::vector<std::string> keys;
    // Larger than any notification, so that a packet is never cut.
    std::array<std::uint8_t, 1024> packet{};
    for (;;) {
        watched.assign(1, pollfd{_wake, POLLIN, 0});
        keys.clear();
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
            for (const auto& [key, descriptor] : _sockets) {
                watched.push_back(pollfd{descriptor, POLLIN, 0});
                keys.push_back(key);
            }
        }
        if (poll(watched.data(), watched.size(), -1) < 0) continue;
        if (watched[0].revents) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(_wake, &count, sizeof count);
            continue;  // the set changed: a socket polled here may be closed and its number reused
        }
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (!watched[i].revents) continue;
            const std::string& key = keys[i - 1];
            bool closed = false;
            // Under the lock: a socket removed meanwhile is neither read nor reported.
            std::unique_lock lock(_mutex);
            const auto found = _sockets.find(key);
            if (found == _sockets.end() || found->second != watched[i].fd) continue;
            for (;;) {
                const ssize_t size = recv(watched[i].fd, packet.data(), packet.size(), MSG_DONTWAIT);
                if (size > 0) {
                    _onPacket(key, Bytes(packet.data(), static_cast<std::size_t>(size)));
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
}
