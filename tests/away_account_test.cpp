// The account of an absence: shown once the title card has gone, after an absence of at least
// one game hour, with figures that match what the catch-up did.
#include "away_account.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game.h"
#include "platform/services/notice_board.h"
#include "support/game_harness.h"
#include "support/log_capture.h"
#include "text_format.h"

namespace away_account_test {

using nlohmann::ordered_json;

// One row of the table below: the saved values, how many seconds the game was left alone, and the
// words expected after "Away ". The name also becomes the last part of the test's own name, so it
// holds letters only.
struct Absence {
    const char* name;
    double seconds;
    ordered_json params;
    const char* away;  // empty: no account
};

// Builds the saved form of an item list. Each brace list is appended as one nested pair, so
// items(2) gives [[1, 0.5], [1, 0.5]], and items(0) is an empty array rather than null.
ordered_json items(int count) {
    ordered_json out = ordered_json::array();
    for (int i = 0; i < count; ++i) out.push_back({1, 0.5});
    return out;
}

class AwayAccountCases : public ::testing::TestWithParam<Absence> {};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The first frame replays the absence; what it did is counted here on its own, from the log and
// the records before and after, and the account must say the same.
TEST_P(AwayAccountCases, FiguresMatchWhatTheCatchUpDid) {
    const Absence& absence = GetParam();
    game_test::GameHarness game;
    // The second figure is the game's whole age and the third how long ago it was saved, so the
    // 300 s row is a game 400 s old that was saved at 100 s.
    game.write_restorable_save(absence.params, absence.seconds + 100, absence.seconds);
    App& app = game.start();
    // A copy, because the first frame changes these values in place; `after` below is a reference
    // and follows the game as it runs on.
    const Params before = app.state.curr_params;
    // Capture has to begin before the frame, or the items made by the catch-up would not be
    // counted.
    LogCapture logged;
    game.frame();
    const Params& after = app.state.curr_params;
    const int made = logged.count_starting("Creating item of quality ");
    // Sales are derived from the stock: what was there, plus what was made, minus what is left.
    // With 4 saved items, 3 made and 2 left, 4 + 3 - 2 = 5 were sold.
    const int sold =
        static_cast<int>(before.itm.size()) + made - static_cast<int>(after.itm.size());
    // The save was made 100 s into the game, on day 0; the clock shows today's day.
    const int days = static_cast<int>(app.world.elapsed_day());

    EXPECT_TRUE(fw::NoticeBoard::lines().empty()) << "not under the title card";
    game.run_until_tic(226);
    const std::vector<std::string> lines = fw::NoticeBoard::lines();
    if (std::string(absence.away).empty()) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    // Ends the case here if the account is too short, since lines[1] is read next.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string("Away ") + absence.away);
    const std::string& did = lines[1];
    // A figure must appear when it is above zero and be absent when it is zero. Leaving off the
    // plural ending lets one pattern match both "1 day" and "3 days".
    EXPECT_EQ(contains(did, std::to_string(days) + " day"), days > 0) << did;
    EXPECT_EQ(contains(did, std::to_string(made) + " item"), made > 0) << did;
    if (sold > 0) {
        // The noun is left out when a count of items made comes before it: "2 sold for $" instead
        // of "2 items sold for $".
        EXPECT_TRUE(contains(did, std::to_string(sold) +
                                      (made > 0 ? " sold for $" : " items sold for $") +
                                      text_format::fixed(after.mny - before.mny, 2)))
            << did;
    }
    EXPECT_EQ(contains(did, "kill +"), after.skl > before.skl) << did;
    // One gauge at or under its limit is enough for a third line. With none, the account stops at
    // two and lines.back() below is the same line as `did`.
    const bool low = after.stm <= State::StaminaLow || after.hlt <= State::HealthLow ||
                     after.cct <= AwayAccount::LowConcentration;
    EXPECT_EQ(lines.size(), low ? 3u : 2u);
    EXPECT_EQ(contains(lines.back(), " ill."), after.hlt <= State::HealthLow) << lines.back();
}

// The 299 s and 300 s rows sit on either side of the shortest absence that gets an account. The
// last row starts with four items in stock and lasts 273659 s, whose odd 59 s do not show in the
// words.
INSTANTIATE_TEST_SUITE_P(Table, AwayAccountCases,
                         ::testing::Values(Absence{"None", 2, {{"stt", 0}}, ""},
                                           Absence{"JustUnderAGameHour", 299, {{"stt", 0}}, ""},
                                           Absence{"AGameHour", 300, {{"stt", 0}}, "5 minutes"},
                                           Absence{"AnHour", 3600, {{"stt", 0}}, "1 hour"},
                                           Absence{"DaysSellingThenMaking",
                                                   3 * 86400 + 4 * 3600 + 59,
                                                   {{"stt", value_of(StateKind::Cleaning)},
                                                    {"itm", items(4)}},
                                                   "3 days 4 hours"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AwayAccountTest, GoesAfterTenSecondsOrAtTheFirstPressWhichStillWorks) {
    for (const bool press : {false, true}) {
        game_test::GameHarness game;
        game.write_restorable_save({{"stt", 0}}, 4000, 3600);
        App& app = game.start();
        game.run_until_tic(226);
        ASSERT_FALSE(fw::NoticeBoard::lines().empty());
        // A single frame must both clear the account and start the activity that was pressed, so
        // the press is not used up by closing the board.
        if (press) {
            game.mouse_down(150, 200);  // the caldron
            game.frame();
            EXPECT_TRUE(fw::NoticeBoard::lines().empty());
            EXPECT_EQ(app.state.curr_kind(), StateKind::Synthesizing);
            continue;
        }
        // The board's clock is advanced by hand beside each game frame, so the time-out is reached
        // without real waiting.
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                game.frame();
                fw::NoticeBoard::advance(game_test::GameHarness::FrameSeconds);
            }
        };
        // The account must still be up after 290 frames and gone after 310, which brackets the
        // time-out without depending on the exact frame.
        frames(290);
        EXPECT_FALSE(fw::NoticeBoard::lines().empty());
        frames(20);
        EXPECT_TRUE(fw::NoticeBoard::lines().empty());
    }
}

// Smaller units are cut off, not rounded: 3 days 4 hours 5 minutes loses its minutes, and 59 s
// past 2 days adds nothing. A year counts 365 days, so 400 days leave 35. Negative and NaN
// durations must fall back to the shortest wording.
TEST(AwayAccountTest, DurationInTheTwoLargestUnits) {
    const struct {
        double seconds;
        const char* words;
    } cases[] = {{30, "less than a minute"},
                 {300, "5 minutes"},
                 {3600, "1 hour"},
                 {3660, "1 hour 1 minute"},
                 {2 * 86400 + 59, "2 days"},
                 {3 * 86400 + 4 * 3600 + 5 * 60, "3 days 4 hours"},
                 {400 * 86400.0, "1 year 35 days"},
                 {-5, "less than a minute"},
                 {NAN, "less than a minute"}};
    for (const auto& c : cases)
        EXPECT_EQ(AwayAccount::duration_words(c.seconds), c.words) << c.seconds;
}

// Stamina has two grades, "very tired" at 0.05 and "tired" at 0.2, and gauges that are not low go
// unnamed. The tally also checks the singular "1 item" and that 4.5 is written as $4.50.
TEST(AwayAccountTest, SaysWhichGaugesAreLow) {
    Params params;
    params.stm = 0.05;
    params.hlt = 0.3;
    params.cct = 0.9;
    State::Tally tally;
    tally.items_sold = 1;
    tally.money_earned = 4.5;
    EXPECT_EQ(AwayAccount::lines(3600, 0, tally, PublicParams(params)),
              (std::vector<std::string>{"Away 1 hour", "1 item sold for $4.50.",
                                        "The cat is very tired and ill."}));
    params.stm = 0.2;
    params.hlt = 1.0;
    params.cct = 0.1;
    EXPECT_EQ(AwayAccount::lines(3600, 1, State::Tally{}, PublicParams(params)),
              (std::vector<std::string>{"Away 1 hour", "1 day passed.",
                                        "The cat is tired and distracted."}));
    // Health is still 1.0 from the step above, so no gauge is low and the third line is gone.
    params.stm = params.cct = 0.5;
    EXPECT_EQ(AwayAccount::lines(300, 0, State::Tally{}, PublicParams(params)),
              (std::vector<std::string>{"Away 5 minutes", "Nothing made or sold."}));
}

}  // namespace away_account_test
