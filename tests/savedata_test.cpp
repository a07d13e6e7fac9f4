/*
 * Checks how a save document is loaded, held in memory, stamped and written back, once against
 * real files in a temporary folder and once against an in-memory key store. Both fixtures freeze
 * the clock and capture the log, so a test can compare stored text and log lines exactly. The
 * usual path is: plant stored text, build a Savedata, clear the log, call getters or setters,
 * save, then inspect storage and log. Loading is lazy and repeats while the document in memory is
 * empty, so the order of calls decides how many load or failure lines a test expects.
 */
#include "savedata.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "params.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/memory_store.h"
#include "support/temp_dir.h"

namespace savedata_test {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The quarter second is exact in binary, so the value survives printing and parsing and can be
// compared with EXPECT_EQ. It also separates the two uses of the clock: saved_time keeps the
// fraction, while the names of kept copies carry the whole seconds, 1712000001.
constexpr double Now = 1712000001.25;

// Holds for bytes 1 to 0x7e. Bytes from 0x80 up fail whether char is signed (they are negative) or
// unsigned (they are above the limit).
bool is_ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7f; });
}

// ---- file backend

class FileSavedataTest : public testing::Test {
  protected:
    FakeClock clock{Now};
    TempDir dir;
    LogCapture logged;
    std::string main_path = dir.file("savedata_0");

    // The folder is passed as a callable, not a string, because storage asks for it when it is
    // used. The lambda captures the fixture, which outlives each Savedata made in a test body.
    Savedata make() {
        return Savedata(Savedata::file_storage([this] { return dir.folder(); }));
    }
    std::string load_line() const { return "load:" + main_path + "\n"; }
    std::string save_line() const { return "save:" + main_path + "\n"; }
};

TEST_F(FileSavedataTest, NoStoredFilesGiveEmptyDocumentQuietly) {
    Savedata savedata = make();
    // Drops whatever was logged up to here, so the exact comparison below covers only the accesses
    // that follow.
    logged.clear();
    EXPECT_EQ(savedata.start_time(), std::nullopt);
    EXPECT_EQ(savedata.elapsed_time(), 0.0);
    EXPECT_EQ(savedata.state_params(), std::nullopt);
    // Three getters each find the document empty and load again, yet the load line appears once. A
    // missing file is an ordinary state here and logs no exception.
    EXPECT_EQ(logged.take(), load_line());
    EXPECT_TRUE(savedata.data().empty());
}

TEST_F(FileSavedataTest, FirstStartWritesOneAsciiLine) {
    Savedata savedata = make();
    logged.clear();
    ASSERT_EQ(savedata.start_time(), std::nullopt);
    savedata.set_start_time(1712000000.5);
    // The integer 0 is stored as given and prints as 0, whereas a double such as 5.0 prints with
    // its decimal point. The expected text below depends on this.
    savedata.set_elapsed_time(0);
    savedata.save();
    EXPECT_EQ(logged.take(), load_line() + save_line());
    EXPECT_EQ(dir.read("savedata_0"),
              R"({"start_time": 1712000000.5, "elapsed_time": 0, "saved_time": 1712000001.25})");
    // The temporary file is gone after a successful save: it has become the main file. The browser
    // backend differs and leaves both copies.
    EXPECT_EQ(dir.read("savedata_0_tmp"), std::nullopt);
}

// Two saves from one loaded document show that a stamp replaces the earlier one in its place,
// between elapsed_time and state_params, while a new key goes to the end.
TEST_F(FileSavedataTest, LaterSavesAppendStateParamsAndRestampSavedTime) {
    dir.write("savedata_0",
              R"({"start_time": 1712000000.5, "elapsed_time": 0, "saved_time": 1712000001.25})");
    Savedata savedata = make();
    logged.clear();
    EXPECT_EQ(savedata.start_time(), 1712000000.5);
    savedata.set_state_params(Params().dict());
    savedata.set_elapsed_time(3600.5);
    // Stamps 1712003600.5 on the first save; the second, at Now + 3600, replaces it with
    // 1712003601.25, the value expected in the file.
    clock.set(Now + 3599.25);
    savedata.save();
    clock.set(Now + 3600);
    savedata.save();
    const std::string out = logged.text();
    EXPECT_EQ(out, load_line() + save_line() + save_line());
    const std::string text = *dir.read("savedata_0");
    EXPECT_EQ(
        text,
        R"({"start_time": 1712000000.5, "elapsed_time": 3600.5, "saved_time": 1712003601.25, )"
        R"("state_params": {"act": 0, "stt": 0, "stm": 0.8, "hlt": 1.0, "cct": 1.0, )"
        R"("ext": 0.0, "idt": 0.0, "mxt": 0.0, "rdt": 0.0, "slt": 0.0, "clt": 0.0, )"
        R"("cha": 0, "skl": 1.0, "mny": 100.0, "itm": []}})");
}

