/*
 * Feeds a face close-up one frame at a time with the wanted kind and the furniture pressed, and
 * checks its return value, its log lines and the face visible at given tics. An update returns
 * true when it restarts the close-up, on a change of kind or on a press. A press, like the start
 * of the game, puts an astonished face in front for a while before the wanted kind shows, and
 * later nothing is drawn. The last two tests cover the drawing itself and the game's rule for
 * choosing a kind.
 */
#include "cat_face.h"

#include <gtest/gtest.h>

#include <memory>

#include "game.h"
#include "support/headless_game.h"
#include "support/log_capture.h"
#include "support/printers.h"

namespace cat_face_test {

// Each test starts with a new face at tic zero, so the limits in the tests are absolute tics.
class CatFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_test::install_headless();
        face = std::make_unique<CatFace>();
    }
    // Runs frames until `tic`, with an unchanging kind and no press.
    void run_until(long long tic, std::optional<FaceKind> kind) {
        while (face->tic < tic) face->update(kind, FurnitureKind::Empty);
    }
    std::unique_ptr<CatFace> face;
};

// The astonishment counts from tic 0 and ends at 30, while the close-up counts from the first
// update at tic 1 and lasts 150 frames, so tic 150 is its last.
TEST_F(CatFaceTest, NewGameLogsTheFirstKindAndShowsAstonishedThenIdle) {
    LogCapture logged;
    EXPECT_TRUE(face->update(FaceKind::Idle, FurnitureKind::Empty));
    EXPECT_EQ(logged.take(), "FaceKind.Idle\nFaceKind changed to Idle\n");
    EXPECT_EQ(face->visible_face(), FaceKind::Astonished);
    run_until(29, FaceKind::Idle);
    EXPECT_EQ(face->visible_face(), FaceKind::Astonished);
    run_until(30, FaceKind::Idle);
    EXPECT_EQ(face->visible_face(), FaceKind::Idle);
    run_until(150, FaceKind::Idle);
    EXPECT_EQ(face->visible_face(), FaceKind::Idle);
    run_until(151, FaceKind::Idle);
    EXPECT_FALSE(face->visible_face().has_value());
}

// No kind is what a new face already has, so the first update is no change: nothing is logged or
// restarted, and after the astonishment there is no face to follow.
TEST_F(CatFaceTest, RestoredSleeperIsSilentAndShowsOnlyTheStartUpAstonishment) {
    LogCapture logged;
    EXPECT_FALSE(face->update(std::nullopt, FurnitureKind::Empty));
    EXPECT_EQ(logged.take(), "");
    run_until(29, std::nullopt);
    EXPECT_EQ(face->visible_face(), FaceKind::Astonished);
    run_until(30, std::nullopt);
    EXPECT_FALSE(face->visible_face().has_value());
}

// Changing to no kind counts as a change and is logged, yet gives nothing to draw. Waking shows
// the idle face at once, because the astonished face needs a press.
TEST_F(CatFaceTest, FallingAsleepLogsNoneAndRestartsWithNothingToDraw) {
    run_until(200, FaceKind::Idle);
    LogCapture logged;
    EXPECT_TRUE(face->update(std::nullopt, FurnitureKind::Empty));
    EXPECT_EQ(logged.take(), "None\nFaceKind changed to None\n");
    EXPECT_FALSE(face->visible_face().has_value());
    EXPECT_TRUE(face->update(FaceKind::Idle, FurnitureKind::Empty));  // waking up
    EXPECT_EQ(face->visible_face(), FaceKind::Idle);
}

TEST_F(CatFaceTest, PressRestartsTheCloseUpOnceEvenWithAChangeOfKind) {
    run_until(300, FaceKind::Idle);
    LogCapture logged;
    EXPECT_TRUE(face->update(FaceKind::Idle, FurnitureKind::Desk));
    EXPECT_EQ(logged.take(), "");  // same kind: nothing to log
    run_until(400, FaceKind::Idle);
    // Press and change of kind arrive together at tic 401 and must cause one restart, so the next
    // update returns false. Counting from 401, the astonished face ends before 431 and the
    // close-up before 551.
    EXPECT_TRUE(face->update(FaceKind::Smile, FurnitureKind::Caldron));  // tic 401
    EXPECT_FALSE(face->update(FaceKind::Smile, FurnitureKind::Empty));
    run_until(430, FaceKind::Smile);
    EXPECT_EQ(face->visible_face(), FaceKind::Astonished);
    run_until(431, FaceKind::Smile);
    EXPECT_EQ(face->visible_face(), FaceKind::Smile);
    run_until(550, FaceKind::Smile);
    EXPECT_EQ(face->visible_face(), FaceKind::Smile);
    run_until(551, FaceKind::Smile);
    EXPECT_FALSE(face->visible_face().has_value());
}

TEST_F(CatFaceTest, ShowDrawsTheCellOfTheVisibleKind) {
    // Tic 40 is past the astonishment and still inside the close-up, so the wanted kind is the one
    // drawn.
    run_until(40, FaceKind::Cry);
    fw::cls(0);
    face->show();
    const fw::Image& screen = fw::screen();
    // Compare the close-up with the Cry cell of the sheet, pixel by pixel where not keyed out.
    int compared = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 144; ++x) {
            // Cells are 144 pixels wide and Cry is the one at index 4, so its columns start at
            // 576. The close-up's top left corner on screen is (168, 44).
            const fw::Index src = face->image.get(144 * 4 + x, y);
            if (src == 0) continue;
            ASSERT_EQ(screen.get(168 + x, 44 + y), src) << x << "," << y;
            ++compared;
        }
    }
    // Without this, an empty cell would pass, since index 0 pixels are skipped and nothing would
    // have been compared.
    EXPECT_GT(compared, 1000);
}

TEST(FaceRuleTest, CareComesBeforeActivityAndLimitsAreInclusive) {
    struct Case {
        double health, stamina;
        StateKind kind;
        std::optional<FaceKind> face;
    };
    // Health is tested first, then stamina, then the activity: health 0.2 with stamina 0.1 gives
    // Cry. The values 0.3 and 0.2 still count as low, while 0.3001 and 0.2001 do not. Low gauges
    // give even a sleeper a face, where a healthy one has none.
    const Case cases[] = {
        {0.3, 0.8, StateKind::Idle, FaceKind::Cry},
        {0.3001, 0.2, StateKind::Synthesizing, FaceKind::Sleepy},
        {0.2, 0.1, StateKind::Sleeping, FaceKind::Cry},
        {1.0, 0.15, StateKind::Sleeping, FaceKind::Sleepy},
        {1.0, 0.2001, StateKind::Synthesizing, FaceKind::Smile},
        {1.0, 0.8, StateKind::Reading, FaceKind::Reading},
        {1.0, 0.8, StateKind::Cleaning, FaceKind::Sober},
        {1.0, 0.8, StateKind::Sleeping, std::nullopt},
        {1.0, 0.8, StateKind::Idle, FaceKind::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.health << " " << c.stamina << " " << printable(c.kind));
        Params params;
        params.hlt = c.health;
        params.stm = c.stamina;
        EXPECT_EQ(App::_cat_face_kind(PublicParams(params), c.kind), c.face);
    }
}

}  // namespace cat_face_test
