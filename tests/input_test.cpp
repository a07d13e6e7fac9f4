/*
 * Checks how mouse, keyboard and pad input become a cursor on a furniture piece and single presses
 * of it. The fixture sets buttons on a headless backend, and each Input::update call then reads
 * them as one frame and returns the pressed kind, or Empty. Presses fire on a change and need a
 * release seen in a frame before the next one. Directions repeat by frame count, so several tests
 * count their frames exactly.
 */
#include "input.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/headless_game.h"
#include "support/printers.h"

namespace input_test {

using fw::Button;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend must be in place before Input is built, because the Input constructor
        // already uses it to show the mouse cursor.
        backend = &game_test::install_headless();
        in.emplace();
    }

    void hold(Button b, bool held = true) { backend->set_held(b, held); }
    // Lets go of every button but leaves the mouse position and the cursor alone. Input notices at
    // its next update.
    void release_all() {
        for (int b = 0; b < static_cast<int>(Button::Count); ++b) {
            backend->set_held(static_cast<Button>(b), false);
        }
    }
    // Moves and presses in one go. Called again without a release, it acts as a drag.
    void mouse_at(double x, double y) {
        backend->set_mouse(x, y);
        hold(Button::MouseLeft);
    }
    // Runs n frames and returns every press they reported.
    std::vector<FurnitureKind> frames(int n) {
        std::vector<FurnitureKind> presses;
        for (int i = 0; i < n; ++i) {
            const FurnitureKind p = in->update();
            // Empty means no press and is left out, so a single entry after 20 frames proves that
            // the press fired once.
            if (p != FurnitureKind::Empty) presses.push_back(p);
        }
        return presses;
    }
    // Puts the cursor on a piece with a mouse click, then lets go of everything.
    void click(double x, double y) {
        mouse_at(x, y);
        frames(1);
        release_all();
        // A frame with nothing held lets Input see the release, so the next button counts as new.
        // The whole click takes two frames, which matters where tics are counted.
        frames(1);
    }

    fw::HeadlessBackend* backend = nullptr;
    std::optional<Input> in;  // built once the backend is in place
};

TEST_F(InputTest, ConstructorShowsTheMouseCursor) {
    EXPECT_TRUE(backend->cursor_visible());
}

