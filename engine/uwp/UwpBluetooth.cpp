/*
 * Keeps one process-wide pointer to the registered stack, read and replaced under a mutex.
 */
#include "engine/uwp/UwpBluetooth.h"

#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    std::shared_ptr<UwpBluetooth> stack;
};

Registry& TheRegistry() {
    // Never released: a late caller during the process's exit still finds it.
    static auto* registry = new Registry;
    return *registry;
}

}  // namespace

std::shared_ptr<UwpBluetooth> UwpBluetooth::Current() {
    std::lock_guard lock(TheRegistry().mutex);
    // The copy shares ownership, so the caller's stack stays alive even if it is unregistered
    // meanwhile.
    return TheRegistry().stack;
}

void UwpBluetooth::Register(std::shared_ptr<UwpBluetooth> stack) {
    std::lock_guard lock(TheRegistry().mutex);
    TheRegistry().stack = std::move(stack);
}

void UwpBluetooth::Unregister(const UwpBluetooth& stack) {
    std::lock_guard lock(TheRegistry().mutex);
    // A stack that was already replaced leaves its successor registered.
    if (TheRegistry().stack.get() == &stack) TheRegistry().stack = nullptr;
}
