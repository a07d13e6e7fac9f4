/*
 * Checks how the framework copies image regions and draws rectangles on the 320 by 240 screen.
 * Tests draw small images whose pixels are mostly distinct numbers, then read the screen back as
 * rows of digits, so a wrong turn, mirror or offset shows in the text. Where digits would not do,
 * the whole screen is compared with a slow reference or with a second way of drawing the same
 * thing. The screen is shared, so each test clears it before drawing.
 */
#include "support/framework_fixture.h"
#include "utilities.h"

namespace framework_blit_test {

// Pixels are given row by row and replace the whole buffer, so there must be exactly w * h of
// them.
fw::Image image_of(int w, int h, const std::vector<fw::Index>& pixels) {
    fw::Image image(w, h);
    image.pixels() = pixels;
    return image;
}

// 1 2 3 / 4 5 6 / 7 8 9: every turn and mirror of it is different.
const fw::Image& nine() {
    static const fw::Image image = image_of(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    return image;
}

using BlitTest = FrameworkTest;

TEST_F(BlitTest, ClipsAtEveryScreenEdge) {
    struct Case {
        double x, y;
        int view_x, view_y, view_w, view_h;
        const char* expected;
    };
    // The view starts one pixel before the visible part where there is room, so a shifted image
    // shows too. At y = -2 only the row 7 8 9 is left, on screen row 0.
    const Case cases[] = {
        {-1, 5, 0, 5, 3, 3, "230\n560\n890\n"},           // left
        {318, 5, 317, 5, 3, 3, "012\n045\n078\n"},        // right
        {5, -2, 4, 0, 5, 2, "07890\n00000\n"},            // top
        {5, 238, 4, 237, 5, 3, "00000\n01230\n04560\n"},  // bottom
    };
    for (const Case& c : cases) {
        fw::cls(0);
        fw::blt(c.x, c.y, nine(), 0, 0, 3, 3);
        EXPECT_EQ(screen_rows(c.view_x, c.view_y, c.view_w, c.view_h), c.expected)
            << "at " << c.x << "," << c.y;
    }
    // Nothing wraps onto the next row at the right edge.
    fw::cls(0);
    // The third column would fall on x = 320. In a buffer stored row by row, 5 * 320 + 320 is the
    // index of pixel (0, 6), so that is where a missing clip would put it.
    fw::blt(318, 5, nine(), 0, 0, 3, 3);
    EXPECT_EQ(screen_rows(0, 6, 1, 1), "0\n");
}

TEST_F(BlitTest, ColourKeySkipsItsPixelsAndMirroringReadsRightToLeft) {
    fw::cls(0);
    // Key 5 leaves the centre pixel as the clear made it, so the middle row reads 406.
    fw::blt(10, 10, nine(), 0, 0, 3, 3, 5);
    EXPECT_EQ(screen_rows(10, 10, 3, 3), "123\n406\n789\n");
    fw::blt(20, 10, nine(), 0, 0, -3, 3);
    EXPECT_EQ(screen_rows(20, 10, 3, 3), "321\n654\n987\n");
}

TEST_F(BlitTest, RegionsReachingOutsideTheImageAreClippedToIt) {
    fw::cls(0);
    // The region covers columns -1 to 3 and rows 2 to 4. What lies outside the image is left
    // undrawn but keeps its place: a gap, then 7 8 9, then a gap. The columns do not move left to
    // fill it.
    fw::blt(10, 10, nine(), -1, 2, 5, 3);
    EXPECT_EQ(screen_rows(10, 10, 5, 2), "07890\n00000\n");
    fw::blt(20, 10, nine(), -1, 0, -4, 1);  // columns 2, 1, 0, then one outside
    EXPECT_EQ(screen_rows(20, 10, 4, 1), "3210\n");
}

TEST_F(BlitTest, RealCoordinatesRoundDown) {
    fw::cls(0);
    // x falls to 10, u to 0 and the width to 2, so just the pixels 1 and 2 are drawn.
    fw::blt(10.99, 10.5, nine(), 0.7, 0, 2.9, 1);
    EXPECT_EQ(screen_rows(10, 10, 4, 1), "1200\n");
    fw::blt(-0.5, 20, nine(), 0, 0, 3, 1);  // floor, not truncation: starts at -1
    EXPECT_EQ(screen_rows(0, 20, 3, 1), "230\n");
}

// A 96 (or 61) wide strip: 1 in its left column, 2 in its right one.
fw::Image strip(int width) {
    fw::Image image(width, 1);
    for (int x = 0; x < width; ++x) image.set(x, 0, 3);
    image.set(0, 0, 1);
    image.set(width - 1, 0, 2);
    return image;
}

TEST_F(BlitTest, BltCenterMirrorsInPlace) {
    struct Case {
        double cx;
        double w;
        int first, last;  // the columns the region covers
        fw::Index at_first, at_last;
    };
    // The first column is the centre less half the width, rounded down: 100 - 48 = 52, and 52 + 95
    // = 147. For the odd width 50 - 30.5 = 19.5 gives 19, and 19 + 60 = 79.
    const Case cases[] = {
        {100, 96, 52, 147, 1, 2},
        {100, -96, 52, 147, 2, 1},
        {50, 61, 19, 79, 1, 2},   // x = 19.5 snaps to 19
        {50, -61, 19, 79, 2, 1},  // the mirrored one covers the same columns
    };
    for (const Case& c : cases) {
        const fw::Image image = strip(static_cast<int>(std::fabs(c.w)));
        fw::cls(0);
        blt_center(c.cx, 0.5, image, 0, 0, c.w, 1);
        // The pixels just outside both ends must stay clear; together with the end markers this
        // fixes position, width and direction.
        EXPECT_EQ(fw::screen().get(c.first - 1, 0), 0) << c.w;
        EXPECT_EQ(fw::screen().get(c.first, 0), c.at_first) << c.w;
        EXPECT_EQ(fw::screen().get(c.first + 1, 0), 3) << c.w;
        EXPECT_EQ(fw::screen().get(c.last, 0), c.at_last) << c.w;
        EXPECT_EQ(fw::screen().get(c.last + 1, 0), 0) << c.w;
    }
}

// What a plain blit must do, one pixel at a time.
void reference_blt(std::vector<fw::Index>& screen, int x, int y, const fw::Image& image, int u,
                   int v, int w, int h, int colkey) {
    const int width = std::abs(w);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < width; ++i) {
            // A mirrored region covers the same source columns, read from the right: with u = 3
            // and w = -97, i = 0 reads column 99 and i = 96 reads column 3.
            const int sx = w < 0 ? u + width - 1 - i : u + i, sy = v + j;
            const int dx = x + i, dy = y + j;
            if (sx < 0 || sy < 0 || sx >= image.width() || sy >= image.height()) continue;
            if (dx < 0 || dy < 0 || dx >= 320 || dy >= 240) continue;
            const fw::Index p = image.get(sx, sy);
            if (p != colkey) screen[static_cast<std::size_t>(dy) * 320 + dx] = p;
        }
    }
}

