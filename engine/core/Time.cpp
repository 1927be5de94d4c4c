/*
 * Keeps frame times as process-wide atomic microsecond counts and turns them into seconds when
 * read. Reset sets the origin, and BeginFrame then moves the frame start on once per frame.
 */
#include "engine/core/Time.h"

#include <atomic>

#include "engine/core/RealClock.h"

namespace {

std::atomic<Clock*> g_clock{nullptr};
std::atomic<std::chrono::microseconds> g_start{};
std::atomic<std::chrono::microseconds> g_frameStart{};
std::atomic<std::chrono::microseconds> g_delta{};
std::atomic<int> g_frameCount{0};

float Seconds(std::chrono::microseconds time) {
    return std::chrono::duration<float>(time).count();
}

}  // namespace

float Time::time() {
    return Seconds(g_frameStart.load() - g_start.load());
}
double Time::timeAsDouble() {
    // Stays in double because a float steps by 1/64 second from 131072 seconds on.
    return static_cast<double>((g_frameStart.load() - g_start.load()).count()) / 1e6;
}
float Time::deltaTime() {
    return Seconds(g_delta.load());
}
int Time::frameCount() {
    return g_frameCount.load();
}
float Time::realtimeSinceStartup() {
    return Seconds(clock().Now() - g_start.load());
}

Clock& Time::clock() {
    if (Clock* set = g_clock.load(std::memory_order_acquire)) return *set;
    // Built on first need, together with its worker thread. SetClock(nullptr) leads back to it.
    static RealClock fallback;
    return fallback;
}

void Time::SetClock(Clock* clock) {
    g_clock.store(clock, std::memory_order_release);
}

void Time::BeginFrame(std::chrono::microseconds now) {
    // Worked out before g_frameStart is overwritten: a frame at 17000 after one at 1000 gives
    // 16000 microseconds.
    g_delta.store(now - g_frameStart.load());
    g_frameStart.store(now);
    g_frameCount.fetch_add(1);
}

void Time::Reset(std::chrono::microseconds now) {
    g_start.store(now);
    g_frameStart.store(now);
    g_delta.store({});
    g_frameCount.store(0);
}
