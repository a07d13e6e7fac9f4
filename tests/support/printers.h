// How a failed assertion shows the game's values: enumerations by their printable names
// ("FaceKind.Smile"), points and rectangles by their coordinates, instead of GoogleTest's dump
// of raw bytes. GoogleTest finds a PrintTo beside the type, so a test file includes this
// before it compares any of them.
#pragma once

#include <ostream>

#include "consts.h"
#include "item.h"
#include "platform/services/geometry.h"

namespace test_printing {

// A value outside the enumeration has no name; it shows as "FaceKind(9)".
template <typename E>
void print_member(E member, std::ostream* os) {
    if (from_value<E>(value_of(member))) {
        *os << printable(member);
    } else {
        *os << EnumInfo<E>::type_name << "(" << value_of(member) << ")";
    }
}

}  // namespace test_printing

inline void PrintTo(StateKind kind, std::ostream* os) {
    test_printing::print_member(kind, os);
}
inline void PrintTo(FaceKind kind, std::ostream* os) {
    test_printing::print_member(kind, os);
}
inline void PrintTo(FurnitureKind kind, std::ostream* os) {
    test_printing::print_member(kind, os);
}
inline void PrintTo(ItemKind kind, std::ostream* os) {
    test_printing::print_member(kind, os);
}

inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "Vec2(" << v.x << ", " << v.y << ")";
}

inline void PrintTo(const Range2& r, std::ostream* os) {
    *os << "Range2(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
