/*
 * Checks how StateDisplay turns a stream of parameter snapshots into bar widths, blinking and
 * pixels. Time here is the display's own tic counter, which each update raises by one, so a test
 * feeds snapshots up to a chosen tic and then asks which bars are hidden or reads the headless
 * screen. Two separate blinks are covered: a quick flicker of a bar whose width changed, and a
 * slower one of the stamina bar at start-up and after a refusal.
 */
#include "state_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "color_palette.h"
#include "params.h"
#include "support/headless_game.h"

namespace state_display_test {

PublicParams snapshot(double stamina, double health = 1.0, double concentration = 1.0) {
    Params params;
    params.stm = stamina;
    params.hlt = health;
    params.cct = concentration;
    return PublicParams(params);
}

class StateDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_test::install_headless();
        palette.emplace(std::vector<std::string>{});
        display = std::make_unique<StateDisplay>();
    }
    // Does nothing once the counter has reached tic, and passes false for the refusal flag, so a
    // test that wants a refusal must call update itself.
    void run_until(long long tic, const PublicParams& params) {
        while (display->tic < tic) display->update(params, false);
    }
    // The frames in [from, to] in which the bar was hidden, with an unchanging snapshot.
    std::vector<long long> hidden_stamina_frames(long long from, long long to) {
        std::vector<long long> hidden;
        for (long long t = from; t <= to; ++t) {
            run_until(t, snapshot(0.5));
            if (display->stamina_hidden_by_refusal()) hidden.push_back(t);
        }
        return hidden;
    }

    // Declared before display, so it is destroyed after it.
    std::optional<ColorPalette> palette;
    std::unique_ptr<StateDisplay> display;
};

TEST_F(StateDisplayTest, StaminaColourThresholdsIncludeTheirBound) {
    struct Case {
        double stamina;
        fw::Index color;
    };
    // 0.1 and 0.2 themselves still take the lower colour; the next shade starts just above them.
    const Case cases[] = {
        {0.0, ColorPalette::StateFgVeryLow}, {0.1, ColorPalette::StateFgVeryLow},
        {0.1001, ColorPalette::StateFgLow},  {0.2, ColorPalette::StateFgLow},
        {0.2001, ColorPalette::StateFg},     {1.0, ColorPalette::StateFg},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StateDisplay::stamina_color(c.stamina), c.color) << c.stamina;
    }
}

// The first update counts as a change at tic 1. The flicker window is 30 tics long, 1 to 30, and
// the bar is hidden on its even tics, so 32 is already visible again.
TEST_F(StateDisplayTest, FirstUpdateFlickersEveryBarOnEvenTicsThroughThirty) {
    std::vector<long long> hidden;
    for (long long t = 1; t <= 40; ++t) {
        run_until(t, snapshot(0.5));
        if (display->bar_hidden_by_change(display->health)) hidden.push_back(t);
    }
    const std::vector<long long> expected = {2,  4,  6,  8,  10, 12, 14, 16,
                                             18, 20, 22, 24, 26, 28, 30};
    EXPECT_EQ(hidden, expected);
}

// Widths are the fraction times 75, rounded down, and only a new width restarts the window. The
// raw value is still stored when the width stays at 37.
TEST_F(StateDisplayTest, OnlyAWidthChangeStartsAFlicker) {
    run_until(100, snapshot(0.5));
    display->update(snapshot(0.5 + 0.4 / 75), false);  // 37.5 -> 37.9: same width
    EXPECT_EQ(display->stamina.changed_tic, 1);
    EXPECT_DOUBLE_EQ(*display->stamina.raw_value, 0.5 + 0.4 / 75);
    display->update(snapshot(0.52), false);  // tic 102: width 39
    EXPECT_EQ(display->stamina.value, 39);
    EXPECT_EQ(display->stamina.changed_tic, 102);
    EXPECT_TRUE(display->bar_hidden_by_change(display->stamina));
    // Tic 102 is even, so health stays visible only because its own window, opened at tic 1, has
    // closed.
    EXPECT_FALSE(display->bar_hidden_by_change(display->health));
    // Changed at 102, the window's last tic is 131 (29 later); at 132 it is over.
    run_until(131, snapshot(0.52));
    EXPECT_TRUE(display->stamina.changed_recently());
    run_until(132, snapshot(0.52));
    EXPECT_FALSE(display->stamina.changed_recently());
}

