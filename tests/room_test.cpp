/*
 * Checks that a room's layers put the same pixels on the screen as their whole images, and that a
 * shadow shows only while it has a centre. The drawing tests render to the headless screen that
 * SetUp installs and compare copies of all its pixels.
 */
#include "room.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/headless_game.h"
#include "support/printers.h"

namespace room_test {

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override { game_test::install_headless(); }

    // Clearing to colour 3 first keeps one drawing from leaking into the next and makes untouched
    // pixels recognisable.
    static std::vector<fw::Index> screen_after(const std::function<void()>& draw) {
        fw::cls(3);
        draw();
        return fw::screen().pixels();
    }
};

TEST_F(RoomTest, ContentBoxHoldsEveryDrawnPixel) {
    fw::Image layer(20, 10);
    EXPECT_EQ(Room::content_box(layer).w, 0);
    layer.set(4, 2, 7);
    layer.set(15, 8, 9);
    // Both edges count: columns 4 to 15 give a width of 12, rows 2 to 8 a height of 7.
    const Range2 box = Room::content_box(layer);
    EXPECT_EQ(box.x, 4);
    EXPECT_EQ(box.y, 2);
    EXPECT_EQ(box.w, 12);
    EXPECT_EQ(box.h, 7);
}

TEST_F(RoomTest, LayersDrawExactlyWhatTheWholeImageWould) {
    const Room room;
    const struct {
        const fw::Image* image;
        void (Room::*show)() const;
    } layers[] = {{&room.image_sofa_desk, &Room::show_sofa_desk},
                  {&room.image_caldron, &Room::show_caldron}};
    for (const auto& layer : layers) {
        const auto whole = screen_after([&] { fw::blt(0, 0, *layer.image, 0, 0, 320, 240, 0); });
        EXPECT_EQ(screen_after([&] { (room.*layer.show)(); }), whole);
    }
    const auto broom = screen_after([&] {
        // The shadow lies beneath the broom, so it is drawn first.
        room.broom_shadow.show();
        fw::blt(0, 0, room.image_broom, 0, 0, 320, 240, 0);
    });
    EXPECT_EQ(screen_after([&] { room.show_broom(); }), broom);
}

TEST_F(RoomTest, ShowClearsToTheBackgroundFirst) {
    const Room room;
    const auto shown = screen_after([&] { room.show(); });
    for (int i = 0; i < 320 * 240; ++i) {
        const fw::Index base = room.image_base.pixels()[i];
        ASSERT_EQ(shown[i], base) << i;  // index 0 of the base shows index 0, not 3
    }
}

TEST_F(RoomTest, ShadowDrawsOnlyWithACentreAndKeepsItsLastOne) {
    Shadow shadow(1.0);
    const auto blank = screen_after([] {});
    EXPECT_EQ(screen_after([&] { shadow.show(); }), blank);
    shadow.update(Vec2(0, 0));
    const auto at_origin = screen_after([&] { shadow.show(); });
    const auto expected = screen_after([&] { fw::blt(-24, -16, shadow.image, 0, 0, 96, 32, 0); });
    EXPECT_EQ(at_origin, expected);
    EXPECT_NE(at_origin, blank);
    // Showing does not use up the centre; it lasts until the next update.
    EXPECT_EQ(screen_after([&] { shadow.show(); }), at_origin);
    shadow.update(std::nullopt);
    EXPECT_EQ(screen_after([&] { shadow.show(); }), blank);
}

}  // namespace room_test
