/*
 * Pins the drawing threads given for a core count: one fewer than the cores, not below zero,
 * capped at RenderThreads::kMost.
 */
#include "engine/render/gl/RenderThreads.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderThreadsTest, OneCoreStaysWithTheMainThreadAndTheRestDrawUpToTheMost) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {9, 8}, {64, RenderThreads::kMost}};
    for (const auto& [cores, threads] : cases) EXPECT_EQ(RenderThreads::ForCores(cores), threads) << cores;
}

}  // namespace
