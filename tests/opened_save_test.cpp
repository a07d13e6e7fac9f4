// A save file dropped onto the window: judged as a stored copy is, stored as it is with the
// save before it kept aside, and played on from a fresh start without the title card; or
// refused with one sign, nothing changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game.h"
#include "platform/services/notice_board.h"
#include "save_offer.h"
#include "support/fake_clock.h"
#include "support/game_harness.h"
#include "support/memory_store.h"

namespace opened_save_test {
namespace {

using nlohmann::ordered_json;

constexpr const char* Refused = "That file holds no save the game can restore: nothing changed.";
constexpr const char* Unreadable = "That file could not be read: nothing changed.";

class OpenedSaveTest : public testing::Test {
  protected:
    std::string folder() const { return game.save_folder() + "/"; }
    std::string offered_path() const { return game.dir.file("Fernwhistle save.json"); }
    void offer(const std::string& text) const {
        std::ofstream(offered_path(), std::ios::binary) << text;
    }
    // The copies an opened save kept aside, by name.
    std::vector<std::string> kept() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("savedata_0.before-open-", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string cat_with_money(double money, double age) const {
        ordered_json doc;
        doc["start_time"] = game.clock.now - age;
        doc["elapsed_time"] = age - 60;
        doc["saved_time"] = game.clock.now - 60;
        doc["state_params"] = {{"stt", 3}, {"stm", 0.75}, {"mny", money}};
        return doc.dump();
    }

    game_test::GameHarness game;
};

struct RefusedCase {
    const char* name;
    std::string text;  // written to the offered file; none: no file there at all
    bool present;
    const char* sign;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedFiles : public OpenedSaveTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFiles, GiveOneSignAndChangeNothing) {
    game.write_restorable_save({{"stt", 1}, {"mny", 5.0}}, 600);
    const std::string stored = game.read_text(game.save_path());
    App& app = game.start();
    game.frames(2);
    const double money = app.state.curr_params.mny;
    if (GetParam().present) offer(GetParam().text);
    fw::NoticeBoard::clear();

    EXPECT_FALSE(open_save_file(offered_path()));

    EXPECT_EQ(fw::NoticeBoard::lines(), std::vector<std::string>{GetParam().sign});
    EXPECT_EQ(game.read_text(game.save_path()), stored);
    EXPECT_TRUE(kept().empty());
    game.frames(2);
    EXPECT_EQ(app.state.curr_params.mny, money);
}

std::string huge_document() {
    std::string text = R"({"start_time": 1711999000.0, "pad": ")";
    text.append(SaveOffer::MaxBytes, 'x');
    return text + "\"}";
}

INSTANTIATE_TEST_SUITE_P(
    DroppedFiles, RefusedFiles,
    testing::Values(
        RefusedCase{"Damaged", R"({"start_time": 1711999000.0, "elapsed_ti)", true, Refused},
        RefusedCase{"NotJson", "\x89PNG\r\n\x1a\n", true, Refused},
        RefusedCase{"NoStartTime", R"({"elapsed_time": 10.0, "state_params": {}})", true, Refused},
        RefusedCase{"NotAnObject", "[1711999000.0]", true, Refused},
        RefusedCase{"Empty", "", true, Refused},
        RefusedCase{"Huge", huge_document(), true, Refused},
        RefusedCase{"Missing", "", false, Unreadable}),
    [](const testing::TestParamInfo<RefusedCase>& c) { return std::string(c.param.name); });

TEST_F(OpenedSaveTest, AGoodFileIsStoredAsItIsAndTheSaveBeforeItKept) {
    game.write_restorable_save({{"stt", 1}, {"mny", 5.0}}, 600);
    const std::string before = game.read_text(game.save_path());
    game.start();
    game.frames(2);
    const std::string offered = cat_with_money(777.0, 3 * 3600);
    offer(offered);
    fw::NoticeBoard::clear();

    EXPECT_TRUE(open_save_file(offered_path()));

    EXPECT_EQ(game.read_text(game.save_path()), offered);
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(game.read_text(folder() + kept()[0]), before);
    EXPECT_EQ(fw::NoticeBoard::lines(),
              std::vector<std::string>{
                  "Playing on the dropped save; the cat before it was kept as " + kept()[0] + "."});
}

// As the program start does after a drop: a new game on the stored document.
TEST_F(OpenedSaveTest, TheGameGoesOnWithTheNewCatCaughtUpAndWithoutTheTitleCard) {
    game.write_restorable_save({{"stt", 1}, {"mny", 5.0}}, 600);
    game.start();
    game.frames(2);
    offer(cat_with_money(777.0, 3 * 3600));
    ASSERT_TRUE(open_save_file(offered_path()));
    game.app.reset();
    App& app = *(game.app = std::make_unique<App>(App::NoLoop{}, App::Opening::OpenedSave));
    game.frame();
    EXPECT_FALSE(app.title.visible());
    EXPECT_EQ(app.state.curr_params.mny, 777.0);
    EXPECT_NEAR(app.world.real_elapsed_time, 3 * 3600 + game_test::GameHarness::FrameSeconds, 1e-6);
}

TEST_F(OpenedSaveTest, WithNothingStoredNothingIsKept) {
    game.start();
    std::filesystem::remove(game.save_path());
    offer(cat_with_money(3.0, 600));
    fw::NoticeBoard::clear();
    EXPECT_TRUE(open_save_file(offered_path()));
    EXPECT_EQ(game.read_text(game.save_path()), cat_with_money(3.0, 600));
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(fw::NoticeBoard::lines(), std::vector<std::string>{"Playing on the dropped save."});
}

// Named by a clock that ran ahead, five older copies would all rank after the new one: the new
// one stays all the same, with the newest four of them.
TEST_F(OpenedSaveTest, TheNewestFiveKeptCopiesStayAndTheOneJustMadeIsAmongThem) {
    game.write_restorable_save({{"stt", 1}}, 600);
    game.start();
    const long long ahead = static_cast<long long>(game.clock.now) + 86400;
    for (long long t : {ahead + 1, ahead + 2, ahead + 3, ahead + 4, ahead + 5}) {
        std::ofstream(folder() + "savedata_0.before-open-" + std::to_string(t)) << "{}";
    }
    std::ofstream(folder() + "savedata_0.corrupt-1") << "kept for another reason";
    offer(cat_with_money(1.0, 600));
    ASSERT_TRUE(open_save_file(offered_path()));
    const std::string just_made =
        "savedata_0.before-open-" + std::to_string(static_cast<long long>(game.clock.now));
    std::vector<std::string> expected{just_made};
    for (long long t : {ahead + 2, ahead + 3, ahead + 4, ahead + 5}) {
        expected.push_back("savedata_0.before-open-" + std::to_string(t));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept(), expected);
    EXPECT_TRUE(std::filesystem::exists(folder() + "savedata_0.corrupt-1"));
}

// Seven drops within one second: each copy is numbered past the others of that second, also
// past one that has gone, so the newest five stay.
TEST_F(OpenedSaveTest, CopiesOfOneSecondAreNumberedPastEveryOtherOfIt) {
    game.write_restorable_save({{"stt", 1}}, 600);
    game.start();
    for (int n = 1; n <= 7; ++n) {
        offer(cat_with_money(n, 600));
        ASSERT_TRUE(open_save_file(offered_path())) << n;
    }
    const std::string base =
        "savedata_0.before-open-" + std::to_string(static_cast<long long>(game.clock.now));
    EXPECT_EQ(kept(), (std::vector<std::string>{base + "-3", base + "-4", base + "-5", base + "-6",
                                                base + "-7"}));
    EXPECT_EQ(game.read_text(folder() + base + "-7"), cat_with_money(6, 600));
}

// Counts the windows the game opens, as the program's start would meet them.
class WindowCountingBackend : public fw::HeadlessBackend {
  public:
    WindowCountingBackend(int& opened, const std::string& data_root)
        : HeadlessBackend(3, data_root), opened_(opened) {}
    void open(const fw::Config& cfg) override {
        ++opened_;
        HeadlessBackend::open(cfg);
    }

