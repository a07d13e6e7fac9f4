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

class OverlayTest : public FrameworkTest {
  protected:
    fw::HeadlessBackend& start(int frames) {
        auto backend = std::make_unique<fw::HeadlessBackend>(frames);
        fw::HeadlessBackend& ref = *backend;
        fw::set_backend(std::move(backend));
        fw::init(fw::Config{320, 240, "Fernwhistle", 30, 2});
        fw::set_palette({Grey, Black, White, 0x406080});
        return ref;
    }

    static long count(const std::vector<std::uint32_t>& picture, fw::Color color) {
        return std::count(picture.begin(), picture.end(), color);
    }
    static std::vector<std::uint32_t> scene() {
        const std::uint32_t* shown = fw::shown_scene();
        return std::vector<std::uint32_t>(shown, shown + 320 * 240);
    }
};

// A sign appears over an unchanged scene, lasts its time and goes; the scene, which is what a
// screenshot saves, never holds it, and with nothing posted the picture is the scene's own.
TEST_F(OverlayTest, ASignIsDrawnOverThePictureForItsTimeAndNeverIntoTheScene) {
    const int sign_frames = static_cast<int>(fw::NoticeBoard::SignSeconds * 30);
    fw::HeadlessBackend& backend = start(4 + sign_frames + 2);
    std::vector<int> presents;
    std::vector<long> white;
    std::vector<bool> scene_only;
    backend.before_frame = [&](int n) {
        if (n == 3) fw::NoticeBoard::post_sign("Picture saved");
    };
    backend.after_frame = [&](int) {
        presents.push_back(backend.present_count());
        white.push_back(count(backend.last_presented(), White));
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
    EXPECT_EQ(presents[sign_frames], 2) << "the sign stays without further presents";
    EXPECT_TRUE(scene_only.back()) << "after its time the sign is gone";
    EXPECT_EQ(presents.back(), 3);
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

TEST_F(OverlayTest, WrappingBreaksAtSpacesWithinTheWidth) {
    const fw::Font font = fw::Font::load(fw::Overlay::FontFile);
    const int letter = fw::Overlay::text_width("a", font);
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(fw::Overlay::wrap({c.line}, font, c.letters * letter), c.rows);
    }
}

}  // namespace framework_overlay_test
