/*
 * Checks how button events that arrive between frames become a steady held state for a whole
 * frame. Events go in through set_down, and begin_frame turns them into what held reports until
 * the next begin_frame. A press counts for one frame even if the release came before that frame
 * began, so quick clicks are not lost.
 */
#include "platform/support/input_latch.h"

#include <gtest/gtest.h>

#include <vector>

namespace input_latch_test {

using fw::Button;
using fw::InputLatch;

// What one frame sees after a run of press (true) and release (false) events, given how the
// button stood before them.
struct LatchCase {
    // Also becomes the last part of the test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    bool down_before;
    std::vector<bool> events;
    bool held_this_frame;
    bool held_next_frame;
};

// GoogleTest finds this through the namespace of LatchCase and uses it in messages, such as
// "ClickBetweenFrames: up before, events press release".
void PrintTo(const LatchCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.down_before ? "down" : "up") << " before, events";
    for (bool down : c.events) *os << (down ? " press" : " release");
}

class InputLatchCases : public testing::TestWithParam<LatchCase> {};

TEST_P(InputLatchCases, FrameSeesWhatHappenedSinceTheLastFrame) {
    const LatchCase& c = GetParam();
    InputLatch latch;
    latch.set_down(Button::MouseLeft, c.down_before);
    // Settles the starting state in a frame of its own, so that a button down beforehand is not
    // taken for a new press.
    latch.begin_frame();
    for (bool down : c.events) latch.set_down(Button::MouseLeft, down);

    latch.begin_frame();
    EXPECT_EQ(latch.held(Button::MouseLeft), c.held_this_frame);
    // No events came in between, so this frame shows where the button ended up: after press and
    // release it is held in the first frame and up in the second.
    latch.begin_frame();
    EXPECT_EQ(latch.held(Button::MouseLeft), c.held_next_frame);
}

INSTANTIATE_TEST_SUITE_P(
    Events, InputLatchCases,
    testing::Values(LatchCase{"NoEvents", false, {}, false, false},
                    LatchCase{"PressHeld", false, {true}, true, true},
                    LatchCase{"ClickBetweenFrames", false, {true, false}, true, false},
                    LatchCase{
                        "TwoClicksBetweenFrames", false, {true, false, true, false}, true, false},
                    LatchCase{"ReleaseOfAHeldButton", true, {false}, false, false},
                    LatchCase{"KeyRepeatWhileHeld", true, {true, true}, true, true},
                    LatchCase{"ReleaseAndPressAgain", true, {false, true}, true, true}),
    [](const testing::TestParamInfo<LatchCase>& param_info) { return param_info.param.name; });

TEST(InputLatch, HeldStateChangesOnlyAtTheStartOfAFrame) {
    InputLatch latch;
    latch.begin_frame();
    latch.set_down(Button::KeySpace, true);
    EXPECT_FALSE(latch.held(Button::KeySpace));
    latch.begin_frame();
    latch.set_down(Button::KeySpace, false);
    EXPECT_TRUE(latch.held(Button::KeySpace));
}

TEST(InputLatch, LosingTheFocusReleasesHeldButtonsButKeepsAPressNotYetSeen) {
    InputLatch latch;
    latch.set_down(Button::KeyLeft, true);
    latch.begin_frame();
    latch.set_down(Button::KeyRight, true);
    // KeyLeft was already seen in a frame and is dropped at once. KeyRight was pressed after that
    // frame began, so it still gets its one frame.
    latch.release_all();

    latch.begin_frame();
    EXPECT_FALSE(latch.held(Button::KeyLeft));
    EXPECT_TRUE(latch.held(Button::KeyRight));
    latch.begin_frame();
    EXPECT_FALSE(latch.held(Button::KeyRight));
}

TEST(InputLatch, PolledInputsCountOnlyForTheirFrame) {
    InputLatch latch;
    InputLatch::States pad{};
    pad[static_cast<int>(Button::PadA)] = true;
    latch.begin_frame(pad);
    EXPECT_TRUE(latch.held(Button::PadA));
    EXPECT_FALSE(latch.held(Button::PadB));
    // Polled states are not remembered: a pad button still down must be passed in again for every
    // frame.
    latch.begin_frame();
    EXPECT_FALSE(latch.held(Button::PadA));
}

TEST(InputLatch, ButtonsOutsideTheListAreNeverHeld) {
    InputLatch latch;
    // Count is the bound of the button list, not a button, so as an index it would lie one past
    // the end.
    latch.set_down(Button::Count, true);
    latch.begin_frame();
    EXPECT_FALSE(latch.held(Button::Count));
}

}  // namespace input_latch_test
