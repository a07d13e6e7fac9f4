// What a failed assertion shows of the game's values.
#include "support/printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace printers_test {

using testing::PrintToString;

TEST(Printers, EnumerationsShowTheirNamesAndStrayValuesTheirNumber) {
    EXPECT_EQ(PrintToString(StateKind::Sleeping), "StateKind.Sleeping");
    EXPECT_EQ(PrintToString(FaceKind::Astonished), "FaceKind.Astonished");
    EXPECT_EQ(PrintToString(FurnitureKind::Empty), "FurnitureKind.Empty");
    EXPECT_EQ(PrintToString(ItemKind::Bomb), "ItemKind.Bomb");
    EXPECT_EQ(PrintToString(std::optional<FaceKind>(FaceKind::Cry)), "(FaceKind.Cry)");

    // A value a bad save or a wrong cast produced must print without reading past the names.
    const int past_faces = member_count<FaceKind>();
    EXPECT_EQ(PrintToString(static_cast<FaceKind>(past_faces)),
              "FaceKind(" + std::to_string(past_faces) + ")");
    EXPECT_EQ(PrintToString(static_cast<StateKind>(-1)), "StateKind(-1)");
    EXPECT_EQ(PrintToString(static_cast<ItemKind>(0)), "ItemKind(0)");
}

TEST(Printers, PointsAndRectanglesShowTheirCoordinates) {
    EXPECT_EQ(PrintToString(Vec2(1.5, -2)), "Vec2(1.5, -2)");
    EXPECT_EQ(PrintToString(Range2(0, 91, 79, 140)), "Range2(0, 91, 79, 140)");
}

}  // namespace printers_test
