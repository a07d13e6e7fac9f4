// The application shell driven as a whole: start or restore, saves, chime and title card.
#include <gtest/gtest.h>

#include <filesystem>

#include "game.h"
#include "platform/services/notice_board.h"
#include "support/game_harness.h"
#include "support/log_capture.h"
#include "support/memory_store.h"
#include "support/printers.h"
#include "support/temp_dir.h"

namespace app_test {

using nlohmann::ordered_json;

// The tests press at this point. From Idle the press is expected to give StateKind::Synthesizing,
// which the save shows as stt 1.
constexpr double CaldronX = 150, CaldronY = 200;

// The harness is a member, so gtest builds a new one for each TEST_F. Tests that loop over cases
// build their own harness inside the loop instead, because one case must not see the save of the
// case before.
class AppTest : public ::testing::Test {
protected:
    game_test::GameHarness game;
};

TEST_F(AppTest, RegistersTheTwelveScannedImagesInOrder) {
    const std::vector<std::string> files = Sprite::image_files();
    ASSERT_EQ(files.size(), 12u);
    EXPECT_EQ(files.front(), "images/cat_body.png");
    EXPECT_EQ(files[4], "images/cat_face.png");
    EXPECT_EQ(files[5], "images/clock.png");
    EXPECT_EQ(files[6], "images/floor_shadow.png");
    EXPECT_EQ(files[7], "images/room_base.png");
    EXPECT_EQ(files.back(), "images/state.png");
}

TEST_F(AppTest, FirstStartWritesTheDocumentOnceWithoutStateParams) {
    const double started = game.clock.now;
    LogCapture logged;
    App& app = game.start();
    EXPECT_EQ(logged.count_starting("load:"), 1);
    EXPECT_EQ(logged.count_starting("save:"), 1);
    const ordered_json doc = game.read_save();
    std::vector<std::string> keys;
    for (const auto& item : doc.items()) keys.push_back(item.key());
    // ordered_json keeps the order in which keys were written, so this compares the order of the
    // fields as well as their names, and would fail if state_params were present.
    EXPECT_EQ(keys, (std::vector<std::string>{"start_time", "elapsed_time", "saved_time"}));
    EXPECT_EQ(doc["start_time"].get<double>(), started);
    // The JSON type matters here, not just the value: 0.0 would be a floating-point number and
    // fail.
    EXPECT_TRUE(doc["elapsed_time"].is_number_integer());
    EXPECT_EQ(app.cat_body.location, Vec2(100, 120));

    // The first save after a change adds the care parameters.
    game.frame();
    // The press is only queued here; the frame that follows handles it and writes the save read
    // below.
    game.mouse_down(CaldronX, CaldronY);
    game.frame();
    EXPECT_EQ(game.read_save()["state_params"]["stt"], 1);
}

// Where the platform has a key-value store, as a browser has, the save goes there and into no
// file; a first start reports the empty store once for each access, as the browser does.
TEST_F(AppTest, SaveGoesToTheKeyValueStoreWhereThePlatformHasOne) {
    // The backend takes ownership of the store, so the test keeps a shared pointer to the contents
    // to look at them afterwards.
    const auto store = std::make_shared<MemoryStore::Contents>();
    game.backend->set_key_value_store(std::make_unique<MemoryStore>(store));
    LogCapture logged;
    App& app = game.start();
    EXPECT_EQ(logged.count_starting("load:"), 0);
    EXPECT_EQ(logged.count_starting("Exception "), 2);
    // The order is part of the check: the document goes to the _tmp key first and to the real key
    // second.
    EXPECT_EQ(store->set_calls,
              (std::vector<std::string>{"purrholm_savedata_0_tmp", "purrholm_savedata_0"}));
    const ordered_json doc = ordered_json::parse(store->items.at("purrholm_savedata_0"));
    EXPECT_EQ(doc["start_time"].get<double>(), app.world.start_time);
    EXPECT_FALSE(std::filesystem::exists(game.save_path()));
}

// A cat first started under a clock in 1969 or after 2262 is the same cat at every later start:
// the game accepts the start time it wrote itself.
TEST(AppClockTest, AFirstStartAtAnyClockTimeIsRestoredLater) {
    // The first two readings are negative: 31 days before 1970 is -31 * 86400 = -2678400, and -0.5
    // also has a fraction. A start time must therefore not be judged by its sign, nor lose its
    // fraction when it is saved and read back.
    const struct {
        const char* name;
        double now;
    } clocks[] = {{"1969-12-01", -2678400.0},
                  {"1969-12-31 23:59:59.5", -0.5},
                  {"2300-01-01", 10413792000.0},
                  {"year 100000", 3093527980800.0}};
    for (const auto& c : clocks) {
        SCOPED_TRACE(c.name);
        game_test::GameHarness game;
        game.clock.now = c.now;
        game.start();
        game.frame();
        game.mouse_down(CaldronX, CaldronY);
        game.frame();
        ASSERT_EQ(game.read_save()["state_params"]["stt"], 1);

        // One minute passes between the two runs. The capture is created only now, so it holds the
        // lines of the restart and none from the first run.
        game.clock.now += 60;
        LogCapture logged;
        App& again = game.restart();
        EXPECT_EQ(logged.count_starting("Kept "), 0) << logged.take();
        // Exact equality is intended: the start time has to survive the trip through the JSON text
        // without rounding.
        EXPECT_EQ(again.world.start_time, c.now);
        EXPECT_EQ(again.state.curr_kind(), StateKind::Synthesizing);
        game.frame();
        EXPECT_NEAR(again.world.real_elapsed_time, 60.0, 0.5);  // and the frames since
    }
}

// The stored elapsed_time of 5 makes the outcome visible: a restore would carry it on, while a
// first start writes a new document with 0.
TEST_F(AppTest, StoredStartTimeOfZeroIsAFirstStart) {
    game.write_save({{"start_time", 0}, {"elapsed_time", 5}});
    LogCapture logged;
    App& app = game.start();
    EXPECT_EQ(logged.count_starting("save:"), 1);
    EXPECT_EQ(game.read_save()["start_time"].get<double>(), app.world.start_time);
    EXPECT_EQ(game.read_save()["elapsed_time"], 0);
}

// A document that parses but cannot be restored may still hold a cat that a corrected clock or
// another version could bring back: it is kept aside before the first save of the new game, and
// nothing of it comes back at the next start.
TEST(AppUnrestorableSaveTest, IsKeptAsideAndNothingOfItReturns) {
    // Each entry is JSON text pasted in as the value of start_time, so "0" is a number while
    // "\"1712000000\"" is a string. The null pointer stands for a document without the key.
    const char* const start_times[] = {
        nullptr,  // no start_time at all
        "0",
        "0.0",
        "-1e300",
        "null",
        "false",
        "true",
        "\"1712000000\"",
        "[1712000000]",
        "{\"t\": 1712000000}",
        "1e308",
        "9.3e18",  // beyond any 64-bit time_t
    };
    // The last brace closes the document, whose opening brace is added in the loop. The values
    // differ from a new game's, such as mny 777 against 100, so anything that leaks through shows
    // up below.
    const std::string rest =
        R"("elapsed_time": 10, "state_params": {"stt": 2, "mny": 777.0, "itm": [[1, 0.5]]}})";
    for (const char* start : start_times) {
        SCOPED_TRACE(start ? start : "absent");
        game_test::GameHarness game;
        const std::string text =
            start ? std::string("{\"start_time\": ") + start + ", " + rest : "{" + rest;
        // Written as raw text rather than through a JSON object, so the kept copy can be compared
        // with it character by character.
        game.write_save_text(text);
        LogCapture logged;
        App& app = game.start();
        const std::string out = logged.take();
        const std::string kept = game.save_path() + ".corrupt-1712000000";
        // The two log lines are searched for as one string. This proves the order: the old
        // document is set aside, and directly after that the new one is saved.
        EXPECT_NE(out.find("Kept unusable save as " + kept + "\nsave:"), std::string::npos) << out;
        EXPECT_EQ(game.read_text(kept), text);
        const ordered_json doc = game.read_save();
        std::vector<std::string> keys;
        for (const auto& item : doc.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"start_time", "elapsed_time", "saved_time"}));
        EXPECT_EQ(doc["start_time"].get<double>(), app.world.start_time);
        EXPECT_EQ(app.state.curr_params.mny, 100.0);