  private:
    int& opened_;
};

// A file taken in the first frame ends that run, and run_game starts the game again once on
// the stored save; the next run_game starts once, as any program start does.
TEST(OpenedSaveRunTest, RunGameStartsOnceMoreAfterAFileWasTaken) {
    TempDir dir;
    int opened = 0;
    fw::reset();
    game_test::reset_game_statics();
    auto backend = std::make_unique<WindowCountingBackend>(opened, dir.path());
    const std::string offered = dir.file("offered.json");
    const std::string stored =
        dir.path() + "/" + Savedata::Vendor + "/" + Savedata::Application + "/savedata_0";
    std::ofstream(offered) << R"({"start_time": 1711999000.5, "elapsed_time": 10.0})";
    backend->before_frame = [&](int n) {
        if (n == 1 && opened == 1 && open_save_file(offered)) fw::quit();
    };
    fw::set_backend(std::move(backend));
    ASSERT_EQ(run_game(), 0);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(game_test::GameHarness::read_text(stored),
              R"({"start_time": 1711999000.5, "elapsed_time": 10.0})");
    game_test::reset_game_statics();
    fw::reset();
}

// The browser's store, as the page hands an opened file over: a full store makes room from the
// oldest copies kept before, one at a time, and never takes the copy just made.
struct FullStoreCase {
    const char* name;
    int older_left;  // the older kept copies the capacity leaves room for; -1: not even none
    std::vector<std::string> kept_after;
};

void PrintTo(const FullStoreCase& c, std::ostream* os) {
    *os << c.name;
}

class FullBrowserStore : public testing::TestWithParam<FullStoreCase> {
  protected:
    static constexpr const char* Main = "purrholm_savedata_0";
    const std::string current = R"({"start_time": 1711990000.5})";
    const std::string offered = R"({"start_time": 1711995000.5})";  // as long as the current one
    const std::string just_made = std::string(Main) + ".before-open-1712000000";
    const std::vector<std::string> older{std::string(Main) + ".before-open-1000",
                                         std::string(Main) + ".before-open-2000",
                                         std::string(Main) + ".before-open-2000-2"};
    const std::string padding = std::string(500, 'x');

