/*
 * Passes messages between threads through one locked deque.
 */
#include "engine/core/MessageQueue.h"

void MessageQueue::Push(Message message) {
    std::lock_guard lock(_mutex);
    _messages.push_back(std::move(message));
}

std::deque<MessageQueue::Message> MessageQueue::TakeAll() {
    std::lock_guard lock(_mutex);
    std::deque<Message> taken;
    // Swapping keeps the lock short and leaves the queue empty for new posts.
    taken.swap(_messages);
    return taken;
}

bool MessageQueue::Empty() const {
    std::lock_guard lock(_mutex);
    return _messages.empty();
}
