/*
 * Checks the rule that turns an analogue stick into a left or right press. The parameterised suite
 * sends raw integer positions through from_raw and hands the result to leans_left and leans_right,
 * while the last test gives those two their doubles directly. Both tables crowd the threshold,
 * where half a lean itself must count as neither side.
 */
#include "platform/support/stick_rule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace stick_rule_test {

using fw::StickRule;

struct StickCase {
    int raw;
    bool left, right;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside StickCase.
void PrintTo(const StickCase& c, std::ostream* os) {
    *os << "raw " << c.raw;
}

// "Minus16384", "Zero", "Plus3000": test names take letters, digits and underscores only.
std::string stick_case_name(const testing::TestParamInfo<StickCase>& param_info) {
    // Names must be unique in the suite: the sign word keeps -16384 apart from 16384.
    const int raw = param_info.param.raw;
    if (raw == 0) return "Zero";
    return (raw < 0 ? "Minus" : "Plus") + std::to_string(std::abs(raw));
}

class StickRuleCases : public testing::TestWithParam<StickCase> {};

TEST_P(StickRuleCases, BeyondHalfALeanCountsAsTheDpad) {
    const StickCase& c = GetParam();
    // 16384 / 32767 is about 0.50002 and leans; 16384 / 32768 would be exactly 0.5 and would not.
    const double x = StickRule::from_raw(c.raw);
    EXPECT_GE(x, -1.0);
    EXPECT_LE(x, 1.0);
    EXPECT_EQ(StickRule::leans_left(x), c.left) << "raw " << c.raw;
    EXPECT_EQ(StickRule::leans_right(x), c.right) << "raw " << c.raw;
}

INSTANTIATE_TEST_SUITE_P(
    Raw, StickRuleCases,
    testing::Values(StickCase{-32768, true, false}, StickCase{-32767, true, false},
                    StickCase{-16384, true, false}, StickCase{-16383, false, false},
                    StickCase{-3000, false, false}, StickCase{0, false, false},
                    StickCase{3000, false, false}, StickCase{16383, false, false},
                    StickCase{16384, false, true}, StickCase{32767, false, true}),
    stick_case_name);

// As the browser reads its gamepads: only a lean beyond half counts.
TEST(StickRule, OnlyALeanBeyondHalfCounts) {
    struct Case {
        double x;
        bool left, right;
    };
    // 0.5 is exact in binary, so these rows do test the boundary itself.
    for (const Case c : {Case{-1.0, true, false}, Case{-0.5001, true, false},
                         Case{-0.5, false, false}, Case{0.0, false, false}, Case{0.5, false, false},
                         Case{0.5001, false, true}, Case{1.0, false, true}}) {
        EXPECT_EQ(StickRule::leans_left(c.x), c.left) << c.x;
        EXPECT_EQ(StickRule::leans_right(c.x), c.right) << c.x;
    }
}

}  // namespace stick_rule_test
