#include "item_pile.h"

#include <algorithm>
#include <numeric>

#include "color_palette.h"
#include "world.h"

ItemPile::ItemPile() : font(fw::Font::load(FontFile)), image(ImageSize.x, ImageSize.y) {
    image.load(0, 0, File);
}

ItemPile::Placed ItemPile::place(Item& item) {
    const Vec2 center(Range.x + item.x() * Range.w, Range.y + item.y() * Range.h);
    return {center, center.y + Size.y / 2, std::to_string(item.int_quality())};
}

void ItemPile::update(const std::vector<Item>& record_items, double new_cat_y) {
    std::vector<Item> copies = record_items;
    std::vector<double> ys;
    for (Item& item : copies) ys.push_back(item.y());
    std::vector<std::size_t> order(copies.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&ys](std::size_t a, std::size_t b) { return ys[a] < ys[b]; });
    std::vector<Item> sorted;
    placed.clear();
    for (std::size_t i : order) {
        placed.push_back(place(copies[i]));
        sorted.push_back(copies[i]);
    }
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