    // What the store holds with the document in, the copy just made and the newest `older_left`
    // of the older copies, counted as the store counts.
    std::size_t room_for(int older_left) const {
        std::size_t size = 2 * std::strlen(Main) + 4 + 2 * offered.size();
        size += just_made.size() + current.size();
        for (std::size_t i = older.size() - older_left; i < older.size(); ++i) {
            size += older[i].size() + padding.size();
        }
        return size;
    }
    std::vector<std::string> kept() const {
        std::vector<std::string> names;
        for (const auto& item : contents->items) {
            if (item.first.rfind(std::string(Main) + ".before-open-", 0) == 0) {
                names.push_back(item.first);
            }
        }
        return names;
    }

    FakeClock clock{1712000000.25};
    std::shared_ptr<MemoryStore::Contents> contents = std::make_shared<MemoryStore::Contents>();
};

TEST_P(FullBrowserStore, MakesRoomFromTheOldestKeptCopies) {
    contents->items[Main] = current;
    for (const std::string& name : older) contents->items[name] = padding;
    const int left = GetParam().older_left;
    contents->capacity = left < 0 ? room_for(0) - 1 : room_for(left);
    const auto offer = SaveOffer::from_text(offered);
    ASSERT_TRUE(offer);
    const auto storage = Savedata::browser_storage(std::make_unique<MemoryStore>(contents));

    if (left < 0) {
        EXPECT_THROW(offer->replace_stored(*storage), fw::StorageFull);
        EXPECT_EQ(contents->items[Main], current);
    } else {
        EXPECT_EQ(offer->replace_stored(*storage), just_made);
        EXPECT_EQ(contents->items[Main], offered);
        EXPECT_EQ(contents->items[just_made], current);
        const std::vector<std::string> last_sets(contents->set_calls.end() - 3,
                                                 contents->set_calls.end());
        EXPECT_EQ(last_sets,
                  (std::vector<std::string>{just_made, std::string(Main) + "_tmp", Main}))
            << "the kept copy, then the twin, then the main key";
    }
    EXPECT_EQ(kept(), GetParam().kept_after);
}

INSTANTIATE_TEST_SUITE_P(
    OpenedSaves, FullBrowserStore,
    testing::Values(
        FullStoreCase{
            "RoomForAll",
            3,
            {"purrholm_savedata_0.before-open-1000", "purrholm_savedata_0.before-open-1712000000",
             "purrholm_savedata_0.before-open-2000", "purrholm_savedata_0.before-open-2000-2"}},
        FullStoreCase{
            "OldestGoes",
            2,
            {"purrholm_savedata_0.before-open-1712000000", "purrholm_savedata_0.before-open-2000",
             "purrholm_savedata_0.before-open-2000-2"}},
        FullStoreCase{"EveryOlderGoes", 0, {"purrholm_savedata_0.before-open-1712000000"}},
        FullStoreCase{"NoRoomEvenSo", -1, {}}),
    [](const testing::TestParamInfo<FullStoreCase>& c) { return std::string(c.param.name); });

TEST(SaveOfferTest, JudgesAsTheStoreJudgesAStoredCopy) {
    EXPECT_TRUE(SaveOffer::restorable(R"({"start_time": 1711999000.5})"));
    EXPECT_FALSE(SaveOffer::restorable(R"({"start_time": 0})"));
    EXPECT_FALSE(SaveOffer::restorable(R"({"start_time": "1711999000"})"));
    EXPECT_FALSE(SaveOffer::restorable("{}"));
    EXPECT_FALSE(SaveOffer::restorable(""));
}

}  // namespace
}  // namespace opened_save_test
