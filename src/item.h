// One synthesized item: what it is, how good it is, and where it lies in the pile.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "consts.h"

// Stored in the save document, so the values never change.
enum class ItemKind { Neutralizer = 1, Bomb = 2 };

template <>
struct EnumInfo<ItemKind> {
    static constexpr const char* type_name = "ItemKind";
    static constexpr int count = 2;
    static constexpr int first = 1;
    static constexpr const char* names[] = {"Neutralizer", "Bomb"};
};

static_assert(std::size(EnumInfo<ItemKind>::names) == EnumInfo<ItemKind>::count &&
                  value_of(ItemKind::Bomb) ==
                      EnumInfo<ItemKind>::first + EnumInfo<ItemKind>::count - 1,
              "a name for every item kind, the last being Bomb");

// Item kinds count from 1, unlike the other enumerations.
template <>
constexpr std::optional<ItemKind> from_value<ItemKind>(long long value) {
    if (value < EnumInfo<ItemKind>::first ||
        value >= EnumInfo<ItemKind>::first + EnumInfo<ItemKind>::count) {
        return std::nullopt;
    }
    return static_cast<ItemKind>(value);
}

template <>
inline std::string name_of<ItemKind>(ItemKind kind) {
    return EnumInfo<ItemKind>::names[value_of(kind) - EnumInfo<ItemKind>::first];
}

// A value: copying an item is as good as sharing it, and copies never allocate.
class Item {
  public:
    // Gives a quality drawn uniformly from [low, high].
    using QualitySource = std::function<double(double low, double high)>;

    // Makes a new item from a requested quality: logs the request, clamps it to [0.01, 1.0] and
    // draws the quality from [q/2, q].
    Item(ItemKind kind, double requested_quality);

    // Rebuilds a stored item: logged and drawn like a new one, then given the stored quality.
    static Item of_raw_quality(ItemKind kind, double raw_quality);

    // Makes every later draw predictable; an empty source restores the entropy-seeded draws.
    static void set_quality_source_for_tests(QualitySource source);

    ItemKind kind() const { return kind_; }
    double quality() const { return quality_; }

    // Where the item lies in the pile, as fractions in [0, 1). A function of the quality alone,
    // the same in every run and on every platform.
    double x() const;
    double y() const;

    int int_quality() const;  // hundredths, ties to even
    double price() const;
    double chaoticity() const;
    std::string str() const;  // "(ItemKind.Neutralizer, 0.0081)"

    // What a stored item held past its kind and quality (a newer version's fields), written
    // back after them unchanged; nothing for an item made here.
    std::shared_ptr<const nlohmann::ordered_json> stored_extra;

  private:
    // Logs the request and leaves the quality to the caller.
    struct LoggedOnly {};
    Item(ItemKind kind, double requested_quality, LoggedOnly);

    ItemKind kind_;
    double quality_;
    mutable double x_ = NotComputed;
    mutable double y_ = NotComputed;

    static constexpr double NotComputed = -1.0;
};
