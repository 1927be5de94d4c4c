/*
 * Reseeds the generator behind the static Random calls, then checks what it promises: the same
 * seed repeats, draws keep to their bounds, and points fill a disc evenly. Each test seeds before
 * it draws, because the generator's state carries over from one call to the next and a fixed seed
 * makes a failure reproducible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "engine/math/Random.h"

namespace {

std::vector<float> Draw(int seed, int count) {
    Random::InitState(seed);
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::value());
    return values;
}

TEST(RandomTest, SeededSequencesRepeat) {
    EXPECT_EQ(Draw(42, 50), Draw(42, 50));
    EXPECT_NE(Draw(42, 50), Draw(43, 50));
    const std::vector<float> zeroSeeded = Draw(0, 10);
    EXPECT_EQ(std::set<float>(zeroSeeded.begin(), zeroSeeded.end()).size(), 10u)
        << "a zero seed still yields a working generator";

    Random::InitState(7);
    const int first = Random::Range(0, 1000);
    const float second = Random::Range(-5.0f, 5.0f);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), first);
    EXPECT_EQ(Random::Range(-5.0f, 5.0f), second);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random::InitState(1);
    std::set<int> seen;
    // Each starts at the opposite end of the unit range, so the first draws pull them apart.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);

        const float f = Random::Range(0.2f, 0.3f);
        ASSERT_GE(f, 0.2f);
        ASSERT_LE(f, 0.3f);

        const int n = Random::Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        seen.insert(n);

        ASSERT_EQ(Random::Range(2, 3), 2);
        ASSERT_LE(Random::insideUnitCircle().SqrMagnitude(), 1.0f + 1e-6f);
    }
    // The upper bound is exclusive, so -3 up to 4 gives the seven integers -3 to 3.
    EXPECT_EQ(seen.size(), 7u) << "every value of a small range turns up";
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomTest, EmptyAndExtremeIntegerRanges) {
    Random::InitState(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // With no integer to choose from, as when the bounds are reversed, the first argument comes
    // back.
    EXPECT_EQ(Random::Range(5, 1), 5);
    for (int i = 0; i < 100; ++i) {
        // This span is 4294967295 wide, more than an int can hold.
        const int n = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(n, std::numeric_limits<int>::max());
    }
}

TEST(RandomTest, InsideUnitCircleFillsTheDiscEvenly) {
    Random::InitState(11);
    int inner = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        if (Random::insideUnitCircle().SqrMagnitude() < 0.25f) ++inner;
    // The disc of radius 0.5 holds a quarter of the area.
    EXPECT_NEAR(static_cast<float>(inner) / draws, 0.25f, 0.02f);
}

}  // namespace
