#include "item_pile.h"

#include <algorithm>

#include "color_palette.h"
#include "world.h"

ItemPile::ItemPile() : font(fw::Font::load(FontFile)), image(ImageSize.x, ImageSize.y) {
    image.load(0, 0, File);
}

ItemPile::Placed ItemPile::place(const Item& item) {
    const Vec2 center(Range.x + item.x() * Range.w, Range.y + item.y() * Range.h);
    return {center, center.y + Size.y / 2, std::to_string(item.int_quality())};
}

void ItemPile::update(const std::vector<Item>& record_items, double new_cat_y) {
    // Asking the record's own items fills their position cache, which their copies (here and
    // in the care record's steps) carry along: each position is worked out once, not per frame.
    placed.clear();
    for (const Item& item : record_items) {
        item.x();
        item.y();
    }
    std::vector<Item> sorted = record_items;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Item& a, const Item& b) { return a.y() < b.y(); });
    for (const Item& item : sorted) placed.push_back(place(item));
    items = std::move(sorted);
    cat_y = new_cat_y;
}

void ItemPile::_show(bool ahead) const {
    for (const Placed& item : placed) {
        if ((item.foot > cat_y) == ahead) _show_item(item);
    }
}

void ItemPile::_show_item(const Placed& item) const {
    blt_center(item.center.x, item.center.y, image, 0, 0, Size.x, Size.y, World::BgIndex);
    const Vec2 label = item.center + LabelOffset;
    text_outlined(label.x, label.y, item.label, ColorPalette::ItemBg, ColorPalette::ItemFg, font,
                  LabelOutline);
}
