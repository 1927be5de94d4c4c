// The reader of AcquireNotify's sockets: one report per packet, in order, everything waiting delivered by
// a drain, a packet unread for its sender until reported, the end of a socket reported once its packets
// are, a removal closing it quietly.
#include "sdk/client/transport/linux/NotificationSockets.h"

#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class NotificationSocketsTest : public ::testing::Test {
protected:
    std::mutex mutex;
    std::vector<std::string> reports;  // "key:bytes" or "key closed", under mutex
    NotificationSockets sockets{[this](const std::string& key, Bytes packet) {
                                    std::string text = key + ":";
                                    for (const std::uint8_t byte : packet) text += std::to_string(byte) + ",";
                                    std::lock_guard lock(mutex);
                                    reports.push_back(text);
                                },
                                [this](const std::string& key) {
                                    std::lock_guard lock(mutex);
                                    reports.push_back(key + " closed");
                                }};

    // The far end, as BlueZ holds it.
    int Open(const std::string& key) {
        int pair[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
        sockets.Add(key, pair[0]);
        return pair[1];
    }
    static void Send(int socket, std::vector<std::uint8_t> bytes) {
        ASSERT_EQ(send(socket, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    }
    std::vector<std::string> Reports() {
        std::lock_guard lock(mutex);
        return reports;
    }
};

TEST_F(NotificationSocketsTest, ADrainDeliversEveryPacketWaitingInEverySocket) {
    std::vector<int> far;
    for (const char* key : {"a", "b", "c"}) far.push_back(Open(key));
    std::vector<std::string> expected;
    for (int round = 0; round < 30; ++round) {
        expected.clear();
        for (std::size_t i = 0; i < far.size(); ++i) {
            Send(far[i], {static_cast<std::uint8_t>(round), 1});
            Send(far[i], {static_cast<std::uint8_t>(round), 2});
            const std::string key(1, static_cast<char>('a' + i));
            expected.push_back(key + ":" + std::to_string(round) + ",1,");
            expected.push_back(key + ":" + std::to_string(round) + ",2,");
        }
        sockets.Drain();
        std::vector<std::string> got = Reports();
        {
            std::lock_guard lock(mutex);
            reports.clear();
        }
        // In order per socket; the sockets are read in their own order.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(got, expected) << "round " << round;
    }
    for (const int socket : far) close(socket);
}

// Our bluetoothd lets a frame of virtual time go on once its sockets are empty: by then every packet must
// have been reported, or its report would fall into a later frame on a busy machine.
TEST(NotificationSocketsSenderTest, APacketStaysUnreadForItsSenderUntilItHasBeenReported) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
    const int far = pair[1];
    const auto unread = [far] {
        int queued = -1;
        return ioctl(far, SIOCOUTQ, &queued) == 0 ? queued : -1;
    };
    std::mutex mutex;
    std::vector<int> unreadWhileReported;  // under mutex
    NotificationSockets sockets(
        [&](const std::string&, Bytes) {
            const int queued = unread();
            std::lock_guard lock(mutex);
            unreadWhileReported.push_back(queued);
        },
        [](const std::string&) {});
    sockets.Add("a", pair[0]);
    for (std::uint8_t packet = 1; packet <= 3; ++packet) ASSERT_EQ(send(far, &packet, 1, 0), 1);
    sockets.Drain();
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(unreadWhileReported.size(), 3u);
        for (const int queued : unreadWhileReported) EXPECT_GT(queued, 0);
    }
    EXPECT_EQ(unread(), 0);
    close(far);
}

TEST_F(NotificationSocketsTest, ASocketClosedByTheOtherSideIsReadToItsEndThenReportedClosed) {
    const int far = Open("a");
    Send(far, {1});
    Send(far, {2, 3});
    close(far);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Reports().size() < 3 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"a:1,", "a:2,3,", "a closed"}));
}

TEST_F(NotificationSocketsTest, ARemovedSocketIsClosedWithoutAReportOfItsEnd) {
    const int far = Open("a");
    sockets.Remove("a");
    char byte;
    EXPECT_EQ(recv(far, &byte, 1, MSG_DONTWAIT), 0);  // the subscription's end, as BlueZ sees it
    sockets.Drain();
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    close(far);
}

TEST_F(NotificationSocketsTest, ASocketAddedUnderAKeyInUseReplacesTheOldOne) {
    const int old = Open("a");
    const int fresh = Open("a");
    char byte;
    EXPECT_EQ(recv(old, &byte, 1, MSG_DONTWAIT), 0);
    Send(fresh, {7});
    sockets.Drain();
    EXPECT_EQ(Reports(), std::vector<std::string>{"a:7,"});
    close(old);
    close(fresh);
}

}  // namespace
