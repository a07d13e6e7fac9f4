/*
 * Pins down how Params prints, writes itself as JSON, copies and loads, and how PublicParams
 * snapshots it. The load tests feed parsed or hand-built JSON to a record and compare its fields,
 * its items or its rewritten text with literal expectations. Exact output text is compared, so a
 * changed default, member order or number format shows up here. Loading logs a line for each item
 * it creates, so a LogCapture is held around such calls, either to keep them quiet or to compare
 * the log.
 */
#include "params.h"

#include <gtest/gtest.h>

#include <string>

#include "support/log_capture.h"
#include "support/printers.h"
#include "text_format.h"

namespace params_test {

using nlohmann::ordered_json;

// The capture is set up before the item is made, so whatever creation logs is caught here and
// stays out of the calling test's own capture.
Item stored(ItemKind kind, double quality) {
    LogCapture logged;
    Item item = Item::of_raw_quality(kind, quality);
    return item;
}

// Loads quietly; returns what loading printed.
std::string load_into(Params& params, const std::optional<ordered_json>& object) {
    // Must be in place before load runs, because the text is taken from it afterwards.
    LogCapture logged;
    params.load(object);
    return logged.take();
}

TEST(Params, ResetRecordPrintsAndWritesExactly) {
    const Params p;
    EXPECT_EQ(p.str(),
              "Params:\n"
              " act: FurnitureKind.Empty   stt: StateKind.Idle   stm: 0.80   hlt: 1.00\n"
              " cct: 1.00   ext: 0.00   idt: 0.00   mxt: 0.00   rdt: 0.00\n"
              " slt: 0.00   clt: 0.00   cha: 0.00   skl: 1.00   mny: 100.00\n"
              "[]");
    // With no items, cha is written as the integer 0, while the real-valued members around it keep
    // a decimal point. In str() the same value prints as 0.00.
    EXPECT_EQ(text_format::json_text(p.dict()),
              R"({"act": 0, "stt": 0, "stm": 0.8, "hlt": 1.0, "cct": 1.0, "ext": 0.0, "idt": 0.0, )"
              R"("mxt": 0.0, "rdt": 0.0, "slt": 0.0, "clt": 0.0, "cha": 0, "skl": 1.0, )"
              R"("mny": 100.0, "itm": []})");
}

TEST(Params, ItemsPrintWithTrailingSeparatorAndWriteAsPairs) {
    Params p;
    p.act = FurnitureKind::Caldron;
    p.stt = StateKind::Synthesizing;
    p.itm = {stored(ItemKind::Neutralizer, 0.0081234), stored(ItemKind::Bomb, 0.0093)};
    const std::string text = p.str();
    // Everything after the last line break is the item list. Quality is shown to four decimals, so
    // 0.0081234 prints as 0.0081, while the JSON below keeps all its digits.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1),
              "[(ItemKind.Neutralizer, 0.0081), (ItemKind.Bomb, 0.0093), ]");
    EXPECT_NE(text.find(" act: FurnitureKind.Caldron   stt: StateKind.Synthesizing   "),
              std::string::npos);
    const std::string json = text_format::json_text(p.dict());
    EXPECT_NE(json.find(R"("act": 3, "stt": 1, )"), std::string::npos);
    // The expected value fits a sum in which a Neutralizer adds 0.1 * (1 - quality) and a Bomb 0.2
    // * (1 - quality): 0.09918766 + 0.19814 = 0.29732766.
    EXPECT_NE(json.find(R"("cha": 0.29732766, )"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("itm": [[1, 0.0081234], [2, 0.0093]])"), std::string::npos);
}

TEST(Params, ChaoticityIsCappedSum) {
    Params p;
    EXPECT_EQ(p.cha(), 0.0);
    p.itm = {stored(ItemKind::Neutralizer, 0.5), stored(ItemKind::Bomb, 0.5)};
    EXPECT_DOUBLE_EQ(p.cha(), 0.15);
    // Six Bombs of quality 0 add 0.2 each to the 0.15 above. The plain sum would be 1.35, so the
    // exact 1.0 shows the cap.
    for (int i = 0; i < 6; ++i) p.itm.push_back(stored(ItemKind::Bomb, 0.0));
    EXPECT_EQ(p.cha(), 1.0);
    EXPECT_DOUBLE_EQ(PublicParams(p).chaoticity, 1.0);
}

TEST(Params, CopyOwnsItsItemSequence) {
    Params original;
    original.itm = {stored(ItemKind::Neutralizer, 0.5)};
    Params copy = original.copy();
    copy.itm.push_back(stored(ItemKind::Bomb, 0.25));
    copy.itm.erase(copy.itm.begin());
    ASSERT_EQ(original.itm.size(), 1u);
    // Both sequences end with one item, so the sizes alone would not reveal shared storage. A
    // shared sequence would hold 0.25 here.
    EXPECT_EQ(original.itm[0].quality(), 0.5);
    EXPECT_EQ(copy.itm.size(), 1u);
}

TEST(Params, LoadOfNothingChangesNothing) {
    // No value, an empty object and JSON that is no object at all leave the record alone, items
    // included. A non-empty object without "itm" is different: it empties the items, as the next
    // test shows.
    const std::optional<ordered_json> nothing_cases[] = {
        std::nullopt,         ordered_json::object(), ordered_json::array({1, 2}),
        ordered_json("text"), ordered_json(3.5),      ordered_json(nullptr)};
    for (const auto& object : nothing_cases) {
        Params p;
        // Moved off its default of 0.8, so a load that reset the record would be noticed.
        p.stm = 0.3;
        p.itm = {stored(ItemKind::Neutralizer, 0.5)};
        EXPECT_EQ(load_into(p, object), "");
        EXPECT_EQ(p.stm, 0.3);
        EXPECT_EQ(p.itm.size(), 1u);
    }
}

TEST(Params, LoadSetsPresentMembersAndReplacesItems) {
    Params p;
    p.itm = {stored(ItemKind::Neutralizer, 0.5)};
    // The stored cha is not taken over, since cha() is worked out from the items: with "itm"
    // absent the list becomes empty and the result is 0.0, not 0.9.
    load_into(p, ordered_json::parse(R"({"stm": 0.25, "cha": 0.9})"));
    EXPECT_EQ(p.stm, 0.25);
    EXPECT_TRUE(p.itm.empty());
    EXPECT_EQ(p.cha(), 0.0);
    EXPECT_EQ(p.hlt, 1.0);
}

TEST(Params, LoadRoundTripsAWrittenRecord) {
    Params p;
    p.act = FurnitureKind::Broom;
    p.stt = StateKind::Cleaning;
    p.stm = 0.123456789;
    p.ext = 43200.25;
    p.skl = 52.5;
    p.mny = 1e-07;
    p.itm = {stored(ItemKind::Neutralizer, 0.004), stored(ItemKind::Bomb, 1.0)};
    // Starts from the defaults, so matching texts show that the changed values travelled through
    // the JSON.
    Params q;
    const std::string log = load_into(q, ordered_json::parse(text_format::json_text(p.dict())));
    EXPECT_EQ(log, "Creating item of quality 0.004\nCreating item of quality 1.0\n");
    EXPECT_EQ(text_format::json_text(q.dict()), text_format::json_text(p.dict()));
    EXPECT_EQ(q.str(), p.str());
}

// A stored value of the wrong type or out of range keeps the field's value.
TEST(Params, LoadKeepsFieldsForUnusableValues) {
    // Both kinds are numbered from 0, so the member count is the first value out of range.
    // Deriving it keeps the case at the boundary when a kind gains a member.
    const std::string past_the_last =
        R"({"act": )" + std::to_string(member_count<FurnitureKind>()) + R"(, "stt": )" +
        std::to_string(member_count<StateKind>()) + "}";
    // A kind accepts a whole number written as a real, so 3.0 gives Caldron, but not 2.5, a
    // boolean, a string or null. The huge numbers must be refused rather than wrapped or cast into
    // a kind. Real-valued members take finite numbers as they stand, even -7.5 or 1e300.
    struct Case {
        std::string json;
        FurnitureKind act;
        StateKind stt;
        double stm;
        double mny;
        bool whole;  // everything stored was taken as it stands
    } cases[] = {
        {R"({"act": 3, "stt": 2, "stm": 1, "mny": 5})", FurnitureKind::Caldron, StateKind::Sleeping,
         1.0, 5.0, true},
        {R"({"act": 3.0, "stt": 4.0})", FurnitureKind::Caldron, StateKind::Cleaning, 0.8, 100.0, true},
        {past_the_last, FurnitureKind::Empty, StateKind::Idle, 0.8, 100.0, false},
        {R"({"act": -1, "stt": -1})", FurnitureKind::Empty, StateKind::Idle, 0.8, 100.0, false},
        {R"({"act": 2.5, "stt": true})", FurnitureKind::Empty, StateKind::Idle, 0.8, 100.0, false},
        {R"({"act": "3", "stt": null})", FurnitureKind::Empty, StateKind::Idle, 0.8, 100.0, false},
        {R"({"act": 18446744073709551615, "stt": 1e300})", FurnitureKind::Empty, StateKind::Idle,
         0.8, 100.0, false},
        {R"({"stm": "high", "mny": [1]})", FurnitureKind::Empty, StateKind::Idle, 0.8, 100.0, false},
        {R"({"stm": false, "mny": {"v": 1}})", FurnitureKind::Empty, StateKind::Idle, 0.8, 100.0, false},
        {R"({"stm": -7.5, "mny": 1e300})", FurnitureKind::Empty, StateKind::Idle, -7.5, 1e300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Params p;
        LogCapture quiet;
        // A false result means that something stored was not used; it does not mean that the load
        // was abandoned.
        EXPECT_EQ(p.load(ordered_json::parse(c.json)), c.whole);
        EXPECT_EQ(p.act, c.act);
        EXPECT_EQ(p.stt, c.stt);
        EXPECT_EQ(p.stm, c.stm);
        EXPECT_EQ(p.mny, c.mny);
    }
}

// The reader never yields these, but a document built in memory can hold them.
TEST(Params, LoadKeepsFieldsForNonFiniteNumbers) {
    Params p;
    // In nlohmann's initializer lists, a list of pairs becomes an object only if each pair starts
    // with a string. The outer list is therefore an object and "itm" an array of arrays, of which
    // only the last has a finite quality.
    load_into(p, ordered_json{{"stm", INFINITY},
                              {"mny", -INFINITY},
                              {"skl", NAN},
                              {"itm", {{1, NAN}, {1, INFINITY}, {1, 0.5}}}});
    EXPECT_EQ(p.stm, 0.8);
    EXPECT_EQ(p.mny, 100.0);
    EXPECT_EQ(p.skl, 1.0);
    EXPECT_EQ(p.itm.size(), 1u);
}

// Items are rebuilt with their stored quality exactly, in or out of the range play makes; only
// what does not start with a [kind, quality] pair of a known kind is left out.
TEST(Params, LoadSkipsUnusableItems) {
    Params p;
    // The second item's kind is the first value past the last one.
    const std::string past_the_last =
        std::to_string(EnumInfo<ItemKind>::first + member_count<ItemKind>());
    LogCapture logged;
    // Five of the twelve entries survive: the first, the three from [2, 1.5] to [1.0, 0.0], and
    // the last. Kind 0 lies before the first item kind, and 1.0 passes as kind 1.
    EXPECT_FALSE(p.load(ordered_json::parse(R"({"itm": [[1, 0.5], [)" + past_the_last + R"(, 0.5],
        [0, 0.5], [1, "x"], [1], "pair", [2, 1.5], [2, -0.1], [1.0, 0.0],
        [null, 0.5], [true, 0.5], [2, 0.25]]})")));
    ASSERT_EQ(p.itm.size(), 5u);
    EXPECT_EQ(p.itm[0].kind(), ItemKind::Neutralizer);
    EXPECT_EQ(p.itm[1].quality(), 1.5);
    EXPECT_EQ(p.itm[2].quality(), -0.1);
    EXPECT_EQ(p.itm[3].quality(), 0.0);
    EXPECT_EQ(p.itm[4].kind(), ItemKind::Bomb);
    EXPECT_EQ(p.itm[4].quality(), 0.25);
    // Skipped entries log no creation line, so there are five lines, in stored order.
    EXPECT_EQ(logged.take(),
              "Creating item of quality 0.5\nCreating item of quality 1.5\n"
              "Creating item of quality -0.1\nCreating item of quality 0.0\n"
              "Creating item of quality 0.25\n");

    // An object in place of the list is unusable, yet it still clears the five items left from the
    // load above.
    EXPECT_FALSE(p.load(ordered_json::parse(R"({"itm": {"0": [1, 0.5]}})")));
    EXPECT_TRUE(p.itm.empty());
    EXPECT_TRUE(p.load(ordered_json::parse(R"({"itm": [[1, 7.25], [2, -3.0]]})")));
    EXPECT_EQ(p.itm.size(), 2u);
}

// Far more items than play makes are all kept, as many as are stored, with nothing said.
TEST(Params, LoadKeepsEveryStoredItem) {
    for (const std::size_t stored : {std::size_t{1500}, std::size_t{10050}}) {
        SCOPED_TRACE(stored);
        ordered_json items = ordered_json::array();
        // The target is already an array, so the braces add one nested pair and not a key with its
        // value.
        for (std::size_t i = 0; i < stored; ++i) items.push_back({1, 0.5});
        Params p;
        LogCapture logged;
        EXPECT_TRUE(p.load(ordered_json{{"itm", items}}));
        EXPECT_EQ(p.itm.size(), stored);
        // The creation lines are in the log too, so it is searched for these words and not
        // expected to be empty.
        EXPECT_EQ(logged.text().find("stored items"), std::string::npos);
    }
}

// What a newer version stored and this one does not know goes back out unchanged: members of
// the record after the known ones in their stored order, an item's further elements after its
// quality, through sales of the items before it. Without them the object is as before.
TEST(Params, KeepsWhatANewerVersionStored) {
    // "zzz" stays ahead of "aaa", which sorting by name would reverse. A stored cha is not treated
    // as an unknown member but worked out afresh: 0.7 in the second case comes back as 0.05, from
    // one Neutralizer of quality 0.5.
    struct Case {
        const char* stored;
        const char* written;
    } cases[] = {
        {R"({"zzz": [1, {"a": 2}], "stm": 0.5, "aaa": "x", "itm": [[1, 0.5, "blue", 3], [2, 0.25]]})",
         R"({"act": 0, "stt": 0, "stm": 0.5, "hlt": 1.0, "cct": 1.0, "ext": 0.0, "idt": 0.0, )"
         R"("mxt": 0.0, "rdt": 0.0, "slt": 0.0, "clt": 0.0, "cha": 0.2, "skl": 1.0, )"
         R"("mny": 100.0, "itm": [[1, 0.5, "blue", 3], [2, 0.25]], "zzz": [1, {"a": 2}], )"
         R"("aaa": "x"})"},
        {R"({"stm": 0.5, "cha": 0.7, "itm": [[1, 0.5]]})",
         R"({"act": 0, "stt": 0, "stm": 0.5, "hlt": 1.0, "cct": 1.0, "ext": 0.0, "idt": 0.0, )"
         R"("mxt": 0.0, "rdt": 0.0, "slt": 0.0, "clt": 0.0, "cha": 0.05, "skl": 1.0, )"
         R"("mny": 100.0, "itm": [[1, 0.5]]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Params p;
        LogCapture logged;
        EXPECT_TRUE(p.load(ordered_json::parse(c.stored)));
        EXPECT_EQ(text_format::json_text(p.dict()), c.written);
        // A copy must carry the unknown members as well, or saving from a copy would lose them.
        EXPECT_EQ(text_format::json_text(p.copy().dict()), c.written);
    }
    Params p;
    LogCapture logged;
    p.load(ordered_json::parse(R"({"itm": [[2, 0.25], [1, 0.5, "blue"]], "new": 1})"));
    // Further elements have to travel with their item. If they were held by position, "blue" would
    // no longer match its item after this erase.
    p.itm.erase(p.itm.begin());  // a sale
    EXPECT_EQ(p.dict()["itm"], ordered_json::parse(R"([[1, 0.5, "blue"]])"));
    p.reset();
    // Fifteen is the number of known members; a leftover "new" would make it sixteen.
    EXPECT_EQ(p.dict().size(), 15u) << "a reset record carries nothing from the old one";
}

TEST(PublicParams, SnapshotsTheSixValues) {
    Params p;
    p.stm = 0.1;
    p.hlt = 0.2;
    p.cct = 0.3;
    p.mny = 42;
    p.skl = 7;
    p.itm = {stored(ItemKind::Neutralizer, 0.5)};
    const PublicParams snapshot(p);
    // Changed only after the snapshot was built. If the snapshot referred to p instead of holding
    // values, stamina would read 0.9 below.
    p.stm = 0.9;
    EXPECT_EQ(snapshot.stamina, 0.1);
    EXPECT_EQ(snapshot.health, 0.2);
    EXPECT_EQ(snapshot.concentration, 0.3);
    EXPECT_DOUBLE_EQ(snapshot.chaoticity, 0.05);
    EXPECT_EQ(snapshot.money, 42);
    EXPECT_EQ(snapshot.skill, 7);
}

}  // namespace params_test
