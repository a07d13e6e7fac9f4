// The enumerations every part of the game shares. Their numeric values are stored in the save
// document and select sprite cells, so they never change.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

enum class StateKind { Idle = 0, Synthesizing = 1, Sleeping = 2, Reading = 3, Cleaning = 4 };
enum class FaceKind { Idle = 0, Smile = 1, Sober = 2, Sleepy = 3, Cry = 4, Reading = 5, Astonished = 6 };
enum class FurnitureKind { Empty = 0, Sofa = 1, Bookshelf = 2, Caldron = 3, Broom = 4, Desk = 5 };

// Names, member counts and value lookups, one specialisation per enumeration.
template <typename E>
struct EnumInfo;

template <>
struct EnumInfo<StateKind> {
    static constexpr const char* type_name = "StateKind";
    static constexpr int count = 5;
    static constexpr const char* names[] = {"Idle", "Synthesizing", "Sleeping", "Reading",
                                            "Cleaning"};
};

template <>
struct EnumInfo<FaceKind> {
    static constexpr const char* type_name = "FaceKind";
    static constexpr int count = 7;
    static constexpr const char* names[] = {"Idle", "Smile",   "Sober",     "Sleepy",
                                            "Cry",  "Reading", "Astonished"};
};

template <>
struct EnumInfo<FurnitureKind> {
    static constexpr const char* type_name = "FurnitureKind";
    static constexpr int count = 6;
    static constexpr const char* names[] = {"Empty",   "Sofa",  "Bookshelf",
                                            "Caldron", "Broom", "Desk"};
};

template <typename E>
constexpr int value_of(E e) {
    return static_cast<int>(e);
}

template <typename E>
constexpr int member_count() {
    return EnumInfo<E>::count;
}

// A name for every member and no more: the names number the count, and the last member given
// is the count's last value. Appending a member means naming it here as the last.
template <typename E>
constexpr bool names_cover(E last) {
    return std::size(EnumInfo<E>::names) == static_cast<std::size_t>(EnumInfo<E>::count) &&
           value_of(last) == EnumInfo<E>::count - 1;
}
static_assert(names_cover(StateKind::Cleaning));
static_assert(names_cover(FaceKind::Astonished));
static_assert(names_cover(FurnitureKind::Desk));

// The member for a stored or computed value; no value for anything outside the enumeration.
template <typename E>
constexpr std::optional<E> from_value(long long value) {
    if (value < 0 || value >= EnumInfo<E>::count) return std::nullopt;
    return static_cast<E>(value);
}

// "Smile"
template <typename E>
std::string name_of(E e) {
    return EnumInfo<E>::names[value_of(e)];
}

// "FaceKind.Smile", as the log lines print a member.
template <typename E>
std::string printable(E e) {
    return std::string(EnumInfo<E>::type_name) + "." + name_of(e);
}

// Which piece of furniture serves each activity: a press of the piece starts the activity (when
// the cat is not too tired), and the cat goes to the piece's spot to do it.
struct ActivityPiece {
    StateKind activity;
    FurnitureKind piece;
};

inline constexpr ActivityPiece ActivityPieces[] = {
    {StateKind::Idle, FurnitureKind::Desk},      {StateKind::Synthesizing, FurnitureKind::Caldron},
    {StateKind::Sleeping, FurnitureKind::Sofa},  {StateKind::Reading, FurnitureKind::Bookshelf},
    {StateKind::Cleaning, FurnitureKind::Broom},
};

// The activity a press of the piece starts; none for Empty.
constexpr std::optional<StateKind> activity_of(FurnitureKind piece) {
    for (const ActivityPiece& pair : ActivityPieces) {
        if (pair.piece == piece) return pair.activity;
    }
    return std::nullopt;
}

// The piece at whose spot the cat does the activity; Empty, which has no spot, for a value
// outside the enumeration.
constexpr FurnitureKind piece_of(StateKind activity) {
    for (const ActivityPiece& pair : ActivityPieces) {
        if (pair.activity == activity) return pair.piece;
    }
    return FurnitureKind::Empty;
}

// Every activity is done at exactly one piece of furniture.
constexpr bool every_activity_has_a_piece() {
    if (std::size(ActivityPieces) != static_cast<std::size_t>(member_count<StateKind>())) {
        return false;
    }
    for (int value = 0; value < member_count<StateKind>(); ++value) {
        if (piece_of(static_cast<StateKind>(value)) == FurnitureKind::Empty) return false;
    }
    return true;
}
static_assert(every_activity_has_a_piece());