TEST_F(FileSavedataTest, StoredKeyOrderAndUnknownKeysSurviveASave) {
    dir.write("savedata_0",
              "{\"saved_time\": 1.0, \"extra\": \"caf\xc3\xa9\", \"start_time\": 2.0}\n");
    Savedata savedata = make();
    logged.clear();
    // No getter ran before this, so the setter itself has to load the stored document first.
    // Without that load the save would replace the file with elapsed_time and saved_time alone.
    savedata.set_elapsed_time(5.0);
    savedata.save();
    const std::string text = *dir.read("savedata_0");
    EXPECT_EQ(
        text,
        R"({"saved_time": 1712000001.25, "extra": "caf\u00e9", "start_time": 2.0, "elapsed_time": 5.0})");
    EXPECT_TRUE(is_ascii(text));
}

// The main file wins whenever it is readable, even if the temporary one holds a different start
// time (1.5 is read, not 9.5). The temporary file counts only when the main one is absent, and a
// torn one beside a good main file causes no exception line.
TEST_F(FileSavedataTest, WhichFileIsRead) {
    struct Case {
        const char* main;  // nullptr: absent
        const char* tmp;
        std::optional<double> start;
    } cases[] = {
        {nullptr, R"({"start_time": 7.5})", 7.5},
        {R"({"start_time": 1.5})", R"({"start_time": 9.5})", 1.5},
        {R"({"start_time": 1.5})", "torn wri", 1.5},
    };
    for (const auto& c : cases) {
        TempDir folder;
        if (c.main) folder.write("savedata_0", c.main);
        if (c.tmp) folder.write("savedata_0_tmp", c.tmp);
        // The lambda refers to the loop's own folder, declared before the Savedata and so
        // destroyed after it.
        Savedata savedata(Savedata::file_storage([&] { return folder.folder(); }));
        logged.clear();
        EXPECT_EQ(savedata.start_time(), c.start);
        EXPECT_EQ(logged.count_starting("Exception "), 0);
    }
}

TEST_F(FileSavedataTest, EmptyObjectReloadsAtEveryAccessAndLogsLoadOnce) {
    dir.write("savedata_0", "{}");
    Savedata savedata = make();
    logged.clear();
    EXPECT_EQ(savedata.start_time(), std::nullopt);
    dir.write("savedata_0", R"({"start_time": 5.5})");
    EXPECT_EQ(savedata.start_time(), 5.5);
    dir.write("savedata_0", R"({"start_time": 6.5})");
    EXPECT_EQ(savedata.start_time(), 5.5);  // no reload once the document holds a key
    EXPECT_EQ(logged.take(), load_line());
}

// Types are not coerced: a numeric string, a boolean or an array is no number, and state_params
// must be an object. A start time of 0 also counts as absent, as do values outside the 64-bit
// range, which ends near 9.22e18. An absent elapsed time reads as 0.0, and none of this logs an
// exception, since each document parses.
TEST_F(FileSavedataTest, UnusableValuesReadAsAbsent) {
    const char* const documents[] = {
        R"({"start_time": "1712000000", "elapsed_time": "10", "state_params": []})",
        R"({"start_time": "-5", "elapsed_time": "-3", "state_params": 5})",
        R"({"start_time": 0, "elapsed_time": null, "state_params": "x"})",
        R"({"start_time": true, "elapsed_time": {}, "state_params": null})",
        R"({"start_time": [1], "elapsed_time": [2]})",
        R"({"start_time": 1e308, "elapsed_time": false})",
        R"({"start_time": -1e300})",
        R"({"start_time": 9.3e18})",  // beyond any 64-bit time_t
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        dir.write("savedata_0", document);
        Savedata savedata = make();
        logged.clear();
        EXPECT_EQ(savedata.start_time(), std::nullopt);
        EXPECT_EQ(savedata.elapsed_time(), 0.0);
        EXPECT_EQ(savedata.state_params(), std::nullopt);
        EXPECT_EQ(logged.count_starting("Exception "), 0);
    }
}