TEST_F(BlitTest, WideRowsMatchAPixelByPixelReference) {
    fw::Image image(100, 3);
    // 7919 leaves 2 when divided by 13, so the values run 0, 2, 4 and on through all of 0 to 12
    // every 13 pixels. Each colour key used below therefore occurs in every row.
    for (int i = 0; i < 300; ++i) image.pixels()[i] = static_cast<fw::Index>((i * 7919) % 13);
    struct Case {
        int x, u, w, colkey;
    };
    // The rows clip on either side of both screen and image: x = 250 puts 30 of 100 columns past
    // the right edge, u = -20 starts 20 columns before the image, and u = 50 with width 70 ends 20
    // columns after it.
    const Case cases[] = {
        {10, 0, 100, fw::NoColorKey},
        {10, 0, 100, 0},
        {10, 0, -100, 0},
        {10, 3, -97, 5},
        {-7, 0, 100, 0},
        {-7, 0, -100, 0},
        {250, 0, 100, 0},
        {250, 0, -100, 3},
        {30, -20, 90, 0},
        {30, -20, -90, 0},
        {30, 50, 70, 0},
        {30, 50, -70, fw::NoColorKey},
    };
    for (const Case& c : cases) {
        // Cleared to 1 and not 0, because on a background of 0 a drawn 0 and one skipped by key 0
        // would look alike.
        fw::cls(1);
        // A copy, taken after the clear and before the blit, so the reference starts from the same
        // background.
        std::vector<fw::Index> expected = fw::screen().pixels();
        reference_blt(expected, c.x, 100, image, c.u, 0, c.w, 3, c.colkey);
        fw::blt(c.x, 100, image, c.u, 0, c.w, 3, c.colkey);
        EXPECT_EQ(fw::screen().pixels(), expected)
            << "x " << c.x << " u " << c.u << " w " << c.w << " key " << c.colkey;
    }
}

