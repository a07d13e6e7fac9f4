/*
 * Checks the plain value types the game builds on: half-open rectangles, vector arithmetic, and
 * the conversions between enum members, their numbers and their names. The enum tests share one
 * template that walks every value below the member count, then add values picked by hand outside
 * it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "consts.h"
#include "support/printers.h"
#include "utilities.h"

namespace framework_geometry_test {

TEST(GeometryTest, RangeContainsItsLeftAndTopEdgesOnly) {
    const Range2 r(10, 20, 30, 40);
    struct Case {
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},  {{39.999, 59.999}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.999, 30}, false},     {{20, 19.999}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // A negative size is not turned round: (4, 6) would lie inside the last range if it were read
    // as x 2 to 5, y 5 to 8.
    for (const Range2& empty : {Range2(0, 0, 0, 5), Range2(0, 0, 5, 0), Range2(5, 5, -3, 3)}) {
        EXPECT_FALSE(empty.contains({0, 0}));
        EXPECT_FALSE(empty.contains({4, 6}));
        EXPECT_FALSE(empty.contains({5, 5}));
    }
}

TEST(GeometryTest, VectorArithmetic) {
    EXPECT_EQ(Vec2(3, 4).length(), 5.0);
    EXPECT_EQ(Vec2(1, 2) + Vec2(3, 5), Vec2(4, 7));
    EXPECT_EQ(Vec2(1, 2) - Vec2(3, 5), Vec2(-2, -3));
    // Halves are exact in binary, so these results can be compared without a tolerance.
    EXPECT_EQ(Vec2(1, 3).mul(2.5), Vec2(2.5, 7.5));
    EXPECT_EQ(Vec2(1, 3).div(2), Vec2(0.5, 1.5));
}

// Every value below the count is a member with a name, and the count itself is none.
template <typename E>
void expect_members_below_the_count() {
    SCOPED_TRACE(EnumInfo<E>::type_name);
    for (int value = 0; value < member_count<E>(); ++value) {
        const std::optional<E> member = from_value<E>(value);
        // Must stop the function on failure, because the next lines dereference the optional.
        ASSERT_TRUE(member) << value;
        EXPECT_EQ(value_of(*member), value);
        EXPECT_NE(name_of(*member), "");
    }
    EXPECT_EQ(from_value<E>(member_count<E>()), std::nullopt);
}

TEST(EnumTest, CountsValuesAndNames) {
    expect_members_below_the_count<StateKind>();
    expect_members_below_the_count<FaceKind>();
    expect_members_below_the_count<FurnitureKind>();
    EXPECT_EQ(from_value<FurnitureKind>(0), FurnitureKind::Empty);
    EXPECT_EQ(from_value<FurnitureKind>(5), FurnitureKind::Desk);
    EXPECT_EQ(from_value<FaceKind>(-1), std::nullopt);
    // The low 32 bits of this value are zero, so narrowing it to int before the range check would
    // wrongly give the first member.
    EXPECT_EQ(from_value<StateKind>(1LL << 40), std::nullopt);
    EXPECT_EQ(value_of(FaceKind::Astonished), 6);
    EXPECT_EQ(name_of(FaceKind::Smile), "Smile");
    EXPECT_EQ(printable(StateKind::Sleeping), "StateKind.Sleeping");
    EXPECT_EQ(printable(FurnitureKind::Empty), "FurnitureKind.Empty");
}

}  // namespace framework_geometry_test
