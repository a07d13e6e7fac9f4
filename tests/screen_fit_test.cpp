/*
 * Checks how a 320x240 picture is placed in an output of another size, and how window points map
 * back onto it. One table gives the expected scale and top-left corner for an output size, the
 * other a window point and the logical point it must land on. Each test builds a ScreenFit from
 * the output size in pixels; the window size matters only when a point is converted.
 */
#include "platform/support/screen_fit.h"

#include <gtest/gtest.h>

namespace screen_fit_test {

using fw::ScreenFit;

struct FitCase {
    const char* name;
    int output_width, output_height;
    int scale, x, y;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name << ": " << c.output_width << "x" << c.output_height;
}

class ScreenFitCases : public testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitCases, LargestWholeScaleThatFitsCentred) {
    const FitCase& c = GetParam();
    const ScreenFit fit(320, 240, c.output_width, c.output_height);
    EXPECT_EQ(fit.scale(), c.scale);
    EXPECT_EQ(fit.x(), c.x);
    EXPECT_EQ(fit.y(), c.y);
    EXPECT_EQ(fit.width(), 320 * c.scale);
    EXPECT_EQ(fit.height(), 240 * c.scale);
}

// The expected scale is the smaller of the two whole quotients, but at least 1: 1920 / 320 is 6
// and 1080 / 240 is 4, so 4. Half of what is left over goes in front: (1920 - 1280) / 2 = 320 and
// (1080 - 960) / 2 = 60. An odd rest of 319 gives 159, and an output that is too small gives a
// negative corner, (300 - 320) / 2 = -10.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenFitCases,
    testing::Values(FitCase{"Exact", 640, 480, 2, 0, 0},
                    FitCase{"OnePixelShortOfScale3", 959, 720, 2, 159, 120},
                    FitCase{"Scale3", 960, 720, 3, 0, 0},
                    FitCase{"FullHdLimitedByHeight", 1920, 1080, 4, 320, 60},
                    FitCase{"UltraWide", 3440, 1440, 6, 760, 0},
                    FitCase{"TallPortrait", 1080, 1920, 3, 60, 600},
                    FitCase{"HiDpiDrawableOfA640x480Window", 1280, 960, 4, 0, 0},
                    FitCase{"Minimum", 320, 240, 1, 0, 0},
                    FitCase{"OddBorderPixelGoesRightAndDown", 641, 481, 2, 0, 0},
                    FitCase{"SmallerThanTheScreenIsCroppedAtScale1", 300, 200, 1, -10, -20},
                    FitCase{"Empty", 0, 0, 1, -160, -120}),
    [](const testing::TestParamInfo<FitCase>& param_info) { return param_info.param.name; });

struct MouseCase {
    const char* name;
    int window_width, window_height;  // window units
    int output_width, output_height;  // pixels
    double window_x, window_y;
    double logical_x, logical_y;
};

void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.name << ": window " << c.window_width << "x" << c.window_height << " of "
        << c.output_width << "x" << c.output_height << " pixels, point " << c.window_x << ","
        << c.window_y;
}

class ScreenFitMouseCases : public testing::TestWithParam<MouseCase> {};

TEST_P(ScreenFitMouseCases, WindowPointsMapToLogicalPixels) {
    const MouseCase& c = GetParam();
    const ScreenFit fit(320, 240, c.output_width, c.output_height);
    // The expected values turn window units into pixels, take off the border and divide by the
    // scale. HiDpiFullscreen has 460 * 1920 / 960 = 920, then (920 - 320) / 4 = 150. Points
    // outside the picture are not clamped: 100 in the left border gives (100 - 320) / 4 = -55.
    EXPECT_DOUBLE_EQ(fit.logical_x(c.window_x, c.window_width), c.logical_x);
    EXPECT_DOUBLE_EQ(fit.logical_y(c.window_y, c.window_height), c.logical_y);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ScreenFitMouseCases,
    testing::Values(
        // The caldron's point at the window's opening size.
        MouseCase{"Scale2", 640, 480, 640, 480, 300, 400, 150, 200},
        // Fullscreen 1920x1080: scale 4 with 320-pixel borders left and right, 60 above.
        MouseCase{"FullscreenCaldron", 1920, 1080, 1920, 1080, 920, 860, 150, 200},
        MouseCase{"FullscreenLeftBorder", 1920, 1080, 1920, 1080, 100, 60, -55, 0},
        MouseCase{"FullscreenLastPixel", 1920, 1080, 1920, 1080, 1599, 1019, 319.75, 239.75},
        // A desktop scaled 2x: a 640x480 window of 1280x960 pixels.
        MouseCase{"HiDpi", 640, 480, 1280, 960, 300, 400, 150, 200},
        MouseCase{"HiDpiFullscreen", 960, 540, 1920, 1080, 460, 430, 150, 200},
        // An enlarged window with a border on the right and below.
        MouseCase{"BorderedWindow", 1000, 800, 1000, 800, 470, 640, 150, 200}),
    [](const testing::TestParamInfo<MouseCase>& param_info) { return param_info.param.name; });

}  // namespace screen_fit_test
