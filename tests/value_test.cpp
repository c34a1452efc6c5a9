/*
 * Pins how Value compares, orders and prints, and how SharedState stores such values under names.
 * Reals compare with a small tolerance, so sums of steps meet their target, while a text and a
 * real are never equal. SharedState builds the names of a family from a base and a number, and a
 * name that was not set reads as 0.
 */
#include <gtest/gtest.h>

#include "platform/shared_state.h"
#include "platform/value.h"

using lirik::SharedState;
using lirik::Value;

namespace {

// Adds step by step on purpose, because rounding errors pile up that way: ten times 0.1 gives
// 0.9999999999999999, where a multiplication would give 1.
double repeat_add(double start, double step, int times) {
    for (int i = 0; i < times; ++i) start += step;
    return start;
}

TEST(ValueTolerance, SumsOfStepsLandOnTheirTarget) {
    struct Case {
        double start, step;
        int times;
        double target;
    } cases[] = {{0, 0.02, 50, 1}, {1, -0.02, 50, 0}, {0, 0.1, 10, 1}, {1.5, -0.02, 75, 0}};
    for (auto c : cases) {
        Value sum = repeat_add(c.start, c.step, c.times);
        Value target = c.target;
        EXPECT_TRUE(sum == target) << c.start << " + " << c.times << " x " << c.step;
        // Ordering must use the same tolerance as equality, or a sum could be both equal to its
        // target and below it.
        EXPECT_FALSE(sum < target);
        EXPECT_FALSE(sum > target);
        EXPECT_TRUE(sum <= target && sum >= target);
    }
}

TEST(ValueTolerance, StepsApartStillOrder) {
    EXPECT_TRUE(Value(0.98) < Value(1.0));
    EXPECT_TRUE(Value(-0.02) < Value(0.0));
    EXPECT_FALSE(Value(0.0) < Value(-0.02));
    EXPECT_TRUE(Value(16.69) >= Value(16.69));
    EXPECT_FALSE(Value(16.69) > Value(16.69));
}

TEST(ValueTypes, TextNeverEqualsReal) {
    EXPECT_FALSE(Value("500") == Value(500.0));
    EXPECT_FALSE(Value("false") == Value(false));
    EXPECT_FALSE(Value("") == Value(0.0));
    EXPECT_FALSE(Value("1").is_true());
    EXPECT_TRUE(Value(true).is_true());
    EXPECT_TRUE(Value(true) == Value(1.0));
    EXPECT_TRUE(Value(false) == Value(0.0));
    EXPECT_TRUE(Value("link") == Value("link"));
    EXPECT_FALSE(Value("5") < Value(6.0));
}

TEST(ValueTypes, ShortestForms) {
    EXPECT_EQ(Value(5.1).to_string(), "5.1");
    EXPECT_EQ(Value(500.0).to_string(), "500");
    // Negative zero prints without its sign.
    EXPECT_EQ(Value(-0.0).to_string(), "0");
    EXPECT_EQ(Value(0.1 + 0.2).to_string(), "0.30000000000000004");
}

TEST(SharedStateTest, FamiliesAndUnsetValues) {
    SharedState s;
    // has() tells an unset name from one that holds 0; get() returns 0 for both.
    EXPECT_FALSE(s.has("judul7"));
    EXPECT_TRUE(s.get("judul7") == Value(0.0));
    s.set("judul", 7, "Belum Di rilis");
    EXPECT_TRUE(s.has("judul7"));
    EXPECT_EQ(s.get("judul7").text(), "Belum Di rilis");
    EXPECT_EQ(SharedState::fam("algoritma", 100), "algoritma100");
    s["waktu"] = 3.5;
    EXPECT_TRUE(s.get("waktu") == Value(3.5));
}

} // namespace
