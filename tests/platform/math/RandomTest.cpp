/*
 * Checks that the generator replays from a seed and that its ranges respect their bounds. Draws
 * pulls raw values and so advances the generator it is given, which is why replays need a fresh or
 * reseeded one. The other tests draw from fixed seeds and look at limits, spread and empty ranges,
 * and the last covers the shared instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/math/Random.h"

namespace engine {
namespace {

std::vector<uint32_t> Draws(Random& random, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.NextUint());
    return out;
}

TEST(Random, SameSeedReplaysTheSameDraws) {
    Random a(42), b(42), c(43);
    const auto first = Draws(a, 100);
    EXPECT_EQ(first, Draws(b, 100));
    EXPECT_NE(first, Draws(c, 100));
    a.Seed(42);
    EXPECT_EQ(Draws(a, 100), first);
    Random unseeded1, unseeded2;
    EXPECT_EQ(Draws(unseeded1, 10), Draws(unseeded2, 10));
}

TEST(Random, IntRangeIncludesAAndExcludesB) {
    struct Case {
        int a, b;
    };
    Random random(1);
    for (const Case c : {Case{0, 3}, Case{-5, 5}, Case{7, 8}, Case{-3, -1}}) {
        // One counter per allowed value, indexed by v - a, so an unreachable value shows up as a
        // count of 0.
        std::vector<int> seen(c.b - c.a, 0);
        for (int i = 0; i < 1000; ++i) {
            const int v = random.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            ++seen[v - c.a];
        }
        for (const int count : seen)
            EXPECT_GT(count, 0) << c.a << ".." << c.b;
    }
}

TEST(Random, IntRangeWithoutRoomReturnsA) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // Here b - a does not fit in an int, so the check for room has to compare the bounds
    // themselves.
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, IntRangeCoversTheWholeIntSpan) {
    Random random(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, more than an int holds, so it needs unsigned or wider arithmetic.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, IntRangeIsEvenlySpread) {
    Random random(11);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i)
        ++counts[random.Range(0, 6)];
    // 10000 are expected per value, give or take 500, over five standard deviations of about 91.
    for (const int count : counts)
        EXPECT_NEAR(count, draws / 6, draws / 6 / 20);
}

// A span of 3 * 2^30: plain modulo would give the lowest third of it half of all draws.
TEST(Random, IntRangeRejectsTheUnevenTail) {
    Random random(13);
    const int a = INT_MIN, b = 1 << 30;  // b - a = 3 * 2^30
    const int lowThirdEnd = INT_MIN + (1 << 30);
    int low = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i)
        low += random.Range(a, b) < lowThirdEnd ? 1 : 0;
    // An even spread puts 10000 draws in the low third; plain modulo would put about 15000 there,
    // far outside the margin of 1000.
    EXPECT_NEAR(low, draws / 3, draws / 30);
}

TEST(Random, FloatDrawsStayInTheirHalfOpenRange) {
    Random random(8);
    float low = 1, high = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        const float r = random.Range(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LT(r, 4.0f);
        // A range one float wide can only give its lower end.
        ASSERT_EQ(random.Range(1.0f, std::nextafter(1.0f, 2.0f)), 1.0f);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(random.Range(3.0f, -1.0f), 3.0f);
}

TEST(Random, SharedIsOneSourceThatReplaysWhenSeeded) {
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
    Random::Shared().Seed(77);
    const auto first = Draws(Random::Shared(), 20);
    Random::Shared().Seed(77);
    EXPECT_EQ(Draws(Random::Shared(), 20), first);
    // A local generator with the same seed gives the same draws, so the shared one differs just in
    // being shared.
    Random local(77);
    EXPECT_EQ(Draws(local, 20), first);
}

}  // namespace
}  // namespace engine
