// Which stored copy a start restores, what it keeps aside and what the player is told, for
// every pair of main copy and temporary twin, on the file store and the browser store alike.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/notice_board.h"
#include "params.h"
#include "platform/services/save_files.h"
#include "savedata.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/memory_store.h"
#include "support/temp_dir.h"

namespace save_recovery_test {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using Copy = fw::SaveStorage::Copy;

// The fake clock's time, and the start time a new cat gets. None of the stored texts below holds
// it, so finding it in play shows that the start began a new cat.
constexpr double Now = 1712000001.25;

// One of the two stores, holding what a case puts in it.
class Store {
  public:
    virtual ~Store() = default;
    virtual void put(Copy copy, const std::string& text) = 0;
    virtual void put_named(const std::string& name, const std::string& text) = 0;
    virtual std::unique_ptr<fw::SaveStorage> storage() = 0;
    virtual std::optional<std::string> stored(Copy copy) = 0;
    // The texts of the copies kept aside, oldest first.
    virtual std::vector<std::string> kept() = 0;
    virtual std::vector<std::string> kept_names() = 0;
};

class FileStore : public Store {
  public:
    TempDir dir;
    void put(Copy copy, const std::string& text) override { dir.write(name(copy), text); }
    void put_named(const std::string& n, const std::string& text) override { dir.write(n, text); }
    std::unique_ptr<fw::SaveStorage> storage() override {
        return Savedata::file_storage([this] { return dir.folder(); });
    }
    std::optional<std::string> stored(Copy copy) override { return dir.read(name(copy)); }
    std::vector<std::string> kept_names() override {
        std::vector<std::string> out;
        for (const auto& n : dir.names()) {
            if (n.find(".corrupt-") != std::string::npos) out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> kept() override {
        std::vector<std::string> out;
        for (const auto& n : kept_names()) out.push_back(*dir.read(n));
        return out;
    }

  private:
    static std::string name(Copy copy) {
        return copy == Copy::Main ? "savedata_0" : "savedata_0_tmp";
    }
};

class BrowserStore : public Store {
  public:
    std::shared_ptr<MemoryStore::Contents> contents = std::make_shared<MemoryStore::Contents>();
    void put(Copy copy, const std::string& text) override { contents->items[key(copy)] = text; }
    void put_named(const std::string& n, const std::string& text) override {
        contents->items["purrholm_" + n] = text;
    }
    std::unique_ptr<fw::SaveStorage> storage() override {
        return Savedata::browser_storage(std::make_unique<MemoryStore>(contents));
    }
    std::optional<std::string> stored(Copy copy) override {
        const auto it = contents->items.find(key(copy));
        if (it == contents->items.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> kept_names() override {
        std::vector<std::string> out;
        for (const auto& item : contents->items) {
            if (item.first.find(".corrupt-") != std::string::npos) out.push_back(item.first);
        }
        return out;  // a map: already sorted
    }
    std::vector<std::string> kept() override {
        std::vector<std::string> out;
        for (const auto& n : kept_names()) out.push_back(contents->items[n]);
        return out;
    }

  private:
    static std::string key(Copy copy) {
        return copy == Copy::Main ? "purrholm_savedata_0" : "purrholm_savedata_0_tmp";
    }
};

// Any kind other than "file" gives the browser store.
std::unique_ptr<Store> make_store(const std::string& kind) {
    if (kind == "file") return std::make_unique<FileStore>();
    return std::make_unique<BrowserStore>();
}

// The stored copies a case is made of. Which copy was restored shows in the start time.
const std::string GoodMain = R"({"start_time": 1000.5, "elapsed_time": 7.0})";
const std::string GoodTwin = R"({"start_time": 2000.5, "elapsed_time": 8.0})";
// Parses as an object, but its start time is a string, so no cat can be restored from it.
const std::string Unusable = R"({"start_time": "yesterday", "elapsed_time": 3.0})";
// Breaks off inside a key, as a write that stopped part-way would leave it, so it does not parse
// at all.
const std::string Unreadable = R"({"start_time": 1000.5, "elap)";
// Valid JSON, yet not an object, and so counted with the texts that cannot be read. It also
// differs from Unreadable, which lets a case tell two kept copies apart.
const std::string OtherUnreadable = "null";
// The start time is good, so this cat is restored at 3000.5; only its elapsed time is unusable.
// The text is still kept aside, because part of the save is lost.
const std::string WrongTyped = R"({"start_time": 3000.5, "elapsed_time": "an hour"})";
const std::string Absent;  // nothing stored

// What the player sees at the start, by its opening words.
const std::string Nothing;
const std::string Restored = "Your saved cat was restored from its backup copy; the damaged copy "
                             "was kept as ";
const std::string Unread = "Your saved cat could not be read; it was kept as ";
const std::string PartlyRead = "Parts of your saved cat could not be read; it was kept as ";

// One state of the two stored copies and what a start must make of it. An empty main or twin means
// that copy is not stored.
struct Pair {
    const char* what;
    std::string main, twin;
    double restored;  // the start time in play after the start (Now for a new cat)
    // In the order of being set aside, the main copy before the twin, as kept() returns them.
    std::vector<std::string> kept;
    // The opening words only, since the name of the kept copy follows them and differs between the
    // stores. Empty means the player must be told nothing.
    std::string notice;
};

// A case prints as its words, not as the bytes of the struct.
void PrintTo(const Pair& pair, std::ostream* out) {
    *out << pair.what;
}

const Pair Pairs[] = {
    {"both good: main wins", GoodMain, GoodTwin, 1000.5, {}, Nothing},
    {"good main, unreadable twin", GoodMain, Unreadable, 1000.5, {}, Nothing},
    {"unreadable main, good twin", Unreadable, GoodTwin, 2000.5, {Unreadable}, Restored},
    {"unusable main, good twin", Unusable, GoodTwin, 2000.5, {Unusable}, Restored},
    {"json null main, good twin", "null", GoodTwin, 2000.5, {"null"}, Restored},
    {"main only, good", GoodMain, Absent, 1000.5, {}, Nothing},
    {"twin only, good", Absent, GoodTwin, 2000.5, {}, Nothing},
    {"both unreadable", Unreadable, OtherUnreadable, Now, {Unreadable, OtherUnreadable}, Unread},
    {"unusable main, twin the same", Unusable, Unusable, Now, {Unusable}, Unread},
    {"unusable main alone", Unusable, Absent, Now, {Unusable}, Unread},
    {"unreadable twin alone", Absent, Unreadable, Now, {Unreadable}, Unread},
    {"wrong-typed main, good twin", WrongTyped, GoodTwin, 3000.5, {WrongTyped}, PartlyRead},
    {"unreadable main, wrong-typed twin",
     Unreadable,
     WrongTyped,
     3000.5,
     {Unreadable, WrongTyped},
     PartlyRead},
    {"nothing stored", Absent, Absent, Now, {}, Nothing},
    {"empty object main", "{}", Absent, Now, {}, Nothing},
    {"empty object main, good twin", "{}", GoodTwin, 2000.5, {}, Nothing},
};

class SaveRecovery : public testing::TestWithParam<std::tuple<std::string, Pair>> {
  protected:
    FakeClock clock{Now};
    LogCapture logged;
    void SetUp() override { fw::NoticeBoard::clear(); }
    void TearDown() override { fw::NoticeBoard::clear(); }
};

// What the shell does at a start: restore, or start over and save at once.
void start(Savedata& savedata) {
    // With a usable start time nothing is saved here, so the first save after a restore is the
    // caller's. Without one the new cat is written at once.
    if (savedata.start_time()) {
        savedata.elapsed_time();
        savedata.state_params();
        return;
    }
    // This comes before the elapsed time is set, because it begins a fresh document; a value set
    // earlier would be lost with the old one.
    savedata.start_over(Now);
    savedata.set_elapsed_time(0);
    savedata.save();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    // The last line gets its newline too, so no lines give "" and a comparison with the empty
    // string means that nothing was shown.
    for (const auto& line : lines) out += line + "\n";
    return out;
}

TEST_P(SaveRecovery, RestoresTheBestCopyAndKeepsTheOthers) {
    const auto& [kind, pair] = GetParam();
    auto store = make_store(kind);
    // An absent copy is left out instead of being stored empty: an empty file is a damaged save to
    // the file store, not a missing one.
    if (!pair.main.empty()) store->put(Copy::Main, pair.main);
    if (!pair.twin.empty()) store->put(Copy::Twin, pair.twin);
    Savedata savedata(store->storage());
    start(savedata);
    // Taken before the next save, because a save can change the board: one that works removes an
    // earlier "Not saved" line. What is shown before and after is joined further down.
    const std::string seen = joined(fw::NoticeBoard::lines());
    savedata.save();  // the first press

    EXPECT_EQ(savedata.data()["start_time"], pair.restored);
    EXPECT_EQ(store->kept(), pair.kept) << logged.text();
    // Read back from the store instead of from memory: a cat restored from the twin must have
    // reached the main copy with the first save.
    const auto stored = ordered_json::parse(*store->stored(Copy::Main));
    EXPECT_EQ(stored["start_time"], pair.restored) << "the next start restores the same cat";
    const std::string notice = seen + joined(fw::NoticeBoard::lines());
    if (pair.notice.empty()) {
        EXPECT_EQ(notice, "");
    } else {
        EXPECT_NE(notice.find(pair.notice), std::string::npos) << notice;
        // The notice must also name the copy, so that the player can find it. Where two were kept,
        // the name of the oldest is looked for.
        EXPECT_NE(notice.find(store->kept_names().front()), std::string::npos) << notice;
    }
    // 2000.5 is the start time of GoodTwin. With the twin alone nothing was damaged and nothing
    // kept, so no log line is asked for in that case.
    if (pair.restored == 2000.5 && !pair.kept.empty()) {
        EXPECT_NE(logged.text().find("Restored from " +
                                     std::string(kind == "file" ? "savedata_0_tmp"
                                                                : "purrholm_savedata_0_tmp")),
                  std::string::npos);
    }
}

std::string pair_name(const testing::TestParamInfo<SaveRecovery::ParamType>& info) {
    std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param).what;
    // GoogleTest takes only letters, digits and underscores in a test name. For the file store
    // "both good: main wins" becomes "file_both_good__main_wins_0".
    for (char& c : name) {
        // The cast is needed because isalnum is undefined for the negative values a plain char can
        // have.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    // The index keeps names unique even where two descriptions become alike once their punctuation
    // is replaced.
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(BothStores, SaveRecovery,
                         testing::Combine(testing::Values("file", "browser"),
                                          testing::ValuesIn(Pairs)),
                         pair_name);

// ---- what a newer version stored

class NewerVersion : public testing::TestWithParam<std::string> {
  protected:
    FakeClock clock{Now};
    LogCapture logged;
};

// A restore and a press, as the shell makes them: members of state_params this version does
// not know and an item's further elements go back out unchanged, after the known ones.
TEST_P(NewerVersion, ItsMembersAndItemFieldsSurviveAPress) {
    auto store = make_store(GetParam());
    store->put(Copy::Main, R"({"start_time": 1000.5, "elapsed_time": 7.0, "state_params": )"
                           R"({"stt": 0, "mood": {"a": [1, 2]}, "itm": [[1, 0.5, "blue", 3]], )"
                           R"("zz": null}, "top": "kept"})");
    Savedata savedata(store->storage());
    ASSERT_EQ(savedata.start_time(), 1000.5);
    Params params;
    EXPECT_TRUE(params.load(savedata.state_params()));
    savedata.set_state_params(params.dict());
    savedata.save();
    const auto stored = ordered_json::parse(*store->stored(Copy::Main));
    const ordered_json& written = stored["state_params"];
    EXPECT_EQ(written["itm"], ordered_json::parse(R"([[1, 0.5, "blue", 3]])"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) keys.push_back(key);
    const std::vector<std::string> last(keys.end() - 3, keys.end());
    EXPECT_EQ(last, (std::vector<std::string>{"itm", "mood", "zz"}));
    EXPECT_EQ(written["mood"], ordered_json::parse(R"({"a": [1, 2]})"));
    EXPECT_TRUE(written["zz"].is_null());
    EXPECT_EQ(stored["top"], "kept");
    EXPECT_EQ(store->kept_names(), std::vector<std::string>{}) << "nothing was partly read";
}

INSTANTIATE_TEST_SUITE_P(BothStores, NewerVersion, testing::Values("file", "browser"));

// ---- kept copies do not pile up

class KeptCopies : public testing::TestWithParam<std::string> {
  protected:
    FakeClock clock{Now};
    LogCapture logged;
};

TEST_P(KeptCopies, OnlyTheNewestFiveStay) {
    auto store = make_store(GetParam());
    for (int run = 0; run < 7; ++run) {
        // Integer division: runs 0 and 1 share a second, then 2 and 3, then 4 and 5, and run 6 has
        // its own. Names therefore collide within a second, and the order of age must hold across
        // the suffixes too.
        clock.set(Now + run / 2);  // two in each second
        // Replaces only the main copy. In the browser store the save of run 0 left a good twin, so
        // later runs restore from it and start() does not save; the damaged text must then be kept
        // during the load itself.
        store->put(Copy::Main, "damaged " + std::to_string(run));
        Savedata savedata(store->storage());
        start(savedata);
    }
    EXPECT_EQ(store->kept().size(), 5u);
    const auto kept = store->kept();
    // Seven copies were made and five may stay, so runs 0 and 1 are the ones to go.
    for (int run = 2; run < 7; ++run) {
        EXPECT_NE(std::find(kept.begin(), kept.end(), "damaged " + std::to_string(run)),
                  kept.end())
            << run;
    }
}

// The copy just kept stays, whatever the times in the older copies' names say: copies named by
// a clock that ran ahead, or a clock set back since.
TEST_P(KeptCopies, TheCopyJustKeptIsNeverTheOneRemoved) {
    const struct {
        const char* what;
        double named_from;  // the older copies' times
        double now;
    } cases[] = {
        {"five copies named by a clock ahead", Now + 86400, Now},
        {"the clock set back", Now, Now - 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = make_store(GetParam());
        for (int i = 0; i < 5; ++i) {
            const auto seconds = static_cast<long long>(c.named_from) + i;
            store->put_named("savedata_0.corrupt-" + std::to_string(seconds),
                             "old " + std::to_string(i));
        }
        clock.set(c.now);
        store->put(Copy::Main, "damaged now");
        Savedata savedata(store->storage());
        start(savedata);
        const auto kept = store->kept();
        EXPECT_EQ(kept.size(), 5u);
        EXPECT_NE(std::find(kept.begin(), kept.end(), "damaged now"), kept.end());
        EXPECT_EQ(std::find(kept.begin(), kept.end(), "old 0"), kept.end()) << "the oldest went";
    }
}

INSTANTIATE_TEST_SUITE_P(BothStores, KeptCopies, testing::Values("file", "browser"));

// ---- the file store

class FileSaveTest : public testing::Test {
  protected:
    FakeClock clock{Now};
    LogCapture logged;
    TempDir dir;
    void SetUp() override { fw::NoticeBoard::clear(); }
    void TearDown() override { fw::NoticeBoard::clear(); }
};

// A save linked into a synced folder stays linked, and the file it points to takes the save.
TEST_F(FileSaveTest, SymlinkedSaveIsWrittenWhereItPoints) {
#ifdef _WIN32
    GTEST_SKIP() << "a link: Wine answers CreateSymbolicLinkW with success and makes nothing";
#endif
    TempDir synced;
    synced.write("cat.json", GoodMain);
    fs::create_symlink(synced.file("cat.json"), dir.file("savedata_0"));
    Savedata savedata(Savedata::file_storage([this] { return dir.folder(); }));
    // Loads through the link, which shows that the setup works before the save is judged.
    ASSERT_EQ(savedata.start_time(), 1000.5);
    savedata.set_elapsed_time(99.5);
    savedata.save();
    // Moving a finished file onto the link's own name would replace the link with a plain file and
    // leave the synced copy stale.
    EXPECT_TRUE(fs::is_symlink(dir.file("savedata_0")));
    EXPECT_EQ(ordered_json::parse(*synced.read("cat.json"))["elapsed_time"], 99.5);
    // No temporary file may stay beside the target either, where the syncing would pick it up.
    EXPECT_EQ(synced.names(), std::vector<std::string>{"cat.json"});
    EXPECT_EQ(dir.names(), std::vector<std::string>{"savedata_0"});
}

// A link whose target is missing (a synced folder that has not brought it back yet) is saved
// through: the target is made, and the link stays a link.
TEST_F(FileSaveTest, DanglingSymlinkIsSavedToItsTarget) {
#ifdef _WIN32
    GTEST_SKIP() << "a link: Wine answers CreateSymbolicLinkW with success and makes nothing";
#endif
    TempDir synced;
    fs::create_symlink(synced.file("cat.json"), dir.file("savedata_0"));
    Savedata savedata(Savedata::file_storage([this] { return dir.folder(); }));
    start(savedata);
    EXPECT_TRUE(fs::is_symlink(dir.file("savedata_0")));
    EXPECT_EQ(ordered_json::parse(*synced.read("cat.json"))["start_time"], Now);
    EXPECT_EQ(synced.names(), std::vector<std::string>{"cat.json"});
}

// A full disk at the first start: the write fails part-way. Nothing half-written stays behind to
// be taken for a save, and the window says the game is not saved.
TEST_F(FileSaveTest, FailedFirstWriteLeavesNoEmptyTemporaryFile) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk: Windows has no file size limit (RLIMIT_FSIZE) to stand in for one";
#else
    // Stands in for a full disk while it lives: a write past the limit fails, and the destructor
    // puts the old limit back.
    struct FileSizeLimit {
        rlimit before{};
        explicit FileSizeLimit(rlim_t bytes) {
            // Going past the limit raises SIGXFSZ, which by default ends the process. Only when it
            // is ignored does the write return an error that the save can report.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &before);
            rlimit limited = before;
            // Only the soft limit is lowered. An unprivileged process could not raise the hard
            // limit again in the destructor.
            limited.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~FileSizeLimit() {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, SIG_DFL);
        }
    };
    {
        Savedata savedata(Savedata::file_storage([this] { return dir.folder(); }));
        // Ten bytes are fewer than the new document needs, so the write stops part-way. Declared
        // after the Savedata, the limit is lifted before that is destroyed, and the checks below
        // run without it.
        FileSizeLimit full(10);
        start(savedata);
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
    const auto lines = fw::NoticeBoard::lines();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(lines[0].rfind("Not saved: ", 0), 0u) << lines[0];

    Savedata next(Savedata::file_storage([this] { return dir.folder(); }));
    start(next);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"savedata_0"});
    EXPECT_EQ(fw::NoticeBoard::lines(), std::vector<std::string>{}) << "a save that works clears it";
#endif
}

// ---- every file call of a save failing, or the game killed at it

// The folder before a start, and the cat the next start must find.
struct FaultScenario {
    const char* name;
    const char* what;
    std::string main, twin;
    double cat;
};
const FaultScenario FaultScenarios[] = {
    {"NormalSave", "a normal save", GoodMain, Absent, 1000.5},
    {"AfterTwinRestore", "the first save after a twin restore", Unreadable, GoodTwin, 2000.5},
    {"NewGame", "the first save of a new game", Absent, Absent, Now},
};

void PrintTo(const FaultScenario& scenario, std::ostream* out) {
    *out << scenario.what;
}

std::string scenario_name(const testing::TestParamInfo<FaultScenario>& info) {
    return info.param.name;
}

enum class Fault { DiskFull, IoError, Kill };
const char* const FaultNames[] = {"ENOSPC", "EIO", "kill"};

// Fails the nth file call with the fault. A kill leaves the files as they are at that call:
// from it on nothing reaches the disk, and only the closing of handles, which the system does
// for a killed program, goes through.
class InjectedFaults {
  public:
    InjectedFaults(int nth, Fault fault) : nth_(nth), fault_(fault) {
        fw::save_files::set_call_faults_for_tests([this](const char* call) { return at(call); });
    }
    ~InjectedFaults() { fw::save_files::set_call_faults_for_tests(nullptr); }
    int calls = 0;
    std::string faulted;
    std::set<std::string> kinds;

  private:
    int nth_;
    Fault fault_;
    fw::save_files::CallFault at(const char* call) {
        using fw::save_files::CallFault;
        ++calls;
        kinds.insert(call);
        if (calls == nth_) faulted = call;
        if (calls == nth_ && fault_ == Fault::DiskFull) return CallFault::DiskFull;
        if (calls == nth_ && fault_ == Fault::IoError) return CallFault::IoError;
        if (calls >= nth_ && fault_ == Fault::Kill && std::string(call) != "close") {
            return CallFault::IoError;
        }
        return CallFault::None;
    }
};

class SaveCallFaults : public testing::TestWithParam<FaultScenario> {
  protected:
    FakeClock clock{Now};
    LogCapture logged;
    void TearDown() override { fw::NoticeBoard::clear(); }

    // A start and the first press's save, with the faults armed from the start on.
    int play(FileStore& store, int nth, Fault fault, std::string& faulted,
             std::set<std::string>* kinds = nullptr) {
        const FaultScenario& scenario = GetParam();
        if (!scenario.main.empty()) store.put(Copy::Main, scenario.main);
        if (!scenario.twin.empty()) store.put(Copy::Twin, scenario.twin);
        InjectedFaults faults(nth, fault);
        Savedata savedata(store.storage());
        start(savedata);
        savedata.set_elapsed_time(60.0);
        savedata.save();
        faulted = faults.faulted;
        if (kinds) *kinds = faults.kinds;
        return faults.calls;
    }
};

TEST_P(SaveCallFaults, TheNextStartFindsTheCat) {
    const FaultScenario& scenario = GetParam();
    std::string none;
    std::set<std::string> kinds;
    const int calls = [&] {
        FileStore clean;
        return play(clean, 0, Fault::IoError, none, &kinds);
    }();
    for (const char* kind : {"open", "write", "sync", "close", "rename"}) {
        EXPECT_EQ(kinds.count(kind), 1u) << kind << " goes through the seam";
    }
    int cases = 0;
    for (int nth = 1; nth <= calls; ++nth) {
        for (const Fault fault : {Fault::DiskFull, Fault::IoError, Fault::Kill}) {
            FileStore store;
            std::string call;
            play(store, nth, fault, call);
            SCOPED_TRACE(std::string(FaultNames[static_cast<int>(fault)]) + " at call " +
                         std::to_string(nth) + " (" + call + ")\n" + logged.text());
            const bool never_stored = scenario.cat == Now;
            if (never_stored && fault != Fault::Kill) {
                // The game goes on, and the next press saves the cat it plays.
                Savedata going_on(store.storage());
                going_on.set_start_time(Now);
                going_on.save();
            }
            fw::NoticeBoard::clear();
            Savedata next(store.storage());
            const auto start_time = next.start_time();
            if (never_stored && fault == Fault::Kill && !start_time) {
                EXPECT_EQ(fw::NoticeBoard::lines(), std::vector<std::string>{})
                    << "a new game killed before its first save got through starts clean";
                EXPECT_EQ(store.kept_names(), std::vector<std::string>{});
            } else {
                EXPECT_EQ(start_time, scenario.cat);
            }
            ++cases;
            logged.clear();
        }
    }
    std::cout << scenario.what << ": " << cases << " of " << cases
              << " fault cases gave the cat back\n";
}

INSTANTIATE_TEST_SUITE_P(FileStore, SaveCallFaults, testing::ValuesIn(FaultScenarios),
                         scenario_name);

// ---- the browser store

class BrowserSaveTest : public testing::Test {
  protected:
    FakeClock clock{Now};
    LogCapture logged;
    BrowserStore store;
    void SetUp() override { fw::NoticeBoard::clear(); }
    void TearDown() override { fw::NoticeBoard::clear(); }
};

// A read that fails is no absent save: it is tried again, and a storage that stays unreadable
// is never written over.
TEST_F(BrowserSaveTest, AReadThatFailsIsTriedAgainAndNeverStartsANewCat) {
    // The limit is tried on both sides: one failure fewer than ReadAttempts still restores the
    // cat, exactly ReadAttempts does not. With 100 failures the store also stays unreadable for
    // the save that follows.
    struct Case {
        int failing_gets;
        std::optional<double> restored;
        bool written;
    } cases[] = {
        {1, 1000.5, true},
        {fw::BrowserSaveStorage::ReadAttempts - 1, 1000.5, true},
        {fw::BrowserSaveStorage::ReadAttempts, std::nullopt, false},
        {100, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing_gets);
        fw::NoticeBoard::clear();
        store.contents->items = {{"purrholm_savedata_0", GoodMain}};
        store.contents->set_calls.clear();
        // Set before the Savedata is made, so that the failures meet its first load.
        store.contents->failing_gets = c.failing_gets;
        Savedata savedata(store.storage());
        start(savedata);
        savedata.save();
        store.contents->failing_gets = 0;
        // Holds in all four cases: the stored cat is either saved again with the same start time
        // or left untouched.
        EXPECT_EQ(ordered_json::parse(store.contents->items["purrholm_savedata_0"])["start_time"],
                  1000.5);
        // Records writes to any key, so an unread store must not have received a twin or a kept
        // copy either.
        EXPECT_EQ(store.contents->set_calls.empty(), !c.written);
        const auto lines = fw::NoticeBoard::lines();
        if (c.restored) {
            EXPECT_EQ(savedata.data()["start_time"], *c.restored);
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "Not saved: the browser's storage could not be read, so this "
                                "game goes on without saving");
        }
    }
}

// The unusable copy does not fit beside the new save: the save goes ahead, and the player is
// told the old copy could not be kept.
TEST_F(BrowserSaveTest, FullStorageStillSavesWhenTheOldCopyCannotBeKept) {
    const std::string damaged = "{" + std::string(3000, 'x');
    store.contents->items = {{"purrholm_savedata_0", damaged}};
    // Leaves 400 beyond the 3001 characters of the damaged text. A second copy of it cannot fit,
    // while the new document, under 100 characters, fits even when written to both keys.
    store.contents->capacity = damaged.size() + 400;
    Savedata savedata(store.storage());
    start(savedata);
    EXPECT_EQ(ordered_json::parse(store.contents->items["purrholm_savedata_0"])["start_time"], Now);
    EXPECT_EQ(store.kept(), std::vector<std::string>{});
    const std::string seen = joined(fw::NoticeBoard::lines());
    EXPECT_EQ(seen,
              "Your saved cat could not be read; the old copy could not be kept: the browser's "
              "storage for this page is full\n");
}

}  // namespace save_recovery_test
