// Inside the frame loop a frame drawn exactly like the one before is not painted again. These
// tests change what the calls read, between frames and within one, and check that the screen
// always shows what the calls draw.
#include <cmath>
#include <fstream>
#include <memory>

#include "platform/framework/framework_state.h"
#include "platform/support/png_writer.h"
#include "support/framework_fixture.h"

namespace framework_deferred_draw_test {

// One glyph, "I": a 1x3 bar on the baseline.
std::string bar_font(int height) {
    // The BBX height and the number of bitmap rows both come from height, so the font stays well
    // formed at any size from one row up. Each row is the byte 80, whose top bit is the leftmost
    // pixel, the single column of a glyph one wide.
    std::string rows;
    for (int i = 0; i < height; ++i) rows += "80\n";
    return "STARTFONT 2.1\nFONT -test-bar\nSIZE 8 75 75\nFONTBOUNDINGBOX 1 8 0 0\n"
           "STARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
           "STARTCHAR I\nENCODING 73\nDWIDTH 2 0\nBBX 1 " +
           std::to_string(height) + " 0 0\nBITMAP\n" + rows + "ENDCHAR\nENDFONT\n";
}

// Runs each test on an 8x8 screen with a headless backend whose hooks change sources between
// frames. The counters from draws() then tell a painted frame from a kept one, which the pixels
// alone can't show.
class DeferredDrawTest : public FrameworkTest {
  protected:
    fw::HeadlessBackend& start(int frames) {
        auto backend = std::make_unique<fw::HeadlessBackend>(frames);
        // Taken before ownership moves to the framework. Moving a unique_ptr leaves the object at
        // its address, so the test can go on setting hooks and reading counts through this
        // reference.
        fw::HeadlessBackend& ref = *backend;
        fw::set_backend(std::move(backend));
        fw::init(fw::Config{8, 8, "test", 30, 1, "", ""});
        return ref;
    }
    static const fw::DrawList& draws() { return fw::state().draws; }

    // Takes the colour from the current palette, so loading the file gives the same index back,
    // provided that index is not 0 and no lower entry has the same colour.
    std::string png_of(fw::Index index) {
        const std::uint32_t rgb = fw::palette()[index];
        const auto bytes = fw::PngWriter::encode(&rgb, 1, 1);
        const std::string path = scratch() + "/c" + std::to_string(index) + ".png";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path;
    }
};

TEST_F(DeferredDrawTest, SameCallsOnUnchangedSourcesAreNotPaintedAgainButEveryChangeShows) {
    // The changes come before frames 3, 5, 7 and 9, so every picture is drawn twice: the first
    // time painted, the second time kept. That makes five of each in ten frames.
    fw::HeadlessBackend& backend = start(10);
    fw::Image sprite(1, 1);
    sprite.set(0, 0, 3);
    // Held by pointer so that a new font can be assigned into the same object. Its address never
    // changes, and a comparison of addresses alone would miss the change.
    auto font = std::make_unique<fw::Font>(fw::Font::parse(bar_font(3), "bar"));
    const std::string red = png_of(8);
    backend.before_frame = [&](int n) {
        if (n == 3) sprite.set(0, 0, 5);                          // a pixel
        if (n == 5) sprite.load(0, 0, red);                       // a reload
        if (n == 7) sprite = fw::Image(1, 1);                     // a new picture (index 0)
        if (n == 9) *font = fw::Font::parse(bar_font(1), "bar");  // a new font
    };
    std::string seen;
    backend.after_frame = [&](int) {
        // Pixel (0, 0) shows the sprite and (4, 5) the top row of the three-row bar. With the
        // one-row bar only row 7 is inked, so (4, 5) falls back to the background, 1.
        seen +=
            std::to_string(fw::screen().get(0, 0)) + std::to_string(fw::screen().get(4, 5)) + " ";
    };
    fw::run([] {},
            [&] {
                fw::cls(1);
                fw::blt(0, 0, sprite, 0, 0, 1, 1);
                fw::text(4, 0, "I", 2, *font);  // rows 5 to 7, or row 7 alone
            });
    EXPECT_EQ(seen, "32 32 52 52 82 82 02 02 01 01 ");
    EXPECT_EQ(draws().painted_frames(), 5);
    EXPECT_EQ(draws().kept_frames(), 5);
    EXPECT_EQ(backend.present_count(), 5);
}

TEST_F(DeferredDrawTest, CallsThatComeBackAfterADifferentFrameArePaintedAgain) {
    fw::HeadlessBackend& backend = start(5);
    int frame = 0;
    backend.before_frame = [&](int n) { frame = n; };
    std::string seen;
    backend.after_frame = [&](int) { seen += std::to_string(fw::screen().get(1, 1)); };
    fw::run([] {},
            [&] {
                fw::cls(0);
                // Frame 4 makes the same calls as frame 2, but the screen holds frame 3's picture
                // by then, so it must be painted. Frames 1, 3 and 4 paint; 2 and 5 are kept.
                if (frame == 3) fw::rect(1, 1, 1, 1, 6);  // frames 1, 2: A; 3: B; 4, 5: A
            });
    EXPECT_EQ(seen, "00600");
    EXPECT_EQ(draws().painted_frames(), 3);
}

TEST_F(DeferredDrawTest, ReadingTheScreenOrDroppingAnImageWithinAFramePaintsWhatCameBefore) {
    start(2);
    std::vector<int> mid_frame;
    fw::run([] {},
            [&] {
                fw::cls(2);
                fw::rect(0, 0, 1, 1, 4);
                // The read must see the rect just drawn, 4, and not the state before the frame or
                // the 3 that a later cls leaves there.
                mid_frame.push_back(fw::screen().get(0, 0));
                {
                    fw::Image temporary(1, 1);
                    temporary.set(0, 0, 7);
                    // A blt still waiting when this block ends would read a destroyed image.
                    fw::blt(1, 0, temporary, 0, 0, 1, 1);
                }  // gone before the frame ends
                fw::Image moved_away(1, 1);
                moved_away.set(0, 0, 9);
                fw::blt(2, 0, moved_away, 0, 0, 1, 1);
                // The move takes the pixels away from the source of the blt above, so that blt has
                // to be painted first.
                const fw::Image taker(std::move(moved_away));
                fw::cls(3);
                fw::rect(1, 0, 2, 1, 5);
            });
    EXPECT_EQ(mid_frame, (std::vector<int>{4, 4}));
    EXPECT_EQ(fw::screen().get(0, 0), 3);
    EXPECT_EQ(fw::screen().get(1, 0), 5);
    // The last rect covers x 1 and 2, and x 0 keeps the second cls. The early 4, 7 and 9 must not
    // surface on top of the later calls.
    EXPECT_EQ(fw::screen().get(2, 0), 5);
}

TEST_F(DeferredDrawTest, ANaNArgumentNeverCountsAsTheSameCall) {
    start(3);
    // NaN is unequal even to itself, so comparing the arguments by value finds a difference in
    // every frame. The result is an extra painting, never a stale picture.
    fw::run([] {}, [] { fw::rect(0, 0, 2, std::nan(""), 1); });
    EXPECT_EQ(draws().painted_frames(), 3);
}

}  // namespace framework_deferred_draw_test