        // The second start reads the document that the first one wrote, so it shows whether any
        // old value slipped into that save.
        game.clock.now += 60;
        App& again = game.restart();
        EXPECT_EQ(again.state.curr_kind(), StateKind::Idle);
        EXPECT_EQ(again.state.curr_params.mny, 100.0);
        EXPECT_TRUE(again.state.curr_params.itm.empty());
        game.frame();
        game.mouse_down(CaldronX, CaldronY);
        game.frame();
        // The press makes the game write state_params for the first time. An empty list shows that
        // the old item [1, 0.5] was not carried into it.
        EXPECT_EQ(game.read_save()["state_params"]["itm"], ordered_json::array());
    }
}

// Reading stays lenient: a field of the wrong type takes its default. But the stored document
// is kept aside before the first save replaces it, and the player is told where it went.
TEST(AppPartlyReadSaveTest, KeepsTheStoredDocumentBeforeTheFirstSave) {
    // kept says whether the stored document must be set aside. In the first case each field has a
    // usable type, so it is the one case that leaves no copy and no notice.
    struct Case {
        std::string rest;  // the document after its start time
        bool kept;
    } cases[] = {
        {R"("elapsed_time": 100, "state_params": {"mny": 12345.0, "itm": [[1, 1.5]]}})", false},
        {R"("elapsed_time": 100, "state_params": {"mny": "12345"}})", true},
        {R"("elapsed_time": 100, "state_params": {"skl": [3]}})", true},
        {R"("elapsed_time": 100, "state_params": {"stt": "sleeping"}})", true},
        {R"("elapsed_time": 100, "state_params": {"act": 99}})", true},
        {R"("elapsed_time": 100, "state_params": {"itm": [[1, 0.5], "pair"]}})", true},
        {R"("elapsed_time": 100, "state_params": "an object once"})", true},
        {R"("elapsed_time": "a while", "state_params": {"mny": 5.0}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        game_test::GameHarness game;
        // The start time lies 100 seconds before the harness clock and is valid in each case, so
        // only the text in rest can cause a copy to be kept.
        const std::string text =
            "{\"start_time\": " + std::to_string(game.clock.now - 100) + ", " + c.rest;
        game.write_save_text(text);
        LogCapture logged;
        game.start();
        game.frame();
        // The press forces a save. Without it the test would not show that the copy still holds
        // the old text after the save file has been replaced.
        game.mouse_down(CaldronX, CaldronY);
        game.frame();
        const std::string kept = game.save_path() + ".corrupt-1712000000";
        EXPECT_EQ(std::filesystem::exists(kept), c.kept) << logged.text();
        // The board is read through a static call, not through this harness, so the count of one
        // below also relies on notices from earlier cases being gone.
        const auto lines = fw::NoticeBoard::lines();
        if (c.kept) {
            EXPECT_EQ(game.read_text(kept), text);
            EXPECT_NE(logged.text().find("Kept partly read save as " + kept), std::string::npos);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "Parts of your saved cat could not be read; it was kept as " + kept);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        EXPECT_EQ(game.read_save()["state_params"]["stt"], 1) << "the press was saved";
    }
}

TEST_F(AppTest, RefusedPressStillSaves) {
    // With stm at 0.15 the press on the caldron is refused: the state stays Idle and ignored is
    // set. The save still records the caldron in act.
    game.write_restorable_save({{"stm", 0.15}}, 100);
    App& app = game.start();
    game.frames(5);
    // Capturing starts after the first five frames, so the single save counted below is the one
    // made by the press.
    LogCapture logged;
    game.mouse_down(CaldronX, CaldronY);
    game.frame();
    EXPECT_TRUE(app.state.ignored);
    EXPECT_EQ(app.state.curr_kind(), StateKind::Idle);
    EXPECT_EQ(logged.count_starting("save:"), 1);
    EXPECT_EQ(game.read_save()["state_params"]["act"], value_of(FurnitureKind::Caldron));
}

TEST_F(AppTest, HeldButtonSavesOnce) {
    game.start();
    game.frames(3);
    // A first start writes a save of its own, so the capture must begin after it. The button is
    // never released during the 30 frames, and only the press itself may save.
    LogCapture logged;
    game.mouse_down(CaldronX, CaldronY);
    game.frames(30);
    EXPECT_EQ(logged.count_starting("save:"), 1);
}

// played() grows by one entry per sound, so an unchanged size over ten frames means that nothing
// restarted the chime.
TEST_F(AppTest, ChimePlaysOncePerRestartOfTheCloseUp) {
    game.start();
    game.frame();
    EXPECT_EQ(game.backend->played().size(), 1u);  // the first face of the run
    game.frames(10);
    EXPECT_EQ(game.backend->played().size(), 1u);
    // A press that also changes the face (Idle to Smile) chimes once.
    game.mouse_down(CaldronX, CaldronY);
    game.frame();
    EXPECT_EQ(game.backend->played().size(), 2u);
    EXPECT_EQ(game.backend->played().back().channel, 0);
    game.frames(10);
    EXPECT_EQ(game.backend->played().size(), 2u);
}

TEST_F(AppTest, RestorePutsTheCatOnItsSpotAndReplaysTheAbsenceInFrameOne) {
    // The stored rdt of 100 is a base value. The replay has to add to it, giving 100 + 1200.4 =
    // 1300.4, and not start again from zero.
    ordered_json params = {{"stt", value_of(StateKind::Reading)}, {"rdt", 100.0}};
    game.write_restorable_save(params, 1000, 100);
    LogCapture logged;
    App& app = game.start();
    EXPECT_EQ(logged.count_starting("save:"), 0);
    EXPECT_EQ(app.cat_body.location, Furniture::cat_location(FurnitureKind::Bookshelf));

    // The lines of the start are dropped so that the count below covers frame one only: three
    // catch-up steps, yet one "Elapsed time: " line.
    logged.clear();
    game.frame();
    // 100 real seconds and one frame: 1200.4 game seconds, run as 600, 600 and 0.4.
    EXPECT_NEAR(app.world.real_delta_time, 100 + game_test::GameHarness::FrameSeconds, 1e-6);
    EXPECT_NEAR(app.state.curr_params.rdt, 100 + 1200.4, 1e-6);
    EXPECT_EQ(logged.count_starting("Elapsed time: "), 1);
    EXPECT_EQ(app.cat_body.location, Furniture::cat_location(FurnitureKind::Bookshelf));
    EXPECT_TRUE(app.cat_body.sprite_index_sleep_read.has_value());
}

TEST_F(AppTest, RestoreWithoutStateParamsKeepsTheDefaults) {
    // The save is 50 - 40 = 10 seconds old, so frame one replays 10 seconds plus its own length
    // even though no state_params were stored.
    game.write_save({{"start_time", game.clock.now - 50}, {"elapsed_time", 40}});
    App& app = game.start();
    EXPECT_EQ(app.cat_body.location, Furniture::cat_location(FurnitureKind::Desk));
    game.frame();
    EXPECT_NEAR(app.world.real_delta_time, 10 + game_test::GameHarness::FrameSeconds, 1e-6);
    EXPECT_DOUBLE_EQ(app.state.curr_params.stm, 0.8);
}

TEST_F(AppTest, SaveMadeWhileTheClockStoodBeforeTheStartIsReplayedFromThatSave) {
    // Saved 1500 s ago, when the clock read 500 s before the start time.
    game.write_save({{"start_time", game.clock.now - 1000},
                     {"elapsed_time", -500.0},
                     {"state_params", {{"stt", 0}, {"ext", 0.0}}}});
    // The absence is 1000 - (-500) = 1500 seconds. Treating the negative elapsed_time as zero
    // would replay only 1000. In game time it is (1500 + 1/30) * 12 = 18000.4 seconds, which ext
    // must show in full.
    App& app = game.start();
    game.frame();
    const double away = 1500 + game_test::GameHarness::FrameSeconds;
    EXPECT_NEAR(app.world.real_delta_time, away, 1e-6);
    EXPECT_NEAR(app.state.curr_params.ext, away * World::TimeScale, 1e-6);
}

TEST_F(AppTest, LongAbsenceReportsADayChangeInFrameOne) {
    // An absence of 4500 real seconds is 4500 * 12 = 54000 game seconds, exactly one game day. A
    // span that long crosses a day boundary wherever it begins, so the result does not depend on
    // the time of day.
    game.write_restorable_save({{"stt", 0}}, 2 * 4500, 4500);
    App& app = game.start();
    game.frame();
    EXPECT_EQ(app.world.day_change_tic, 1);
}

TEST_F(AppTest, TitleCardCoversFramesOneTo225Only) {
    App& app = game.start();
    // Compares the screen with the title image pixel by pixel. Index 0 is the colour key and shows
    // what lies behind, so those pixels are skipped, as are the rows from 190 down.
    auto covered_by_title = [&] {
        const fw::Image& s = fw::screen();
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const fw::Index t = app.title.image.get(x, y);
                if (t != 0 && s.get(x, y) != t && y < 190) return false;
            }
        }
        return true;
    };
    // Frames run forward only, so the three checks must stay in rising order. At 30 frames per
    // second, 225 frames last 7.5 seconds.
    game.run_until_tic(1);
    EXPECT_TRUE(covered_by_title());
    game.run_until_tic(225);
    EXPECT_TRUE(covered_by_title());
    game.run_until_tic(226);
    EXPECT_FALSE(covered_by_title());
}

TEST_F(AppTest, PressDuringTheTitleCardTakesEffect) {
    App& app = game.start();
    game.frames(5);
    // This press falls in frame 6, long before the card goes away after frame 225.
    game.mouse_down(CaldronX, CaldronY);
    game.frame();
    EXPECT_EQ(app.state.curr_kind(), StateKind::Synthesizing);
}

TEST_F(AppTest, MissingImageIsAnAssetErrorNamingTheFile) {
    TempDir empty;
    const auto cwd = std::filesystem::current_path();
    // Image paths are relative, so an empty working folder makes the first of them,
    // images/cat_body.png, the one reported missing.
    std::filesystem::current_path(empty.path());
    try {
        App app(App::NoLoop{});
        ADD_FAILURE() << "started without its images";
    } catch (const fw::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("images/cat_body.png"), std::string::npos);
    }
    // The working folder belongs to the whole process. It is put back before the temporary folder
    // is destroyed and before later tests look for their images.
    std::filesystem::current_path(cwd);
}

}  // namespace app_test