TEST_F(FileSavedataTest, UsableValuesReadBack) {
    dir.write("savedata_0",
              R"({"start_time": 1712000000, "elapsed_time": 12.5, "state_params": {"stm": 0.5}})");
    Savedata savedata = make();
    logged.clear();
    // Stored as an integer, read as a double: integer JSON numbers are accepted as start times
    // too.
    EXPECT_EQ(savedata.start_time(), 1712000000.0);
    EXPECT_EQ(savedata.elapsed_time(), 12.5);
    EXPECT_EQ(savedata.state_params(), ordered_json::parse(R"({"stm": 0.5})"));
}

// Whatever the clock gave at a first start must restore: a clock set to 1969 or past 2262
// included, or every start would be a new cat.
TEST_F(FileSavedataTest, EveryStartTimeTheClockCanGiveCounts) {
    // The two extremes, -9.2e18 and 9.2e18, lie just inside the signed 64-bit range, while 9.3e18
    // in the test above lies just outside. Sign alone never disqualifies a start time.
    const double starts[] = {0.001, 1.0, 253402300799.0, 253402300799.9,
                             -0.5,  -86400.0 * 30,        // late in 1969
                             -9.2e18, 10413792000.0,     // 2300-01-01
                             253402300800.0, 9.2e18};
    for (const double start : starts) {
        SCOPED_TRACE(start);
        // Doubles are dumped with enough digits to parse back to the same value, so the exact
        // comparison below is sound.
        dir.write("savedata_0", ordered_json{{"start_time", start}}.dump());
        Savedata savedata = make();
        logged.clear();
        EXPECT_EQ(savedata.start_time(), start);
    }
}

