/*
 * Four threads draw while the main thread keeps reseeding, so no exact sequence can be expected
 * and the test checks only that draws lie within 0 to 9.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/math/Random.h"

namespace {

TEST(RandomThreadTest, DrawsFromSeveralThreadsStayInRange) {
    Random::InitState(5);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                const int n = Random::Range(0, 10);
                EXPECT_TRUE(n >= 0 && n < 10);
            }
        });
    for (int i = 0; i < 100; ++i) Random::InitState(i);
    for (std::thread& thread : threads) thread.join();
}

}  // namespace