TEST_F(InputTest, MouseHitsFollowAscendingKindOrder) {
    // The Broom covers x 184 to 272 and y 30 to 150, the Desk x 251 to 318 and y 134 to 238. At
    // (260, 140) both match and the Broom, lower in kind order, wins; one pixel past either Broom
    // edge gives the Desk.
    struct Case {
        double x, y;
        FurnitureKind expected;
    };
    const Case cases[] = {
        {260, 140, FurnitureKind::Broom},  // Broom and Desk overlap here
        {260, 151, FurnitureKind::Desk},     {273, 140, FurnitureKind::Desk},
        {79, 100, FurnitureKind::Empty},     {80, 100, FurnitureKind::Empty},
        {0, 91, FurnitureKind::Sofa},        {150, 200, FurnitureKind::Caldron},
        {100, 50, FurnitureKind::Bookshelf}, {-5, 100, FurnitureKind::Empty},
        {330, 200, FurnitureKind::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Without a released frame between cases, the next point would count as a drag and might
        // report no press.
        release_all();
        frames(1);
        mouse_at(c.x, c.y);
        EXPECT_EQ(in->update(), c.expected);
    }
}

TEST_F(InputTest, MousePressMovesTheCursorAndFiresOnceWhileHeld) {
    mouse_at(150, 200);
    EXPECT_EQ(frames(20), std::vector<FurnitureKind>{FurnitureKind::Caldron});
    EXPECT_EQ(in->cursor, FurnitureKind::Caldron);
}

TEST_F(InputTest, DraggingAcrossPiecesMovesTheCursorWithoutANewPress) {
    mouse_at(200, 100);  // Broom
    EXPECT_EQ(frames(1), std::vector<FurnitureKind>{FurnitureKind::Broom});
    mouse_at(260, 140);  // shared area, still Broom
    mouse_at(300, 200);  // Desk only
    EXPECT_TRUE(frames(1).empty());
    EXPECT_EQ(in->cursor, FurnitureKind::Desk);
    mouse_at(79, 100);  // no piece
    frames(1);
    // The button was never released, yet coming from no piece onto one counts as a press, unlike
    // moving straight from piece to piece.
    mouse_at(40, 150);  // Sofa, entered from nowhere
    EXPECT_EQ(frames(1), std::vector<FurnitureKind>{FurnitureKind::Sofa});
}

TEST_F(InputTest, ActionPressesTheCursorOnceUntilReleased) {
    click(300, 200);  // cursor on Desk
    hold(Button::KeySpace);
    EXPECT_EQ(frames(15), std::vector<FurnitureKind>{FurnitureKind::Desk});
    hold(Button::KeySpace, false);
    // The release has to be seen in a frame before another action button can press again.
    frames(1);
    hold(Button::PadB);
    EXPECT_EQ(frames(3), std::vector<FurnitureKind>{FurnitureKind::Desk});
}

TEST_F(InputTest, EveryActionInputPresses) {
    for (Button b : {Button::PadA, Button::PadB, Button::KeySpace, Button::KeyA, Button::KeyB}) {
        click(300, 200);
        hold(b);
        EXPECT_EQ(frames(1), std::vector<FurnitureKind>{FurnitureKind::Desk});
        release_all();
    }
}

TEST_F(InputTest, ActionWithoutCursorPressesOnlyWhatTheMouseHits) {
    hold(Button::KeySpace);
    EXPECT_TRUE(frames(3).empty());
    // Space is still held here and has no cursor to act on, so it does not block the mouse press.
    mouse_at(150, 200);
    EXPECT_EQ(frames(1), std::vector<FurnitureKind>{FurnitureKind::Caldron});
    EXPECT_EQ(in->cursor, FurnitureKind::Caldron);
}

TEST_F(InputTest, ActionWinsOverTheMouseAndKeepsTheCursor) {
    click(300, 200);  // Desk
    hold(Button::KeyA);
    mouse_at(40, 150);  // Sofa
    // Both inputs start in the same frame. The action presses the Desk under the cursor, and the
    // mouse over the Sofa neither presses nor moves it.
    EXPECT_EQ(frames(1), std::vector<FurnitureKind>{FurnitureKind::Desk});
    EXPECT_EQ(in->cursor, FurnitureKind::Desk);
}

TEST_F(InputTest, CursorStepsCycleAndStartFromCaldron) {
    struct Case {
        Button key;
        std::vector<FurnitureKind> path;  // cursor after each step, from Empty
    };
    const Case cases[] = {
        {Button::KeyRight,
         {FurnitureKind::Broom, FurnitureKind::Desk, FurnitureKind::Sofa,
          FurnitureKind::Bookshelf}},
        {Button::PadLeft,
         {FurnitureKind::Bookshelf, FurnitureKind::Sofa, FurnitureKind::Desk,
          FurnitureKind::Broom}},
    };
    for (const Case& c : cases) {
        // A new Input starts with an Empty cursor and its own frame count, so the 40 held frames
        // give four steps. Right from Empty goes to the Broom, as if from the Caldron, and wraps
        // from Desk to Sofa.
        Input fresh;
        hold(c.key);
        std::vector<FurnitureKind> path;
        for (int tic = 1; tic <= 40; ++tic) {
            const FurnitureKind before = fresh.cursor;
            fresh.update();
            if (fresh.cursor != before) path.push_back(fresh.cursor);
        }
        EXPECT_EQ(path, c.path);
        release_all();
    }
}

TEST_F(InputTest, HeldDirectionRepeatsEveryTenFramesFromFrameTen) {
    hold(Button::KeyRight);
    std::vector<long long> moves;
    for (int i = 0; i < 45; ++i) {
        const FurnitureKind before = in->cursor;
        in->update();
        // tic is read after update, so it names the frame that made the step. The first comes at
        // 10 although the key is down from frame 1.
        if (in->cursor != before) moves.push_back(in->tic);
    }
    EXPECT_EQ(moves, (std::vector<long long>{10, 20, 30, 40}));
}

TEST_F(InputTest, TapWithinTenFramesOfAStepIsDropped) {
    // Brings tic to 9, so that the key steps in the very next frame.
    frames(9);
    hold(Button::KeyRight);
    frames(1);  // tic 10: step to Broom
    release_all();
    frames(2);
    hold(Button::KeyRight);
    // Just three frames after the step at tic 10, so it is ignored; otherwise the cursor would be
    // on the Desk.
    frames(1);  // tic 13: dropped
    release_all();
    EXPECT_EQ(in->cursor, FurnitureKind::Broom);
}

TEST_F(InputTest, LeftAndRightTogetherDoNotMove) {
    hold(Button::KeyLeft);
    hold(Button::PadRight);
    // Thirty frames would be enough for three steps if one direction won.
    frames(30);
    EXPECT_EQ(in->cursor, FurnitureKind::Empty);
}

TEST_F(InputTest, ActionDuringAStepPressesThePieceBeforeTheStep) {
    // Makes a step due at tic 10, the same frame as the action.
    frames(9);
    hold(Button::KeySpace);
    hold(Button::KeyRight);
    EXPECT_TRUE(frames(1).empty());  // the cursor was still Empty
    release_all();
    click(150, 200);  // Caldron
    // Tic is now 22, more than ten frames after the last step, so the direction below moves the
    // cursor at once. The press still goes to the Caldron, where the cursor stood before.
    frames(10);
    hold(Button::KeySpace);
    hold(Button::KeyLeft);
    EXPECT_EQ(frames(1), std::vector<FurnitureKind>{FurnitureKind::Caldron});
    EXPECT_EQ(in->cursor, FurnitureKind::Bookshelf);
    // Still held: reaching a new piece is no new press.
    EXPECT_TRUE(frames(25).empty());
}

}  // namespace input_test