// The game itself writes a negative elapsed time when it saves while the clock stands before
// the start time; the time from that save on is only replayed if it reads back as written.
TEST_F(FileSavedataTest, ElapsedTimeReadsBackAsStoredAlsoWhenNegative) {
    // No range check applies to elapsed time: -1e300 is returned as stored, although the same
    // number is refused as a start time.
    const struct {
        const char* stored;
        double expected;
    } cases[] = {{"-3", -3.0}, {"-0.25", -0.25}, {"-1e300", -1e300}, {"0", 0.0}, {"4e9", 4e9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        dir.write("savedata_0",
                  std::string(R"({"start_time": 1712000000, "elapsed_time": )") + c.stored + "}");
        Savedata savedata = make();
        logged.clear();
        EXPECT_EQ(savedata.elapsed_time(), c.expected);
    }
}

// A damaged main file is the player's cat: it is kept aside, never overwritten. So is the
// temporary file beside it when it cannot be restored either (one that can is restored).
TEST_F(FileSavedataTest, UnreadableMainAndItsTemporaryTwinAreKeptBeforeFirstStartSave) {
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // Covers text that does not parse, JSON whose top level is no object, a number too large for a
    // double, and nesting 200 levels deep. The last entry needs its explicit length, because a
    // plain literal would end at the leading zero byte.
    const std::string damaged[] = {
        "not json {",
        "",
        "[1, 2]",
        "\"text\"",
        "{\"start_time\": 1e400}",
        "{\"a\": " + deep + "}",
        std::string("\x00\xff\xfe", 3),
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        TempDir folder;
        folder.write("savedata_0", text);
        // Parses, but its start time is a string, so it cannot stand in for the damaged main file.
        // Its other content is still worth keeping, hence the second kept copy.
        const std::string twin = R"({"start_time": "9.5", "state_params": {"mny": 5.0}})";
        folder.write("savedata_0_tmp", twin);  // no start time: nothing to restore
        Savedata savedata(Savedata::file_storage([&] { return folder.folder(); }));
        logged.clear();
        EXPECT_EQ(savedata.start_time(), std::nullopt);
        savedata.set_start_time(Now);
        savedata.set_elapsed_time(0);
        savedata.save();
        const std::string out = logged.text();
        const std::string kept = folder.file("savedata_0.corrupt-1712000001");
        // One line for each load: the getter fails once, and set_start_time loads again because
        // the document is still empty. After that the document holds a key, so set_elapsed_time
        // and save add none.
        EXPECT_EQ(logged.count_starting("Exception "), 2);
        // The search string runs on into "save:", which pins the order: both old copies are put
        // aside before the new document is written. The second copy gets "-2" because the first
        // has just taken the plain name.
        EXPECT_NE(out.find("Kept unreadable save as " + kept + "\nKept temporary save as " + kept +
                           "-2\nsave:"),
                  std::string::npos)
            << out;
        EXPECT_EQ(folder.read("savedata_0.corrupt-1712000001"), text);
        EXPECT_EQ(folder.read("savedata_0.corrupt-1712000001-2"), twin);
        EXPECT_EQ(ordered_json::parse(*folder.read("savedata_0"))["start_time"], Now);
    }
}

TEST_F(FileSavedataTest, OversizedFileIsNotReadIntoMemory) {
    // Well-formed JSON, 11 characters over the limit (9 before the padding, 2 after), so only its
    // size can be the reason for refusing it.
    const std::string huge =
        "{\"pad\": \"" + std::string(fw::FileSaveStorage::MaxFileSize, 'x') + "\"}";
    dir.write("savedata_0", huge);
    Savedata savedata = make();
    logged.clear();
    EXPECT_EQ(savedata.start_time(), std::nullopt);
    savedata.set_start_time(Now);
    savedata.save();
    const std::string out = logged.text();
    EXPECT_NE(out.find("Exception save file too large: " + main_path), std::string::npos);
    // The oversized file is kept at full length, so refusing to read it does not cost its content.
    EXPECT_EQ(std::filesystem::file_size(dir.file("savedata_0.corrupt-1712000001")), huge.size());
}

// With no main file, the torn temporary one is treated as the save itself: it is kept under the
// main name's pattern. The plain kept name is already taken, so "-2" is used and the older copy
// stays as it was.
TEST_F(FileSavedataTest, UnreadableTmpIsKeptWhenItWasTheOnlyCopy) {
    dir.write("savedata_0_tmp", "{\"start_time\": ");
    dir.write("savedata_0.corrupt-1712000001", "an older one");
    Savedata savedata = make();
    logged.clear();
    savedata.set_start_time(Now);
    savedata.save();
    const std::string out = logged.text();
    EXPECT_NE(out.find("Kept unreadable save as " + dir.file("savedata_0.corrupt-1712000001-2")),
              std::string::npos);
    EXPECT_EQ(dir.read("savedata_0.corrupt-1712000001-2"), "{\"start_time\": ");
    EXPECT_EQ(dir.read("savedata_0.corrupt-1712000001"), "an older one");
}

TEST_F(FileSavedataTest, FailedSaveReportsAfterSaveLineAndKeepsDocument) {
    // The folder does not exist, so loading finds nothing, which is no failure, and only the write
    // throws.
    Savedata savedata(Savedata::file_storage([this] { return dir.folder() + "missing/"; }));
    logged.clear();
    savedata.set_start_time(5.0);
    savedata.save();
    const std::string out = logged.text();
    const std::string path = dir.folder() + "missing/savedata_0";
    // Everything before the first exception must be exactly the load and save lines, so the save
    // line is logged before the write is attempted.
    EXPECT_EQ(out.substr(0, out.find("Exception ")), "load:" + path + "\nsave:" + path + "\n");
    EXPECT_EQ(logged.count_starting("Exception "), 1);
    EXPECT_EQ(savedata.data()["start_time"], 5.0);
    // The stamp is set in memory before writing and is not rolled back on failure, so a later save
    // can still store the whole document.
    EXPECT_EQ(savedata.data()["saved_time"], Now);
}

// The temporary name belongs to the game: whatever stands there is replaced, never written
// through or waited on. Only a folder there stops the save, with one failure line.
TEST_F(FileSavedataTest, WhateverStandsAtTheTemporaryNameIsReplaced) {
    const std::string stored = R"({"start_time": 1712000000.5, "elapsed_time": 3.0})";
    struct Case {
        const char* what;
        // Runs after the main file, "other" and "sub" exist. The void return type is what allows
        // ASSERT_EQ inside the lambdas.
        std::function<void(const TempDir&)> put;
        bool saves;
    } cases[] = {
#ifndef _WIN32  // Windows' links and devices at this name are tested in windows/
        {"link to another file",
         [](const TempDir& d) { fs::create_symlink(d.file("other"), d.file("savedata_0_tmp")); },
         true},
        {"link to the main file",
         [](const TempDir& d) { fs::create_symlink("savedata_0", d.file("savedata_0_tmp")); },
         true},
        {"dangling link",
         [](const TempDir& d) { fs::create_symlink(d.file("none"), d.file("savedata_0_tmp")); },
         true},
        {"link to a folder",
         [](const TempDir& d) { fs::create_symlink(d.file("sub"), d.file("savedata_0_tmp")); },
         true},
        {"FIFO",
         [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.file("savedata_0_tmp").c_str(), 0644), 0); },
         true},
#endif
        {"read-only file",
         [](const TempDir& d) {
             // Written first and made read-only afterwards; the other way round the write could be
             // refused.
             d.write("savedata_0_tmp", "stale");
             fs::permissions(d.file("savedata_0_tmp"), fs::perms::owner_read);
         },
         true},
        {"folder", [](const TempDir& d) { fs::create_directory(d.file("savedata_0_tmp")); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        folder.write("savedata_0", stored);
        folder.write("other", "someone else's file");
        fs::create_directory(folder.file("sub"));
        c.put(folder);
        Savedata savedata(Savedata::file_storage([&] { return folder.folder(); }));
        logged.clear();
        ASSERT_EQ(savedata.start_time(), 1712000000.5);
        savedata.set_elapsed_time(4.0);
        savedata.save();
        const std::string out = logged.text();
        EXPECT_EQ(folder.read("other"), "someone else's file");
        EXPECT_TRUE(fs::is_empty(folder.file("sub")));
        // symlink_status does not follow links. A save that moved the planted link onto the main
        // name would fail here, even if the link led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.file("savedata_0"))));
        const std::string main_text = folder.read("savedata_0").value_or("");
        if (c.saves) {
            EXPECT_EQ(logged.count_starting("Exception "), 0) << out;
            EXPECT_NE(main_text.find(R"("elapsed_time": 4.0)"), std::string::npos) << main_text;
            // Also looks at the name itself, since a plain exists() would report a leftover
            // dangling link as absent.
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file("savedata_0_tmp"))));
        } else {
            const std::string refused = "Exception cannot create " + folder.file("savedata_0_tmp");
            EXPECT_EQ(logged.count_starting(refused), 1) << out;
            // When the save is refused, the old file must stay byte for byte, while the document
            // in memory keeps the new 4.0 for another try.
            EXPECT_EQ(main_text, stored);
            EXPECT_EQ(savedata.data()["elapsed_time"], 4.0);
        }
    }
}

