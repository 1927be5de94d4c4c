#include "sdk/client/transport/JavaThreadAttacher.h"

#include <mutex>

namespace Kavu {

namespace {

struct AttachStep {
    std::mutex mutex;
    std::function<void()> attach;
};

// Never destroyed: timer threads may still attach while the process exits.
AttachStep& Step() {
    static auto* step = new AttachStep;
    return *step;
}

}  // namespace

void JavaThreadAttacher::SetAttach(std::function<void()> attach) {
    std::lock_guard lock(Step().mutex);
    Step().attach = std::move(attach);
}

void JavaThreadAttacher::AttachCurrentThread() {
    std::function<void()> attach;
    {
        std::lock_guard lock(Step().mutex);
        attach = Step().attach;
    }
    if (attach) attach();
}

}  // namespace Kavu