TEST_F(BlitTest, PositiveRotationTurnsClockwiseAboutTheCentre) {
    struct Case {
        double degrees;
        const char* expected;
    };
    // Turned clockwise by 90, the left column read upwards, 7 4 1, becomes the top row. Angles a
    // full turn apart must agree: -90 with 270, and 450 with 90.
    const Case cases[] = {
        {90, "741\n852\n963\n"},  {180, "987\n654\n321\n"}, {270, "369\n258\n147\n"},
        {-90, "369\n258\n147\n"}, {450, "741\n852\n963\n"},
    };
    for (const Case& c : cases) {
        fw::cls(0);
        fw::blt(10, 10, nine(), 0, 0, 3, 3, fw::NoColorKey, c.degrees);
        EXPECT_EQ(screen_rows(10, 10, 3, 3), c.expected) << c.degrees;
        EXPECT_EQ(drawn_count(), 9) << c.degrees;
    }
}

TEST_F(BlitTest, QuarterTurnOfAWideRegionStandsUpAroundTheSameCentre) {
    const fw::Image wide = image_of(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    fw::cls(0);
    // The 4 by 2 box becomes 2 by 4 about the same centre: columns 11 and 12, rows 9 to 12. The
    // left column read upwards gives 5 1 on top.
    fw::blt(10, 10, wide, 0, 0, 4, 2, fw::NoColorKey, 90);  // centre (12, 11)
    EXPECT_EQ(screen_rows(10, 9, 4, 4), "0510\n0620\n0730\n0840\n");
}

TEST_F(BlitTest, MirroredRegionTurnsAsItIsShown) {
    fw::cls(0);
    // The mirror comes first, so the left column read upwards is 9 6 3. Turning first and
    // mirroring after would put 1 4 7 on top.
    fw::blt(10, 10, nine(), 0, 0, -3, 3, fw::NoColorKey, 90);  // 321/654/987 turned
    EXPECT_EQ(screen_rows(10, 10, 3, 3), "963\n852\n741\n");
}

TEST_F(BlitTest, ScaleGrowsAndShrinksAboutTheCentre) {
    const fw::Image four = image_of(2, 2, {1, 2, 3, 4});
    fw::cls(0);
    // The 2 by 2 image grows to 4 by 4 around (11, 11) and covers 9 to 12 both ways, which leaves
    // a clear border in the view.
    fw::blt(10, 10, four, 0, 0, 2, 2, fw::NoColorKey, 0, 2.0);  // centre (11, 11)
    EXPECT_EQ(screen_rows(8, 8, 6, 6), "000000\n011220\n011220\n033440\n033440\n000000\n");

    std::vector<fw::Index> sixteen(16);
    for (int i = 0; i < 16; ++i) sixteen[i] = static_cast<fw::Index>(i + 1);
    fw::cls(0);
    // The result is 2 by 2, at 11 and 12. Pixel 11 has its middle at 11.5, half a pixel before the
    // centre; at half scale that is one source pixel, so it reads 2 - 1 = 1. Pixel 12 reads 2 + 1
    // = 3.
    fw::blt(10, 10, image_of(4, 4, sixteen), 0, 0, 4, 4, fw::NoColorKey, 0,
            0.5);                             // centre (12, 12)
    EXPECT_EQ(fw::screen().get(11, 11), 6);   // source (1, 1)
    EXPECT_EQ(fw::screen().get(12, 11), 8);   // source (3, 1)
    EXPECT_EQ(fw::screen().get(11, 12), 14);  // source (1, 3)
    EXPECT_EQ(fw::screen().get(12, 12), 16);  // source (3, 3)
    EXPECT_EQ(fw::screen().get(10, 10), 0);
    EXPECT_EQ(fw::screen().get(13, 13), 0);
}

TEST_F(BlitTest, TransformedPathPlacesPixelsLikeThePlainOne) {
    struct Case {
        double x, y, w;
    };
    const Case cases[] = {{10, 10, 3}, {19.5, 7.25, 3}, {19.5, 7.25, -3}, {-1.5, 238.5, 3}};
    for (const Case& c : cases) {
        fw::cls(0);
        fw::blt(c.x, c.y, nine(), 0, 0, c.w, 3, 5);
        const std::vector<fw::Index> plain = fw::screen().pixels();
        fw::cls(0);
        // A full turn must change nothing, so the snapping of 19.5 to 19, the mirror, the key and
        // the clipping at the bottom left corner all have to match the plain blit.
        fw::blt(c.x, c.y, nine(), 0, 0, c.w, 3, 5, 360.0);
        EXPECT_EQ(fw::screen().pixels(), plain) << c.x << "," << c.y << " w " << c.w;
    }
}

TEST_F(BlitTest, OddAnglesStayInsideTheTurnedBox) {
    fw::Image solid(60, 60);
    for (auto& p : solid.pixels()) p = 7;
    fw::cls(0);
    fw::blt(100, 100, solid, 0, 0, 60, 60, 0, 45);  // centre (130, 130)
    // A square turned by 45 degrees is a diamond, in which the horizontal and vertical distances
    // from the centre add up to at most half the diagonal, about 42.4. One pixel is allowed for
    // rounding; the 0.5 below takes each pixel at its middle.
    const double reach = 30 * std::sqrt(2.0) + 1;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (fw::screen().get(x, y) == 0) continue;
            EXPECT_LE(std::fabs(x + 0.5 - 130) + std::fabs(y + 0.5 - 130), reach) << x << "," << y;
        }
    }
    EXPECT_NEAR(drawn_count(), 3600, 120);  // area is kept
}