// The folder is looked up again at each use, so the three lines come from the getter, the setter's
// load and the save. No load or save line appears because there is no path to name.
TEST_F(FileSavedataTest, FolderLookupFailureIsReportedAtEachAccess) {
    Savedata savedata(Savedata::file_storage(
        []() -> std::string { throw std::runtime_error("no home folder"); }));
    logged.clear();
    EXPECT_EQ(savedata.start_time(), std::nullopt);
    savedata.set_start_time(5.0);
    savedata.save();
    EXPECT_EQ(logged.take(),
              "Exception no home folder\nException no home folder\nException no home folder\n");
}

// Counts reads to show when loading happens.
class SpyStorage : public fw::SaveStorage {
  public:
    // Holds the counter by reference because the Savedata takes ownership of the storage; the
    // test's own variable must outlive it.
    explicit SpyStorage(int& reads, std::optional<std::string> text)
        : reads_(reads), text_(std::move(text)) {}
    // Counts loads: each reads the main copy first.
    std::optional<std::string> read(Copy copy) override {
        // Leaves the second copy uncounted, so a load that falls back from the main copy to the
        // twin still counts as one.
        if (copy == Copy::Twin) return std::nullopt;
        ++reads_;
        return text_;
    }
    void write(const std::string& text) override { text_ = text; }
    std::string name(Copy) override { return "spy"; }
    std::optional<std::string> set_aside(Copy, const std::optional<std::string>&) override {
        return std::nullopt;
    }
    void put_twin_in_place(const std::string&) override {}

  private:
    int& reads_;
    std::optional<std::string> text_;
};

