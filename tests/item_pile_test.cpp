/*
 * Checks how ItemPile orders, places and draws items around the cat. update() takes the record and
 * the cat's y, and leaves a depth-sorted list and the placed entries; show_behind() and
 * show_ahead() then draw the two halves, between which the cat is drawn. The drawing tests clear
 * the headless screen to 0 and read its pixels back, so anything other than 0 was drawn.
 */
#include "item_pile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/headless_game.h"
#include "support/log_capture.h"
#include "support/printers.h"

namespace item_pile_test {

class ItemPileTest : public ::testing::Test {
protected:
    // Declared before the pile, so it is built first and destroyed last.
    LogCapture quiet;  // item creation logs a line
    void SetUp() override {
        game_test::install_headless();
        pile = std::make_unique<ItemPile>();
    }

    // Fixes the quality instead of drawing it at random. An item's position follows from its
    // quality, so the layout is the same in each run.
    static Item item(double quality, ItemKind kind = ItemKind::Neutralizer) {
        return Item::of_raw_quality(kind, quality);
    }
    static std::vector<double> ys(const std::vector<Item>& items) {
        std::vector<double> result;
        for (const Item& i : items) result.push_back(i.y());
        return result;
    }

    std::unique_ptr<ItemPile> pile;
};

TEST_F(ItemPileTest, NoItemsDrawNothing) {
    pile->update({}, 200);
    fw::cls(0);
    pile->show_behind();
    pile->show_ahead();
    for (fw::Index p : fw::screen().pixels()) ASSERT_EQ(p, 0);
}

// With x and y in [0, 1), centres fall in 230 to 280 across and 150 to 220 down, and feet in 174
// to 244. An x of 0.5 gives 255.
TEST_F(ItemPileTest, PlacesCentresInTheRangeWithFeetTwentyFourBelow) {
    Item a = item(0.42);
    const ItemPile::Placed placed = ItemPile::place(a);
    EXPECT_DOUBLE_EQ(placed.center.x, 230 + a.x() * 50);
    EXPECT_DOUBLE_EQ(placed.center.y, 150 + a.y() * 70);
    EXPECT_DOUBLE_EQ(placed.foot, placed.center.y + 24);
    EXPECT_EQ(placed.label, "42");
}

// A pile far larger than play makes: the items that later ones cover entirely are not drawn,
// and the picture is the same pixel for pixel with a cat (here a block) drawn between the
// items behind it and those in front, wherever it stands.
TEST_F(ItemPileTest, CoveredItemsAreNotDrawnAndThePictureStaysTheSame) {
    std::vector<Item> record;
    // 7919 and 9950 share no factor, so all 3000 qualities differ, from 0.005 up to at most
    // 0.9999. For i = 2, 15838 % 9950 is 5888, which gives 0.5938.
    for (int i = 0; i < 3000; ++i) record.push_back(item(0.005 + (i * 7919 % 9950) / 10000.0));
    const auto draw = [&] {
        fw::cls(0);
        pile->show_behind();
        fw::rect(240, 160, 30, 40, 3);
        pile->show_ahead();
        return fw::screen().pixels();
    };
    // Feet lie between 174 and 244, so at 120 the whole pile is ahead of the cat, at 260 all of it
    // is behind, and 185 can split it.
    for (const double cat_y : {120.0, 185.0, 260.0}) {
        SCOPED_TRACE(cat_y);
        pile->update(record, cat_y);
        const auto as_drawn = draw();
        const auto culled = pile->placed;
        const auto hidden = std::count_if(culled.begin(), culled.end(),
                                          [](const ItemPile::Placed& p) { return p.hidden; });
        EXPECT_GT(hidden, 1500) << "most lie under others";
        EXPECT_LT(hidden, 3000);
        // Clearing the flags makes the second draw() paint the covered items too, in the same
        // order.
        for (auto& p : pile->placed) p.hidden = false;
        EXPECT_EQ(as_drawn, draw()) << "every item drawn gives the same picture";
        pile->placed = culled;
    }
}

TEST_F(ItemPileTest, SortsByDepthWithoutReorderingTheRecord) {
    const std::vector<Item> record = {item(0.11), item(0.52), item(0.93), item(0.34), item(0.75)};
    const std::vector<double> record_ys = ys(record);
    pile->update(record, 200);
    const std::vector<double> pile_ys = ys(*pile->items);
    EXPECT_TRUE(std::is_sorted(pile_ys.begin(), pile_ys.end()));
    EXPECT_EQ(ys(record), record_ys);
    ASSERT_EQ(pile->placed.size(), record.size());
}

// Equal qualities give equal depths, so the sort must be stable. The bomb comes first although its
// enumeration value is the higher, which rules out ordering ties by kind.
TEST_F(ItemPileTest, EqualDepthsKeepTheRecordOrder) {
    const std::vector<Item> record = {item(0.5, ItemKind::Bomb), item(0.2),
                                      item(0.5, ItemKind::Neutralizer)};
    pile->update(record, 200);
    std::vector<ItemKind> kinds_at_half;
    for (const Item& i : *pile->items) {
        if (i.quality() == 0.5) kinds_at_half.push_back(i.kind());
    }
    EXPECT_EQ(kinds_at_half, (std::vector<ItemKind>{ItemKind::Bomb, ItemKind::Neutralizer}));
}

TEST_F(ItemPileTest, FootAtTheCatsFootIsBehindAndMovesAheadAsTheCatPasses) {
    Item a = item(0.37);
    const double foot = ItemPile::place(a).foot;
    struct Case {
        double cat_y;
        bool behind;
    };
    // A foot level with the cat's counts as behind; only a foot below it on the screen, here by
    // 0.5, is ahead. Each half is drawn on a cleared screen, which shows that the item appears in
    // exactly one.
    for (const Case& c : {Case{foot, true}, Case{foot + 0.5, true}, Case{foot - 0.5, false}}) {
        pile->update({a}, c.cat_y);
        fw::cls(0);
        pile->show_behind();
        bool drew_behind = false;
        for (fw::Index p : fw::screen().pixels()) drew_behind |= p != 0;
        fw::cls(0);
        pile->show_ahead();
        bool drew_ahead = false;
        for (fw::Index p : fw::screen().pixels()) drew_ahead |= p != 0;
        EXPECT_EQ(drew_behind, c.behind) << c.cat_y;
        EXPECT_EQ(drew_ahead, !c.behind) << c.cat_y;
    }
}

}  // namespace item_pile_test