// The bar is hidden while tic / 10 is even, whatever the tic of the refusal. A refusal at 105
// therefore starts in the middle of a hidden phase, 105 to 109, and its 60-tic window closes at
// 164, cutting the last phase short.
TEST_F(StateDisplayTest, StartUpAndRefusalBlinkFollowTheCounterPhase) {
    const std::vector<long long> at_start = hidden_stamina_frames(1, 70);
    std::vector<long long> expected;
    for (long long t : {1, 2, 3, 4, 5, 6, 7, 8, 9}) expected.push_back(t);
    for (long long t = 20; t <= 29; ++t) expected.push_back(t);
    for (long long t = 40; t <= 49; ++t) expected.push_back(t);
    EXPECT_EQ(at_start, expected);

    run_until(104, snapshot(0.5));
    display->update(snapshot(0.5), true);  // refused at tic 105
    std::vector<long long> after_refusal = {105};
    for (long long t : hidden_stamina_frames(106, 200)) after_refusal.push_back(t);
    expected.clear();
    for (long long t = 105; t <= 109; ++t) expected.push_back(t);
    for (long long t = 120; t <= 129; ++t) expected.push_back(t);
    for (long long t = 140; t <= 149; ++t) expected.push_back(t);
    for (long long t = 160; t <= 164; ++t) expected.push_back(t);
    EXPECT_EQ(after_refusal, expected);
}

// The bar fills x 240 to 314 and y 6 to 17. Its shadow is the same shape moved one pixel right and
// down, which is why (241, 18) has the shadow colour and (240, 18) stays empty.
TEST_F(StateDisplayTest, FullBarCoversSeventyFivePixelsWithAOnePixelShadow) {
    run_until(101, snapshot(1.0, 0.005, 1.0));  // odd tic, all windows closed
    fw::cls(0);
    display->show();
    const fw::Image& s = fw::screen();
    EXPECT_EQ(s.get(240, 6), ColorPalette::StateFg);
    EXPECT_EQ(s.get(314, 17), ColorPalette::StateFg);
    EXPECT_EQ(s.get(315, 7), ColorPalette::StateBg);
    EXPECT_EQ(s.get(241, 18), ColorPalette::StateBg);
    EXPECT_EQ(s.get(240, 18), 0);
    // Health below 1/75 has no width: nothing at all in its row.
    for (int x = 238; x < 320; ++x) EXPECT_EQ(s.get(x, 24), 0) << x;
    EXPECT_NE(s.get(229, 10), 0);  // the icon strip at (220, 5)
}

// A stored record can hold any finite fraction. The bar's width is tracked exactly, so every
// change still flickers, and the screen shows the part of the bar that lies on it.
TEST_F(StateDisplayTest, FractionsFarOutOfRangeAreTrackedExactlyAndDrawnClipped) {
    // 1e10 * 75 = 7.5e11 is beyond a 32-bit integer, so a width held in one would fail here.
    run_until(101, snapshot(-1e10, 0.5, 1e10));
    EXPECT_EQ(display->concentration.value, 7.5e11);
    EXPECT_EQ(display->stamina.value, -7.5e11);
    fw::cls(0);
    display->show();
    const fw::Image& s = fw::screen();
    for (int x = 240; x < 320; ++x) {
        EXPECT_EQ(s.get(x, 38), ColorPalette::StateFg) << x;  // concentration, to the edge
        EXPECT_EQ(s.get(x, 49), ColorPalette::StateFg) << x;
        EXPECT_EQ(s.get(x, 6), 0) << x;  // no stamina bar at all
        EXPECT_EQ(s.get(x, 17), 0) << x;
    }
    for (int x = 241; x < 320; ++x) EXPECT_EQ(s.get(x, 50), ColorPalette::StateBg) << x;
    EXPECT_EQ(s.get(240, 50), 0);

    // The exact width is 749999999996.25, rounded down to 749999999996. The drawn part does not
    // change, yet the change is noted at tic 102, while stamina keeps its tic 1.
    display->update(snapshot(-1e10, 0.5, 1e10 - 0.05), false);  // 3.75 pixels narrower
    EXPECT_EQ(display->concentration.value, 749999999996.0);
    EXPECT_EQ(display->concentration.changed_tic, 102);
    EXPECT_EQ(display->stamina.changed_tic, 1);
}

}  // namespace state_display_test
