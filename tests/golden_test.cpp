// Whole frames of scripted scenarios compared pixel for pixel with committed pictures.
// PURRHOLM_UPDATE_GOLDENS=1 rewrites the pictures instead (scripts/update_goldens.sh).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/framework/png_reader.h"
#include "platform/headless/headless_backend.h"
#include "support/game_harness.h"
#include "support/log_capture.h"
#include "support/printers.h"
#include "support/screen_png.h"

namespace golden_test {

using nlohmann::ordered_json;

// A relative path, so the tests must run from the folder that contains tests/.
const std::string GoldenDir = "tests/golden/";

// Only the exact value 1 switches to rewriting; unset, empty or any other text compares. The null
// check must come before the string is built.
bool updating() {
    const char* flag = std::getenv("PURRHOLM_UPDATE_GOLDENS");
    return flag && std::string(flag) == "1";
}

// Compares the screen, through the palette, with the committed picture.
void expect_golden(const std::string& name) {
    const std::string path = GoldenDir + name + ".png";
    // Rewriting returns before any comparison, so such a run says nothing about whether the frames
    // were right.
    if (updating()) {
        save_screen_png(path);
        return;
    }
    std::vector<std::uint32_t> rgb(320 * 240);
    fw::screen_to_rgb(rgb.data());
    const fw::RgbaPicture golden = fw::read_png_rgba(path);
    // The size is checked first because the loop below indexes the golden pixels by the 76800
    // entries of the screen buffer. A failed ASSERT leaves this function only, not the calling
    // test.
    ASSERT_EQ(golden.width, 320);
    ASSERT_EQ(golden.height, 240);
    int differing = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i)
        differing += fw::rgba_to_rgb(golden.pixels[i]) != rgb[i];
    if (differing > 0) {
        // The frame that was drawn goes to the temporary folder, so the committed picture stays
        // untouched and the two can be compared by eye.
        const std::string actual = ::testing::TempDir() + name + ".actual.png";
        save_screen_png(actual);
        ADD_FAILURE() << name << ": " << differing << " pixels differ; this run drew " << actual
                      << ". After a deliberate change to the scene or the art, "
                      << "scripts/update_goldens.sh redraws the golden frames: look at each "
                      << "before committing it.";
    }
}

class GoldenTest : public ::testing::Test {
  protected:
    // Runs to each listed tic and compares the frame drawn there.
    void capture(const std::map<long long, std::string>& shots,
                 const std::function<void(long long tic)>& script = {}) {
        // The map yields tics in ascending order, so one running game serves all shots. A tic
        // already passed runs no frame and compares the screen as it stands.
        for (const auto& [tic, name] : shots) {
            while (game.app->world.tic < tic) {
                // The script gets the number of the frame about to run and acts before it, so
                // input set for tic 240 is seen in frame 240.
                if (script) script(game.app->world.tic + 1);
                game.frame();
            }
            expect_golden(name);
        }
    }

    // Declared before game, so it is built first and destroyed last, and spans the whole life of
    // the harness.
    LogCapture quiet;
    game_test::GameHarness game;
};

// Whoever meets a frame that changed on purpose learns from the failure how to redraw them.
TEST_F(GoldenTest, AMismatchNamesTheScriptThatRedrawsTheFrames) {
    if (updating()) GTEST_SKIP() << "would store the wrong frame as new_game_226";
    game.start();
    game.frame();  // the title card, not the room at rest
    // The macro catches the expected failure and passes only if there is exactly one, non-fatal,
    // containing the script's name.
    EXPECT_NONFATAL_FAILURE(expect_golden("new_game_226"), "scripts/update_goldens.sh");
}

TEST_F(GoldenTest, NewGame) {
    game.start();
    capture({{1, "new_game_001"}, {30, "new_game_030"}, {226, "new_game_226"}});
}

TEST_F(GoldenTest, PressOnTheCaldronAndTheWalkThere) {
    game.start();
    capture(
        {{241, "caldron_press_241"}, {320, "caldron_walk_320"}, {400, "caldron_synthesizing_400"}},
        [this](long long tic) {
            // The button is down for frame 240 and up again from 241. The point (150, 200) lies in
            // the Caldron's rectangle, x 105 to 224 and y 163 to 238.
            if (tic == 240) game.mouse_down(150, 200);
            if (tic == 241) game.mouse_up();
        });
}

TEST_F(GoldenTest, WalkingRightIsMirrored) {
    game.write_restorable_save({{"stt", value_of(StateKind::Sleeping)}, {"stm", 0.5}}, 600);
    App& app = game.start();
    capture({{300, "desk_walk_300"}}, [this](long long tic) {
        if (tic == 240) game.mouse_down(300, 200);
        if (tic == 241) game.mouse_up();
    });
    // Checks the flag as well, so that a redrawn picture cannot quietly drop the mirrored case.
    EXPECT_TRUE(app.cat_body.is_mirrored());
}

TEST_F(GoldenTest, SleepingPose) {
    game.write_restorable_save({{"stt", value_of(StateKind::Sleeping)}, {"stm", 0.5}}, 600);
    game.start();
    capture({{300, "sleeping_300"}});
}

TEST_F(GoldenTest, ReadingOnTheSofaArm) {
    game.write_restorable_save({{"stt", value_of(StateKind::Reading)}, {"stm", 0.5}}, 600);
    game.start();
    capture({{300, "reading_300"}});
}

TEST_F(GoldenTest, SweepingAtTheBroom) {
    ordered_json params = {{"stt", value_of(StateKind::Cleaning)},
                           {"itm", {{1, 0.5}, {1, 0.4}, {1, 0.3}}}};
    game.write_restorable_save(params, 600);
    game.start();
    // Two shots 30 frames apart from one run cover more than a single moment of the sweeping.
    capture({{300, "sweeping_300"}, {330, "sweeping_330"}});
}

TEST_F(GoldenTest, DayChangeFadeAndBanner) {
    // Started so long ago that the first game day ends about 260 frames into this run.
    game.write_restorable_save({{"stt", 0}}, 4500 - 260.0 / 30);
    App& app = game.start();
    while (app.world.day_change_tic < 0 && app.world.tic < 400) game.frame();
    // The loop above gives up at tic 400. The value is then still negative and the assertion below
    // stops the test before it asks for meaningless frames.
    const long long s = app.world.day_change_tic;
    ASSERT_GT(s, 226);
    // Shots are placed relative to the measured start, so a day change that falls a few frames
    // earlier or later still captures the same moments.
    capture({{s + 22, "day_change_darkest"}, {s + 60, "day_change_banner"}});
}

TEST_F(GoldenTest, ItemsInFrontOfAndBehindTheCat) {
    ordered_json items = ordered_json::array();
    for (double q : {0.11, 0.52, 0.93, 0.34, 0.75, 0.2, 0.66}) items.push_back({1, q});
    game.write_restorable_save({{"stt", 0}, {"itm", items}}, 600);
    App& app = game.start();
    capture({{300, "items_300"}});
    int behind = 0, ahead = 0;
    // An item whose foot is lower on the screen than the cat's counts as ahead; an equal foot
    // counts as behind.
    for (const ItemPile::Placed& p : app.item_pile.placed)
        (p.foot > app.item_pile.cat_y ? ahead : behind)++;
    // Both groups must occur, or the picture would no longer cover both drawing orders.
    EXPECT_GT(behind, 0);
    EXPECT_GT(ahead, 0);
}

}  // namespace golden_test
