#include "item_pile.h"

#include <algorithm>
#include <cmath>

#include "color_palette.h"
#include "platform/framework/raster.h"
#include "world.h"

namespace {

// Where a mask is drawn to be read back: far enough from the edges for a sprite and a label.
constexpr int MaskOrigin = 64;

// The pixels a drawing marked in a scratch image, from the mask's origin.
std::vector<std::pair<int, int>> marked_pixels(const fw::Image& scratch) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < scratch.height(); ++y) {
        for (int x = 0; x < scratch.width(); ++x) {
            if (scratch.get(x, y) != 0) out.emplace_back(x - MaskOrigin, y - MaskOrigin);
        }
    }
    return out;
}

}  // namespace

// Which pixels the sprite covers is read off a drawing of it, by the very code that draws it.
ItemPile::ItemPile() : font(fw::Font::load(FontFile)), image(ImageSize.x, ImageSize.y) {
    image.load(0, 0, File);
    fw::Image scratch(2 * MaskOrigin, 2 * MaskOrigin);
    fw::raster::blt(scratch, MaskOrigin - Size.x / 2.0, MaskOrigin - Size.y / 2.0, image, 0, 0,
                    Size.x, Size.y, World::BgIndex, 0.0, 1.0);
    _sprite_pixels = marked_pixels(scratch);
}

ItemPile::Placed ItemPile::place(const Item& item) {
    const Vec2 center(Range.x + item.x() * Range.w, Range.y + item.y() * Range.h);
    return {center, center.y + Size.y / 2, std::to_string(item.int_quality())};
}

// The pile is worked out again only when the record's items change: a stored pile may hold a
// hundred thousand of them.
void ItemPile::update(const std::vector<Item>& record_items, double new_cat_y) {
    cat_y = new_cat_y;
    if (items && _same_items(record_items)) return;
    _place(record_items);
    _hide_covered();
    _drawn_from = record_items;
}

bool ItemPile::_same_items(const std::vector<Item>& record_items) const {
    return std::equal(record_items.begin(), record_items.end(), _drawn_from.begin(),
                      _drawn_from.end(), [](const Item& a, const Item& b) {
                          return a.kind() == b.kind() && a.quality() == b.quality();
                      });
}

void ItemPile::_place(const std::vector<Item>& record_items) {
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
}

// Drawing every item of a pile of thousands takes longer than a frame, while the items on top
// hide nearly all of them. Going from the last drawn to the first, an item none of whose pixels
// is left uncovered by those after it is hidden: it is not drawn, and the picture is the same
// pixel for pixel, whichever side of the cat each item is drawn on, since what is drawn last
// at a pixel is what shows there. Items draw at whole pixels, the floor of their centre plus
// the same offsets for every item (the pile lies where no coordinate loses a bit on the way).
void ItemPile::_hide_covered() {
    const int width = static_cast<int>(World::ScreenSize.x);
    const int height = static_cast<int>(World::ScreenSize.y);
    std::vector<bool> covered(static_cast<std::size_t>(width) * height, false);
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        const int x0 = static_cast<int>(std::floor(it->center.x));
        const int y0 = static_cast<int>(std::floor(it->center.y));
        const std::vector<Offset>* masks[] = {&_sprite_pixels, &_pixels_of_label(it->label)};
        bool seen = false;
        for (const auto* mask : masks) {
            for (const auto& [dx, dy] : *mask) {
                const int x = x0 + dx, y = y0 + dy;
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                seen = seen || !covered[at];
                covered[at] = true;
            }
        }
        it->hidden = !seen;
    }
}

// The label with its outline, as text_outlined draws it at the item's centre.
const std::vector<ItemPile::Offset>& ItemPile::_pixels_of_label(const std::string& label) {
    const auto known = _label_pixels.find(label);
    if (known != _label_pixels.end()) return known->second;
    fw::Image scratch(2 * MaskOrigin, 2 * MaskOrigin);
    const Vec2 at = Vec2(MaskOrigin, MaskOrigin) + LabelOffset;
    for (const Vec2& offset : LabelOutline.offsets) {
        fw::raster::text(scratch, at.x + offset.x, at.y + offset.y, label, 1, font);
    }
    fw::raster::text(scratch, at.x, at.y, label, 1, font);
    return _label_pixels[label] = marked_pixels(scratch);
}

void ItemPile::_show(bool ahead) const {
    for (const Placed& item : placed) {
        if (!item.hidden && (item.foot > cat_y) == ahead) _show_item(item);
    }
}

void ItemPile::_show_item(const Placed& item) const {
    blt_center(item.center.x, item.center.y, image, 0, 0, Size.x, Size.y, World::BgIndex);
    const Vec2 label = item.center + LabelOffset;
    text_outlined(label.x, label.y, item.label, ColorPalette::ItemBg, ColorPalette::ItemFg, font,
                  LabelOutline);
}
