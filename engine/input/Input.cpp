/*
 * Gathers key presses in one bit mask and hands them to the frame's own mask at BeginFrame.
 */
#include "engine/input/Input.h"

#include <atomic>
#include <cstdint>

namespace {

static_assert(static_cast<int>(KeyCode::Alpha9) < 64, "the key sets are 64-bit masks");

std::atomic<std::uint64_t> g_pressed{0};
std::atomic<std::uint64_t> g_downThisFrame{0};

std::uint64_t Bit(KeyCode key) {
    return std::uint64_t{1} << static_cast<int>(key);
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return key != KeyCode::None && (g_downThisFrame.load(std::memory_order_relaxed) & Bit(key)) != 0;
}

void Input::PressKey(KeyCode key) {
    if (key != KeyCode::None) g_pressed.fetch_or(Bit(key), std::memory_order_relaxed);
}

void Input::BeginFrame() {
    // Reading and clearing are one atomic step, so a press from another thread lands in this frame
    // or the next, never lost between.
    g_downThisFrame.store(g_pressed.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
}
