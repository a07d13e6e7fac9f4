/*
 * Checks an Item from creation to the numbers derived from it. The constructor logs the requested
 * quality and draws the real one from a range, while of_raw_quality() logs too but keeps the given
 * quality as it is. Position, price, chaoticity, whole hundredths and text all follow from the
 * quality, some also from the kind. Tests that need exact values replace the random source or use
 * of_raw_quality().
 */
#include "item.h"

#include <gtest/gtest.h>

#include <limits>

#include <set>
#include <utility>

#include "support/log_capture.h"
#include "support/printers.h"

namespace item_test {

TEST(ItemKind, SharesTheEnumerationVocabulary) {
    EXPECT_EQ(printable(ItemKind::Neutralizer), "ItemKind.Neutralizer");
    EXPECT_EQ(printable(ItemKind::Bomb), "ItemKind.Bomb");
    EXPECT_EQ(value_of(ItemKind::Bomb), 2);
    EXPECT_EQ(from_value<ItemKind>(0), std::nullopt);
    EXPECT_EQ(from_value<ItemKind>(1), ItemKind::Neutralizer);
    EXPECT_EQ(from_value<ItemKind>(2), ItemKind::Bomb);
    // Worked out from the enumeration itself, so a kind added at the end does not make this check
    // stale.
    const int past_the_last = EnumInfo<ItemKind>::first + member_count<ItemKind>();
    EXPECT_EQ(from_value<ItemKind>(past_the_last), std::nullopt);
}

// Records the range each draw is asked for and answers its low end.
class RangeSpy {
  public:
    RangeSpy() {
        // The source is shared by all items and the lambda holds this, so the destructor must take
        // it out before the spy is gone.
        Item::set_quality_source_for_tests([this](double low, double high) {
            range = {low, high};
            return low;
        });
    }
    ~RangeSpy() { Item::set_quality_source_for_tests(nullptr); }
    std::pair<double, double> range;
};

// The request is limited to 0.01 to 1.0 for the top of the range, and the bottom is half the top:
// 2.5 gives 0.5 to 1.0, and 0.3 gives 0.15 to 0.3. The log shows the request before that limit.
TEST(Item, CreationLogsRequestAndDrawsFromClampedRange) {
    struct Case {
        double request;
        const char* line;
        double low, high;
    } cases[] = {
        {0.0, "Creating item of quality 0.0\n", 0.005, 0.01},
        {2.5, "Creating item of quality 2.5\n", 0.5, 1.0},
        {0.3, "Creating item of quality 0.3\n", 0.15, 0.3},
        {0.009791666666666667, "Creating item of quality 0.009791666666666667\n", 0.005, 0.01},
        {5e-05, "Creating item of quality 5e-05\n", 0.005, 0.01},
    };
    RangeSpy spy;
    for (const auto& c : cases) {
        LogCapture logged;
        const Item item(ItemKind::Neutralizer, c.request);
        EXPECT_EQ(logged.take(), c.line);
        EXPECT_DOUBLE_EQ(spy.range.first, c.low);
        EXPECT_DOUBLE_EQ(spy.range.second, c.high);
        EXPECT_DOUBLE_EQ(item.quality(), c.low);
    }
}

TEST(Item, EntropyDrawsStayInRangeAndDiffer) {
    std::set<double> seen;
    LogCapture logged;
    for (int i = 0; i < 200; ++i) {
        const Item item(ItemKind::Neutralizer, 0.6);
        ASSERT_GE(item.quality(), 0.3);
        ASSERT_LE(item.quality(), 0.6);
        seen.insert(item.quality());
    }
    // Leaves room for a few repeats among the 200 draws, but a fixed or coarse source fails.
    EXPECT_GT(seen.size(), 190u);
}

// 0.004 lies below 0.005, the lowest quality a draw can give, so limiting or redrawing it would
// show.
TEST(Item, RebuiltItemKeepsStoredQualityExactly) {
    LogCapture logged;
    const Item item = Item::of_raw_quality(ItemKind::Bomb, 0.004);
    EXPECT_EQ(logged.take(), "Creating item of quality 0.004\n");
    EXPECT_EQ(item.quality(), 0.004);
    EXPECT_EQ(item.kind(), ItemKind::Bomb);
}

TEST(Item, PilePositionDependsOnQualityAlone) {
    LogCapture logged;
    const Item a = Item::of_raw_quality(ItemKind::Neutralizer, 0.5);
    const Item b = Item::of_raw_quality(ItemKind::Bomb, 0.5);
    const Item c = Item::of_raw_quality(ItemKind::Neutralizer, 0.51);
    EXPECT_EQ(a.x(), b.x());
    EXPECT_EQ(a.y(), b.y());
    EXPECT_NE(a.x(), c.x());
    EXPECT_NE(a.x(), a.y());
    EXPECT_EQ(a.x(), a.x());  // cached value
    // The same in every run and on every standard library: a mt19937_64 seeded with the bits
    // of 5000.0 (and of 5001.0), its first output scaled to [0, 1).
    EXPECT_EQ(a.x(), 0x1.5ca12aa551fd2p-2);
    // Compared exactly, about 0.340 for x and 0.045 for y: a change of seed or scaling would move
    // the items of existing piles.
    EXPECT_EQ(a.y(), 0x1.7332bd6ca0a9p-5);
}

TEST(Item, PilePositionsAreUniformFractions) {
    LogCapture logged;
    int low_half = 0;
    for (int i = 0; i < 1000; ++i) {
        const Item item = Item::of_raw_quality(ItemKind::Neutralizer, i / 1000.0);
        ASSERT_GE(item.x(), 0.0);
        ASSERT_LT(item.x(), 1.0);
        ASSERT_GE(item.y(), 0.0);
        ASSERT_LT(item.y(), 1.0);
        low_half += item.x() < 0.5;
    }
    // 500 are expected with a standard deviation near 16, so the bounds allow over four
    // deviations. Positions follow from quality alone, so the count does not vary from run to run.
    EXPECT_GT(low_half, 430);
    EXPECT_LT(low_half, 570);
}

TEST(Item, ValueAndDisorderByKind) {
    struct Case {
        ItemKind kind;
        double quality;
        double price, chaoticity;
        int hundredths;
        const char* text;
    } cases[] = {
        {ItemKind::Neutralizer, 0.5, 5.0, 0.05, 50, "(ItemKind.Neutralizer, 0.5)"},
        {ItemKind::Bomb, 0.5, 10.0, 0.1, 50, "(ItemKind.Bomb, 0.5)"},
        {ItemKind::Neutralizer, 0.0081234, 0.081234, 0.09918766, 1,
         "(ItemKind.Neutralizer, 0.0081)"},
        {ItemKind::Neutralizer, 0.125, 1.25, 0.0875, 12, "(ItemKind.Neutralizer, 0.12)"},
        {ItemKind::Bomb, 0.375, 7.5, 0.125, 38, "(ItemKind.Bomb, 0.38)"},
        {ItemKind::Neutralizer, 1.0, 10.0, 0.0, 100, "(ItemKind.Neutralizer, 1.0)"},
        // Stored qualities outside what play makes are taken as they stand.
        {ItemKind::Neutralizer, -0.25, -2.5, 0.125, -25, "(ItemKind.Neutralizer, -0.25)"},
    };
    LogCapture logged;
    for (const auto& c : cases) {
        const Item item = Item::of_raw_quality(c.kind, c.quality);
        EXPECT_DOUBLE_EQ(item.price(), c.price);
        EXPECT_DOUBLE_EQ(item.chaoticity(), c.chaoticity);
        EXPECT_EQ(item.int_quality(), c.hundredths);
        EXPECT_EQ(item.str(), c.text);
    }
    // Hundredths beyond the range of int stop at its limits, since converting such a double
    // directly is undefined behaviour.
    EXPECT_EQ(Item::of_raw_quality(ItemKind::Bomb, 1e300).int_quality(),
              std::numeric_limits<int>::max());
    EXPECT_EQ(Item::of_raw_quality(ItemKind::Bomb, -1e300).int_quality(),
              std::numeric_limits<int>::min());
}

}  // namespace item_test