TEST_F(BlitTest, RectanglesSnapDownAndClip) {
    fw::cls(0);
    fw::rect(1.7, 2.2, 3, 2, 4);
    EXPECT_EQ(screen_rows(0, 1, 6, 4), "000000\n044400\n044400\n000000\n");
    fw::cls(0);
    fw::rectb(1, 1, 4, 3, 8);
    EXPECT_EQ(screen_rows(0, 0, 6, 5), "000000\n088880\n080080\n088880\n000000\n");
    fw::cls(0);
    // Of the 7 columns from -5 only 0 and 1 are on the screen, and from 318 only 318 and 319; the
    // same holds for the rows.
    fw::rect(-5, -5, 7, 7, 2);
    fw::rect(318, 238, 9, 9, 3);
    // Zero and negative sizes draw nothing. Colour 9 is used for these two calls alone, so
    // counting it over the whole screen finds a stray pixel anywhere.
    fw::rect(50, 50, 0, 5, 9);
    fw::rectb(60, 60, -4, 5, 9);
    EXPECT_EQ(screen_rows(0, 0, 3, 3), "220\n220\n000\n");
    EXPECT_EQ(screen_rows(317, 237, 3, 3), "000\n033\n033\n");
    EXPECT_EQ(std::count(fw::screen().pixels().begin(), fw::screen().pixels().end(), 9), 0);
}

}  // namespace framework_blit_test