TEST(Savedata, LoadsLazilyAndOnlyWhileEmpty) {
    FakeClock clock(Now);
    int reads = 0;
    Savedata savedata(std::make_unique<SpyStorage>(reads, std::nullopt));
    EXPECT_EQ(reads, 0);
    savedata.start_time();
    savedata.elapsed_time();
    EXPECT_EQ(reads, 2);
    // The setter loads first, giving the third read. The value is an empty object, but the key now
    // exists, so the document is no longer empty and later calls read nothing.
    savedata.set_state_params(ordered_json::object());
    EXPECT_EQ(reads, 3);
    savedata.start_time();
    savedata.save();
    EXPECT_EQ(reads, 3);

    int stored_reads = 0;
    Savedata stored(std::make_unique<SpyStorage>(stored_reads, R"({"start_time": 1.0})"));
    // Stamping the time also loads first, so the stored start_time is not lost. The getter after
    // it needs no second read.
    stored.set_saved_time();
    stored.start_time();
    EXPECT_EQ(stored_reads, 1);
}

// ---- browser backend

class BrowserSavedataTest : public testing::Test {
  protected:
    FakeClock clock{Now};
    LogCapture logged;
    // Shared with the MemoryStore handed to Savedata, so a test can plant entries, change them and
    // inspect them after the store itself has been moved away.
    std::shared_ptr<MemoryStore::Contents> store = std::make_shared<MemoryStore::Contents>();

    Savedata make() {
        return Savedata(Savedata::browser_storage(std::make_unique<MemoryStore>(store)));
    }
};

// Unlike the file backend, finding nothing under either key is reported as an exception. It is
// logged three times, by two getters and the first setter; set_elapsed_time finds a key in the
// document and does not load.
TEST_F(BrowserSavedataTest, NothingStoredFailsAtEachAccessUntilAKeyIsWritten) {
    Savedata savedata = make();
    logged.clear();
    EXPECT_EQ(savedata.start_time(), std::nullopt);
    EXPECT_EQ(savedata.elapsed_time(), 0.0);
    savedata.set_start_time(1712000000.5);
    savedata.set_elapsed_time(0);
    savedata.save();
    const std::string failure = "Exception no save document stored under purrholm_savedata_0\n";
    EXPECT_EQ(logged.take(), failure + failure + failure);
    // The temporary key is written before the main one, so an interruption between the two leaves
    // a complete copy under one of them.
    EXPECT_EQ(store->set_calls,
              (std::vector<std::string>{"purrholm_savedata_0_tmp", "purrholm_savedata_0"}));
    const std::string expected =
        R"({"start_time": 1712000000.5, "elapsed_time": 0, "saved_time": 1712000001.25})";
    EXPECT_EQ(store->items["purrholm_savedata_0"], expected);
    // There is no move here, so after a save both keys hold the same text.
    EXPECT_EQ(store->items["purrholm_savedata_0_tmp"], expected);
}

TEST_F(BrowserSavedataTest, WhichKeyIsRead) {
    struct Case {
        std::optional<std::string> main, tmp;
        std::optional<double> start;
    } cases[] = {
        {std::string(""), std::string(R"({"start_time": 7.5})"), 7.5},
        {std::nullopt, std::string(R"({"start_time": 7.5})"), 7.5},
        {std::string(R"({"start_time": 1.5})"), std::string(R"({"start_time": 9.5})"), 1.5},
    };
    for (const auto& c : cases) {
        // The contents are shared by all cases in the loop, so entries left from the previous one
        // have to go first.
        store->items.clear();
        if (c.main) store->items["purrholm_savedata_0"] = *c.main;
        if (c.tmp) store->items["purrholm_savedata_0_tmp"] = *c.tmp;
        Savedata savedata = make();
        logged.clear();
        EXPECT_EQ(savedata.start_time(), c.start);
        EXPECT_EQ(logged.take(), "");
    }
}

TEST_F(BrowserSavedataTest, SaveIsSilentAndFailuresAreCaught) {
    store->items["purrholm_savedata_0"] = R"({"start_time": 1.5})";
    Savedata savedata = make();
    logged.clear();
    // Nothing has been accessed yet, so save performs the load itself; otherwise start_time would
    // be missing from what it writes and from the document checked at the end.
    savedata.save();
    EXPECT_EQ(logged.take(), "");
    // Cut off only after a successful load, so the single exception comes from writing, and the
    // loaded document must survive it.
    store->unreachable = true;
    logged.clear();
    savedata.save();
    EXPECT_EQ(logged.take(), "Exception storage unreachable\n");
    EXPECT_EQ(savedata.data()["start_time"], 1.5);
}

