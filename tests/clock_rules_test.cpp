// The clock's time-of-day arithmetic and the day-change timing windows.
#include <gtest/gtest.h>

#include "clock.h"

namespace clock_rules_test {

// A day starts at 6:00 and runs for 54000 seconds, up to 21:00. Parts of a minute are cut off, not
// rounded: 3659.99 is 60 whole minutes and reads 7:00, while 3660 reads 7:01.
TEST(ClockRulesTest, TimeOfDayAndOverlay) {
    struct Case {
        double time_in_day;
        int hour, minute;
    };
    const Case cases[] = {
        {0, 6, 0},          {1800, 6, 30},   {21599.9, 11, 59}, {21600, 12, 0},
        {53999.99, 20, 59}, {3659.99, 7, 0}, {3660, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time_in_day);
        EXPECT_EQ(Clock::hour_of(c.time_in_day), c.hour);
        EXPECT_EQ(Clock::minute_of(c.time_in_day), c.minute);
    }
}

// The hour hand moves 30 degrees an hour plus half a degree a minute, so 6:30 gives 180 + 15 =
// 195. Angles do not wrap at 360: 13:00 is 390.
TEST(ClockRulesTest, HandAngles) {
    EXPECT_DOUBLE_EQ(Clock::hour_angle(6, 30), 195);
    EXPECT_DOUBLE_EQ(Clock::hour_angle(12, 0), 360);
    EXPECT_DOUBLE_EQ(Clock::hour_angle(13, 0), 390);
    EXPECT_DOUBLE_EQ(Clock::minute_angle(30), 180);
    EXPECT_DOUBLE_EQ(Clock::minute_angle(1), 6);
}

TEST(ClockRulesTest, ReadoutsTruncateSkillAndMoney) {
    Params params;
    params.skl = 3.99;
    params.mny = 0.5;
    const auto texts = Clock::readout_texts(12, PublicParams(params));
    EXPECT_EQ(texts[0], "DAYS 12");
    EXPECT_EQ(texts[1], "Lv 3");
    EXPECT_EQ(texts[2], "$0");
    params.mny = 1234.99;
    EXPECT_EQ(Clock::readout_texts(0, PublicParams(params))[2], "$1234");
}

// A stored record can hold any finite number; the read-out still shows its whole part exactly.
TEST(ClockRulesTest, ReadoutsShowTheExactWholePartOfAnyValue) {
    // These values rule out a cast to a 64-bit integer: the skill literal 9223372036854775807.0
    // becomes 2^63 as a double, one above the signed maximum. A value of -0.99 must read 0 without
    // a minus sign.
    const struct {
        double day, skill, money;
        const char* texts[3];
    } cases[] = {
        {1e20,
         1e19,
         -1e19,
         {"DAYS 100000000000000000000", "Lv 10000000000000000000", "$-10000000000000000000"}},
        {-3,
         9223372036854775807.0,
         1e15 + 0.75,
         {"DAYS -3", "Lv 9223372036854775808", "$1000000000000000"}},
        {0, -0.99, INFINITY, {"DAYS 0", "Lv 0", "$inf"}},
    };
    for (const auto& c : cases) {
        Params params;
        params.skl = c.skill;
        params.mny = c.money;
        const auto texts = Clock::readout_texts(c.day, PublicParams(params));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(texts[i], c.texts[i]);
    }
}

// The expected values follow |1 - 2k/45| for frame k. Since 45 is odd, the ratio never reaches 0:
// frames 22 and 23 share the low point of 1/45, and frame 45 is back at 1.
TEST(ClockRulesTest, FadeRunsFortySixFramesAndEndsAtFullStrength) {
    const long long s = 1000;
    EXPECT_DOUBLE_EQ(*Clock::fade_ratio(s, s), 1.0);
    EXPECT_DOUBLE_EQ(*Clock::fade_ratio(s + 1, s), 1 - 2.0 / 45);
    EXPECT_NEAR(*Clock::fade_ratio(s + 22, s), 1.0 / 45, 1e-12);
    EXPECT_NEAR(*Clock::fade_ratio(s + 23, s), 1.0 / 45, 1e-12);
    EXPECT_DOUBLE_EQ(*Clock::fade_ratio(s + 45, s), 1.0);
    EXPECT_FALSE(Clock::fade_ratio(s + 46, s).has_value());
    // The world's start value lies far enough back that nothing fades at start-up.
    EXPECT_FALSE(Clock::fade_ratio(1, -86400).has_value());
}

// Frames 45 to 135 count, both ends included. Frame 45 is also the fade's last, already at full
// strength.
TEST(ClockRulesTest, BannerShowsNinetyOneFramesAfterTheFade) {
    const long long s = 500;
    EXPECT_FALSE(Clock::banner_due(s + 44, s));
    EXPECT_TRUE(Clock::banner_due(s + 45, s));
    EXPECT_TRUE(Clock::banner_due(s + 135, s));
    EXPECT_FALSE(Clock::banner_due(s + 136, s));
    EXPECT_FALSE(Clock::banner_due(1, -86400));
}

}  // namespace clock_rules_test
