// The frame loop's notices over the picture: there while posted, never in the scene itself.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/overlay.h"
#include "platform/services/notice_board.h"
#include "savedata.h"
#include "support/framework_fixture.h"

namespace framework_overlay_test {

constexpr fw::Color Black = 0x000000, Grey = 0x808080, White = 0xFFFFFF;
constexpr const char* Font = "fonts/VictoriaBold-8.bdf";
constexpr const char* FallbackFont = "fonts/unifont-signs.bdf";

class OverlayTest : public FrameworkTest {
  protected:
    fw::HeadlessBackend& start(int frames) {
        auto backend = std::make_unique<fw::HeadlessBackend>(frames);
        fw::HeadlessBackend& ref = *backend;
        fw::set_backend(std::move(backend));
        fw::init(fw::Config{320, 240, "Fernwhistle", 30, 2, Font, FallbackFont});
        fw::set_palette({Grey, Black, White, 0x406080});
        return ref;
    }

    static long count(const std::vector<std::uint32_t>& picture, fw::Color color) {
        return std::count(picture.begin(), picture.end(), color);
    }
    // The rows of the picture that differ from the grey cleared screen: the box's.
    static std::pair<int, int> box_rows(const std::vector<std::uint32_t>& picture) {
        int top = 240, bottom = -1;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (picture[y * 320 + x] == Grey) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return {top, bottom};
    }
    static std::vector<std::uint32_t> scene() {
        const std::uint32_t* shown = fw::shown_scene();
        return std::vector<std::uint32_t>(shown, shown + 320 * 240);
    }
};

// A sign appears over an unchanged scene, lasts its time and goes; the scene, which is what a
// screenshot saves, never holds it, and with nothing posted the picture is the scene's own.
TEST_F(OverlayTest, ASignIsDrawnOverThePictureForItsTimeAndNeverIntoTheScene) {
    // The loop runs at 30 frames a second, so this is the sign's time in frames. The run adds
    // enough frames to see the screen before the sign and after it has gone.
    const int sign_frames = static_cast<int>(fw::NoticeBoard::SignSeconds * 30);
    fw::HeadlessBackend& backend = start(4 + sign_frames + 2);
    std::vector<int> presents;
    std::vector<long> white;
    std::vector<bool> scene_only;
    backend.before_frame = [&](int n) {
        // Posted before frame 3 is drawn, so the sign is in that frame's picture, which is entry 2
        // of the lists below.
        if (n == 3) fw::NoticeBoard::post_sign("Picture saved");
    };
    backend.after_frame = [&](int) {
        presents.push_back(backend.present_count());
        white.push_back(count(backend.last_presented(), White));
        // True when the presented picture equals the bare scene, pixel for pixel.
        scene_only.push_back(backend.last_presented() == scene());
    };
    fw::run([] {}, [] { fw::cls(3); });

    EXPECT_EQ(presents[0], 1);
    EXPECT_EQ(presents[1], 1) << "an unchanged frame with nothing posted is not presented";
    EXPECT_TRUE(scene_only[0] && scene_only[1]);
    EXPECT_EQ(presents[2], 2) << "the sign presents the unchanged scene again";
    EXPECT_FALSE(scene_only[2]);
    EXPECT_GT(white[2], 100) << "the sign's letters, in the palette's lightest colour";
    EXPECT_EQ(count(scene(), 0x406080), 320 * 240) << "the scene holds no sign";
    // This entry belongs to frame sign_frames + 1, while the sign posted in frame 3 is still up.
    // Its presence alone must not cause a present for each frame.
    EXPECT_EQ(presents[sign_frames], 2) << "the sign stays without further presents";
    EXPECT_TRUE(scene_only.back()) << "after its time the sign is gone";
    // Three presents in all: the first picture, the sign appearing and the sign going.
    EXPECT_EQ(presents.back(), 3);
    // One entry for each change of what is shown: the sign's line, then an empty list once it has
    // gone.
    EXPECT_EQ(backend.shown_notices(),
              (std::vector<std::vector<std::string>>{{"Picture saved"}, {}}));
}

// The save's problem stays until cleared and stands above a sign; a long line wraps inside the
// box at the picture's bottom edge.
TEST_F(OverlayTest, LinesStackAndWrapInsideABoxAtTheBottom) {
    fw::HeadlessBackend& backend = start(1);
    fw::NoticeBoard::set_save_problem("Not saved: the disk is full");
    fw::NoticeBoard::post_start_notice(
        std::string("Your saved cat could not be read; it was kept as /home/player/.local/share/") +
        Savedata::Vendor + "/" + Savedata::Application + "/savedata_0.corrupt-1712000001");
    fw::run([] {}, [] { fw::cls(0); });
    const auto& picture = backend.last_presented();
    int top = 240, bottom = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (picture[y * 320 + x] != Grey) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(bottom, 240 - 1 - fw::Overlay::Margin);
    EXPECT_LT(top, 240 - 3 * 12) << "three lines or more: the long one wrapped";
    EXPECT_GT(top, 240 / 2);
    EXPECT_EQ(fw::NoticeBoard::lines().size(), 2u);
}

TEST_F(OverlayTest, WrappingBreaksAtSpacesAndLineBreaksWithinTheWidth) {
    fw::Overlay overlay(Font, FallbackFont);
    const int letter = overlay.text_width("a");
    const std::string e = "\u00e9", sun = "\u65e5", book = "\u672c";
    EXPECT_EQ(overlay.text_width(e), 8) << "an accented letter is a single cell of the second font";
    EXPECT_EQ(overlay.text_width(sun), 2 * 8) << "a Han character: two cells of the second font";
    struct Case {
        std::string line;
        int letters;
        std::vector<std::string> rows;
    } cases[] = {
        {"Sound off", 20, {"Sound off"}},
        {"Sound off", 5, {"Sound", "off"}},
        {"Picture not saved: x", 12, {"Picture not", "saved: x"}},
        {"/a/very/long/path fits", 8, {"/a/very/", "long/pat", "h fits"}},
        {"", 8, {""}},
        {"Access is denied.\r\nTry again", 30, {"Access is denied.", "Try again"}},
        // Cut between characters, never inside one: 28 pixels hold "/jo" (21) but not "é" (8)
        // beside it, then "é" and a Han character (16) but not a second one.
        {"/jo" + e + sun + book, 4, {"/jo", e + sun, book}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(overlay.wrap({c.line}, c.letters * letter), c.rows);
    }
}

// Every character of a folder name is drawn, those the first font lacks from the second, and
// the row they stand in grows to hold them.
TEST_F(OverlayTest, CharactersBeyondTheFirstFontAreDrawnFromTheSecond) {
    const auto ink_of = [](const std::string& text) {
        fw::Image picture(320, 240);
        fw::Overlay(Font, FallbackFont).draw(picture, {text}, {Grey, Black, White});
        long ink = 0;
        for (const fw::Index i : picture.pixels()) ink += i == 2;
        return ink;
    };
    const long box = ink_of("");
    for (const char* character : {"\u00e9", "\u65e5", "\u672c", "\u0436", "\u3042"}) {
        EXPECT_GT(ink_of(character) - box, 10) << character;
    }
    fw::Image picture(320, 240);
    fw::Overlay(Font, FallbackFont).draw(picture, {"jo\u00e9\u65e5\u672c"}, {Grey, Black, White});
    int top = 240;
    for (int y = 0; y < 240 && top == 240; ++y) {
        for (int x = 0; x < 320; ++x) top = picture.get(x, y) != 0 ? std::min(top, y) : top;
    }
    // The row: the second font's ascent (14) over the first font's descent (3).
    EXPECT_EQ(top, 240 - fw::Overlay::Margin - 17 - 2 * fw::Overlay::Padding);
}

// However much is posted, the box stays inside the picture, its bottom edge in place.
TEST_F(OverlayTest, EverySignFitsInThePicture) {
    fw::HeadlessBackend& backend = start(1);
    fw::NoticeBoard::set_save_problem(
        "Not saved: Access is denied.\r\n(C:\\users\\jo\u00e9\u65e5\u672c\\AppData\\Roaming"
        "\\Purrholm\\savedata_0_tmp)");
    fw::NoticeBoard::post_start_notice(std::string(2000, 'x'));
    fw::NoticeBoard::post_sign("Picture saved in Pictures/Purrholm");
    fw::run([] {}, [] { fw::cls(0); });
    const auto [top, bottom] = box_rows(backend.last_presented());
    EXPECT_EQ(bottom, 240 - 1 - fw::Overlay::Margin);
    EXPECT_GE(top, fw::Overlay::Margin);
}

}  // namespace framework_overlay_test
