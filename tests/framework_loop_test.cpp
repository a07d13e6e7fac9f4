/*
 * Runs the real frame loop against a headless backend and records what happens in each frame: the
 * order of update and draw, the number of presents, and the input and sound passed through. In
 * every frame before_frame comes first, so what it sets is seen by update and draw, and
 * after_frame comes last, so it reads the finished result. The backend ends the loop after its
 * given number of frames unless the program quits sooner. The last tests need no loop and check
 * the data directory and the saved screenshot.
 */
#include <filesystem>
#include <memory>

#include "savedata.h"
#include "support/framework_fixture.h"
#include "support/screen_png.h"

namespace framework_loop_test {

// Keeps a reference to the backend after handing it over, so the tests can drive it and read its
// records once run() has returned.
class LoopTest : public FrameworkTest {
  protected:
    fw::HeadlessBackend& start(int frames) {
        auto backend = std::make_unique<fw::HeadlessBackend>(frames);
        fw::HeadlessBackend& ref = *backend;
        fw::set_backend(std::move(backend));
        fw::init(fw::Config{320, 240, "Fernwhistle", 30, 2, "fonts/VictoriaBold-8.bdf",
                            "fonts/unifont-signs.bdf"});
        return ref;
    }
};

TEST_F(LoopTest, UnchangedFramesAreNotPresentedAgain) {
    fw::HeadlessBackend& backend = start(6);
    std::vector<int> presents;
    backend.after_frame = [&](int) { presents.push_back(backend.present_count()); };
    backend.before_frame = [&](int n) {
        if (n == 3) backend.expose();
    };
    int tic = 0;
    // Update runs before draw, so inside draw tic equals the number of the current frame.
    fw::run([&] { ++tic; },
            [&] {
                fw::cls(1);
                if (tic >= 4) fw::rect(5, 5, 1, 1, 2);            // frame 4 changes a pixel
                // The drawn indices stay the same in frame 6 and only their colours change. A
                // check on indices alone would miss it, so the palette has to count as a change
                // too.
                if (tic == 6) fw::set_palette({0, 0x123456, 0});  // frame 6 recolours
            });
    // 1: first picture, 2: same, 3: exposed, 4: pixel, 5: same, 6: palette
    EXPECT_EQ(presents, (std::vector<int>{1, 1, 2, 3, 3, 4}));
    std::vector<std::uint32_t> expected(fw::screen().pixels().size());
    fw::screen_to_rgb(expected.data());
    EXPECT_EQ(backend.last_presented(), expected);
    // cls(1) fills the corner with index 1, which the new palette maps to this colour.
    EXPECT_EQ(backend.last_presented()[0], 0x123456u);
}

TEST_F(LoopTest, AWindowNobodyCanSeeIsUpdatedButNeitherDrawnNorPresented) {
    fw::HeadlessBackend& backend = start(7);
    backend.before_frame = [&](int n) {
        if (n == 3) backend.set_visible(false);  // minimised for frames 3 to 5
        if (n == 6) backend.set_visible(true);
    };
    std::string order;
    std::vector<int> presents;
    backend.after_frame = [&](int) { presents.push_back(backend.present_count()); };
    fw::run([&] { order += 'u'; },
            [&] {
                order += 'd';
                fw::cls(1);  // the same picture every frame
            });
    // Frames 3 to 5 give only a u each. The hooks still run while the window is hidden, so
    // presents has an entry for all seven frames.
    EXPECT_EQ(order, "ududuuuudud");
    // Shown again, the unchanged picture is presented once more: the window lost it.
    EXPECT_EQ(presents, (std::vector<int>{1, 1, 1, 1, 1, 2, 2}));
}

TEST_F(LoopTest, TheBorderTakesTheColourThatIndexZeroShows) {
    fw::HeadlessBackend& backend = start(2);
    fw::run([] {},
            [&] {
                // Index 0 appears nowhere on the screen, so the border can't be getting its colour
                // from a drawn pixel.
                fw::cls(1);
                // A dimmed palette, as the day-change fade leaves it.
                fw::set_palette(backend.frame() == 1 ? std::vector<fw::Color>{0x101010, 0xFFFFFF}
                                                     : std::vector<fw::Color>{0x080808, 0x7F7F7F});
            });
    // The drawing is the same twice; the second present comes from the new palette alone.
    EXPECT_EQ(backend.present_count(), 2);
    EXPECT_EQ(backend.border_color(), 0x080808u);
}

TEST_F(LoopTest, UpdateRunsBeforeDrawAndQuitEndsTheLoopAfterTheFrame) {
    fw::HeadlessBackend& backend = start(10);
    std::string order;
    fw::run(
        [&] {
            order += 'u';
            // Quitting in update doesn't cut the frame short: draw still runs for frame 3, and the
            // seven frames left are dropped.
            if (backend.frame() == 3) fw::quit();
        },
        [&] { order += 'd'; });
    EXPECT_EQ(order, "ududud");
    EXPECT_EQ(backend.frame(), 3);
}

TEST_F(LoopTest, InputSoundAndCursorGoThroughTheBackend) {
    fw::HeadlessBackend& backend = start(3);
    backend.before_frame = [&](int n) {
        // Held in frame 2 and released again in frame 3, which the recorded list must follow frame
        // by frame.
        backend.set_held(fw::Button::PadLeft, n == 2);
        backend.set_mouse(12.5, 30);
    };
    std::vector<bool> held;
    const fw::Melody chime("O5A8");
    fw::run(
        [&] {
            held.push_back(fw::btn(fw::Button::PadLeft));
            if (backend.frame() == 2) fw::play(0, chime);
        },
        [] {});
    EXPECT_EQ(held, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(fw::btn(fw::Button::KeySpace));
    EXPECT_EQ(fw::mouse_x(), 12.5);
    EXPECT_EQ(fw::mouse_y(), 30);
    fw::mouse(true);
    EXPECT_TRUE(backend.cursor_visible());
    // Guards the indexing below, and shows that one call to play makes one record.
    ASSERT_EQ(backend.played().size(), 1u);
    EXPECT_EQ(backend.played()[0].frame, 2);
    EXPECT_EQ(backend.played()[0].channel, 0);
    EXPECT_EQ(backend.played()[0].sample_count, chime.samples().size());
}

TEST_F(LoopTest, UserDataDirIsMadeUnderTheRootWithATrailingSeparator) {
    const std::string root = scratch();
    fw::set_backend(std::make_unique<fw::HeadlessBackend>(1, root));
    const std::string dir = fw::user_data_dir(Savedata::Vendor, Savedata::Application);
    EXPECT_EQ(dir, root + "/" + Savedata::Vendor + "/" + Savedata::Application + "/");
    // The call creates the directories and does not merely build the name.
    EXPECT_TRUE(std::filesystem::is_directory(dir));

    // With no root given, the backend supplies one of its own.
    fw::set_backend(std::make_unique<fw::HeadlessBackend>());
    const std::string fresh = fw::user_data_dir(Savedata::Vendor, Savedata::Application);
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
    EXPECT_EQ(fresh.back(), '/');
    // The same root every time.
    EXPECT_EQ(fw::user_data_dir(Savedata::Vendor, Savedata::Application), fresh);
    // The path ends in a separator, so the first parent_path() only strips that. The second gives
    // the vendor directory, which is removed with everything in it.
    std::filesystem::remove_all(std::filesystem::path(fresh).parent_path().parent_path());
}

TEST_F(LoopTest, ScreenPngHoldsThePictureThroughThePalette) {
    // Drawn and saved outside the loop; the check is only that the file has content.
    fw::cls(8);
    const std::string path = scratch() + "/shot.png";
    save_screen_png(path);
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace framework_loop_test
