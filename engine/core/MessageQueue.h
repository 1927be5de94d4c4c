#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

// Messages posted by platform code from any thread, for delivery on the main thread.
class MessageQueue {
public:
    struct Message {
        std::string objectName;
        std::string method;
        std::optional<std::string> argument;
    };

    void Push(Message message);
    // Takes everything posted so far, oldest first.
    std::deque<Message> TakeAll();
    bool Empty() const;

private:
    mutable std::mutex _mutex;
    std::deque<Message> _messages;
};
