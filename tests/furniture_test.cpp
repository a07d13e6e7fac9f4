/*
 * Pins the hit rectangles, the cat's spots and the blinking outline of the furniture pieces.
 * Rectangles and spots are fixed per kind and need no set-up. The outline depends on a static
 * record, the frame counter and the last cursor move and press, which Furniture::update advances
 * once per frame for all pieces together. The outline tests therefore reset that record first, run
 * update, and then ask single pieces whether they show.
 */
#include "furniture.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/headless_game.h"
#include "support/printers.h"

namespace furniture_test {

// The two lookups treat Empty differently: range returns an empty optional, which callers must
// check, while cat_location throws.
TEST(FurnitureTest, EmptyHasNoRectangleAndNoSpot) {
    EXPECT_FALSE(Furniture::range(FurnitureKind::Empty).has_value());
    EXPECT_THROW(Furniture::cat_location(FurnitureKind::Empty), std::logic_error);
}

TEST(FurnitureTest, RectanglesCoverTheirInclusivePixelsOnly) {
    struct Case {
        FurnitureKind kind;
        double left, top, right, bottom;  // inclusive pixel bounds
    };
    const Case cases[] = {
        {FurnitureKind::Sofa, 0, 91, 78, 230},        {FurnitureKind::Bookshelf, 81, 7, 175, 155},
        {FurnitureKind::Caldron, 105, 163, 224, 238}, {FurnitureKind::Broom, 184, 30, 272, 150},
        {FurnitureKind::Desk, 251, 134, 318, 238},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.kind));
        const Range2 r = *Furniture::range(c.kind);
        // Two opposite corners are inside and one pixel past each side is outside. For the Sofa,
        // (78, 230) hits while (79, 230) and (78, 231) miss.
        EXPECT_TRUE(r.contains({c.left, c.top}));
        EXPECT_TRUE(r.contains({c.right, c.bottom}));
        EXPECT_FALSE(r.contains({c.right + 1, c.bottom}));
        EXPECT_FALSE(r.contains({c.right, c.bottom + 1}));
        EXPECT_FALSE(r.contains({c.left - 1, c.top}));
        EXPECT_FALSE(r.contains({c.left, c.top - 1}));
    }
}

TEST(FurnitureTest, CatSpots) {
    EXPECT_EQ(Furniture::cat_location(FurnitureKind::Sofa), Vec2(40, 150));
    EXPECT_EQ(Furniture::cat_location(FurnitureKind::Bookshelf), Vec2(60, 110));
    EXPECT_EQ(Furniture::cat_location(FurnitureKind::Caldron), Vec2(165, 135));
    EXPECT_EQ(Furniture::cat_location(FurnitureKind::Broom), Vec2(210, 100));
    EXPECT_EQ(Furniture::cat_location(FurnitureKind::Desk), Vec2(265, 160));
}

class OutlineTest : public ::testing::Test {
protected:
    // The counter is static, so without the reset a test would start at the tic where the previous
    // one stopped.
    void SetUp() override { Furniture::reset_record_for_tests(); }

    // Runs frames up to and including `last`, feeding the given cursor and press per frame, and
    // returns the frames in [from, last] in which `piece` showed its outline.
    std::vector<long long> visible_frames(const Furniture& piece, long long from, long long last,
                                          FurnitureKind cursor_kind, long long press_frame = -1) {
        // Continues from the current tic, so successive calls cover successive spans. The loop
        // ends only because update moves tic forward.
        std::vector<long long> shown;
        while (Furniture::tic < last) {
            // tic + 1 is the frame about to run: for press_frame 100 the press is passed while tic
            // is still 99.
            const bool press = Furniture::tic + 1 == press_frame;
            Furniture::update(cursor_kind, press ? cursor_kind : FurnitureKind::Empty);
            if (Furniture::tic >= from && piece.outline_visible()) shown.push_back(Furniture::tic);
        }
        return shown;
    }
};

TEST_F(OutlineTest, NothingBeforeTheCursorFirstLandsOnAPiece) {
    const Furniture sofa(FurnitureKind::Sofa);
    EXPECT_TRUE(visible_frames(sofa, 1, 200, FurnitureKind::Empty).empty());
}

TEST_F(OutlineTest, CursorMoveBlinksOnTheGlobalPhaseForThirtyOneFrames) {
    const Furniture broom(FurnitureKind::Broom);
    // Uses up frames 1 to 49 with no cursor, so that the arrival falls on frame 50. The result is
    // not needed.
    visible_frames(broom, 1, 49, FurnitureKind::Empty);
    // The cursor arrives in frame 50; the blink follows tic mod 4 through frame 80.
    const std::vector<long long> expected = {52, 53, 56, 57, 60, 61, 64, 65,
                                             68, 69, 72, 73, 76, 77, 80};
    // Shown frames have tic mod 4 equal to 0 or 1, so 50 and 51 stay dark. Frame 81 would be lit
    // by phase, so its absence pins the end at 80.
    const std::vector<long long> shown = visible_frames(broom, 50, 120, FurnitureKind::Broom);
    EXPECT_EQ(shown, expected);
}

TEST_F(OutlineTest, PressKeepsTheOutlineSolidForThirtyTwoFrames) {
    const Furniture caldron(FurnitureKind::Caldron);
    // The cursor has rested here since frame 1, so its arrival blink is long over by frame 100 and
    // the press alone explains the outline.
    visible_frames(caldron, 1, 99, FurnitureKind::Caldron);
    const std::vector<long long> shown =
        visible_frames(caldron, 100, 160, FurnitureKind::Caldron, 100);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 100);
    EXPECT_EQ(shown.back(), 131);
    // First frame 100, last frame 131 and 32 entries together leave no room for a gap.
    EXPECT_EQ(shown.size(), 32u);
}

TEST_F(OutlineTest, OnlyThePieceUnderTheCursorIsOutlined) {
    const Furniture sofa(FurnitureKind::Sofa), desk(FurnitureKind::Desk);
    // Passing a press as well makes the outline solid, so the result does not hang on the blink
    // phase.
    Furniture::update(FurnitureKind::Sofa, FurnitureKind::Sofa);
    EXPECT_TRUE(sofa.outline_visible());
    Furniture::update(FurnitureKind::Desk, FurnitureKind::Desk);
    EXPECT_FALSE(sofa.outline_visible());
    EXPECT_TRUE(desk.outline_visible());
}

TEST_F(OutlineTest, ShowDrawsTheHitRectangleInIndexEight) {
    game_test::install_headless();
    const Furniture desk(FurnitureKind::Desk);
    Furniture::update(FurnitureKind::Desk, FurnitureKind::Desk);
    fw::cls(0);
    desk.show();
    const fw::Image& screen = fw::screen();
    // Both inclusive corners are drawn. The pixel one step inside stays 0, so the outline is one
    // pixel thick there and not filled.
    EXPECT_EQ(screen.get(251, 134), Furniture::CursorColor);
    EXPECT_EQ(screen.get(318, 238), Furniture::CursorColor);
    EXPECT_EQ(screen.get(252, 135), 0);
    EXPECT_EQ(screen.get(250, 134), 0);
}

}  // namespace furniture_test