// Both keys are written alike, so the temporary one is kept only when it holds something else.
TEST_F(BrowserSavedataTest, UnreadableMainKeyAndADifferentTemporaryKeyAreKept) {
    const std::string main = "{{", newer = R"({"start_time": null, "state_params": {}})";
    const std::string kept = "purrholm_savedata_0.corrupt-1712000001";
    // A temporary key equal to the main one adds nothing and is not kept twice; one with different
    // text gets the "-2" name.
    struct Case {
        std::string tmp;
        std::vector<std::string> kept_keys;
    } cases[] = {
        {newer, {kept, kept + "-2"}},
        {main, {kept}},
        {"", {kept}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmp);
        store->items = {{"purrholm_savedata_0", main}, {"purrholm_savedata_0_tmp", c.tmp}};
        Savedata savedata = make();
        logged.clear();
        savedata.start_over(Now);
        savedata.save();
        const std::string out = logged.text();
        std::vector<std::string> kept_keys;
        for (const auto& [key, text] : store->items) {
            if (key.find(".corrupt-") != std::string::npos) kept_keys.push_back(key);
        }
        // Compares as a sequence, so it relies on the store yielding the plain kept name before
        // the one ending in "-2".
        EXPECT_EQ(kept_keys, c.kept_keys);
        EXPECT_EQ(store->items[kept], main);
        if (c.kept_keys.size() == 2) {
            EXPECT_EQ(store->items[kept + "-2"], newer);
            EXPECT_NE(out.find("Kept temporary save as " + kept + "-2\n"), std::string::npos);
        }
        EXPECT_EQ(store->items["purrholm_savedata_0_tmp"], store->items["purrholm_savedata_0"]);
    }
}

// A first start over a document that parses but cannot be restored: the new document starts
// empty, and the old one is kept under a key of its own, never over an earlier kept one.
TEST_F(BrowserSavedataTest, StartOverKeepsTheStoredDocumentAndWritesAFreshOne) {
    // Parses, but a start time of 0 is unusable. The log therefore says "unusable" rather than
    // "unreadable", and no exception line is expected.
    const std::string stored = R"({"start_time": 0, "state_params": {"mny": 777.0}, "x": 1})";
    store->items = {{"purrholm_savedata_0", stored},
                    {"purrholm_savedata_0.corrupt-1712000001", "kept earlier"}};
    Savedata savedata = make();
    logged.clear();
    ASSERT_EQ(savedata.start_time(), std::nullopt);
    // The loaded document holds three keys, so merely setting a start time would carry the old mny
    // and x into the new game. start_over drops them, and as it leaves start_time set, the next
    // setter does not load the old document again.
    savedata.start_over(Now);
    savedata.set_elapsed_time(0);
    savedata.save();
    EXPECT_EQ(logged.take(),
              "Kept unusable save as purrholm_savedata_0.corrupt-1712000001-2\n");
    EXPECT_EQ(store->items["purrholm_savedata_0.corrupt-1712000001"], "kept earlier");
    EXPECT_EQ(store->items["purrholm_savedata_0.corrupt-1712000001-2"], stored);
    EXPECT_EQ(store->items["purrholm_savedata_0"],
              R"({"start_time": 1712000001.25, "elapsed_time": 0, "saved_time": 1712000001.25})");
}

// Goes through set_start_time instead of start_over: a failed read is enough for the old text to
// be kept at the next save.
TEST_F(BrowserSavedataTest, UnreadableMainKeyIsKept) {
    store->items["purrholm_savedata_0"] = "{{";
    Savedata savedata = make();
    logged.clear();
    savedata.set_start_time(Now);
    savedata.save();
    const std::string out = logged.text();
    EXPECT_NE(out.find("Kept unreadable save as purrholm_savedata_0.corrupt-1712000001\n"),
              std::string::npos);
    EXPECT_EQ(store->items["purrholm_savedata_0.corrupt-1712000001"], "{{");
    EXPECT_EQ(ordered_json::parse(store->items["purrholm_savedata_0"])["start_time"], Now);
}

}  // namespace savedata_test
