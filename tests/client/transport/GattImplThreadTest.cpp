/*
 * Starts 16 threads that ask GattImpl for its backend together, then checks that the factory ran
 * once and that they all got the same object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "sdk/client/transport/DummyGatt.h"
#include "sdk/client/transport/GattImpl.h"

TEST(GattImplThreads, ConcurrentFirstReadsConstructExactlyOneBackend) {
    std::atomic<int> constructed{0};
    GattImpl::RegisterBackend(Application::Platform(), [&] {
        constructed.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // widen the race
        return std::make_unique<DummyGatt>();
    });
    constexpr int kThreads = 16;
    std::atomic<int> ready{0};
    std::vector<Gatt*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Each thread counts itself in and spins until all 16 have arrived, so that the first
            // Instance calls overlap.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            // Each thread writes its own element of a vector sized beforehand, so no lock is
            // needed.
            seen[i] = &GattImpl::Instance();
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(constructed.load(), 1);
    for (Gatt* backend : seen) EXPECT_EQ(backend, seen.front());
}
