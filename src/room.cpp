/*
 * Loads the room's layers at construction, measures the drawn box of each overlay and later blits
 * just that box, with the background index see-through. show() wipes the screen, so it has to come
 * before other drawing in a frame. The boxes are not measured again: pixels put into an overlay
 * later, outside its box, would not appear.
 */
#include "room.h"

#include <algorithm>
#include <iterator>

#include "world.h"

namespace {
fw::Image load_layer(const char* path) {
    fw::Image layer(Room::Size.x, Room::Size.y);
    layer.load(0, 0, path);
    return layer;
}
}  // namespace

// Members are initialised in the order room.h declares them, so the images must stay declared
// before the boxes measured from them.
Room::Room()
    : image_base(load_layer(FileBase)),
      image_sofa_desk(load_layer(FileSofaDesk)),
      image_caldron(load_layer(FileCaldron)),
      image_broom(load_layer(FileBroom)),
      broom_shadow(BroomShadowScale),
      sofa_desk_content(content_box(image_sofa_desk)),
      caldron_content(content_box(image_caldron)),
      broom_content(content_box(image_broom)) {
    broom_shadow.update(BroomShadowCenter);
}

// Row by row: a row of nothing but the background is skipped whole, and in the others the
// search runs in from both ends. The layers are scanned at every start.
Range2 Room::content_box(const fw::Image& layer) {
    const int width = layer.width();
    int left = width, top = layer.height(), right = 0, bottom = 0;
    const auto drawn = [](fw::Index index) { return index != World::BgIndex; };
    for (int y = 0; y < layer.height(); ++y) {
        const fw::Index* row = layer.pixels().data() + static_cast<std::size_t>(y) * width;
        const fw::Index* first = std::find_if(row, row + width, drawn);
        if (first == row + width) continue;
        // The reverse search stops short of first, and base() is one past the last drawn pixel: a
        // lone pixel at x = 5 gives left 5, right 6 and width 1.
        const auto last = std::find_if(std::make_reverse_iterator(row + width),
                                       std::make_reverse_iterator(first + 1), drawn);
        left = std::min(left, static_cast<int>(first - row));
        right = std::max(right, static_cast<int>(last.base() - row));
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (right <= left) return {};
    return Range2(left, top, right - left, bottom - top);
}

void Room::show() const {
    fw::cls(World::BgIndex);
    _show_layer(image_base, Range2(0, 0, Size.x, Size.y));
}

void Room::show_broom() const {
    broom_shadow.show();
    _show_layer(image_broom, broom_content);
}

void Room::_show_layer(const fw::Image& layer, const Range2& content) {
    if (content.w <= 0 || content.h <= 0) return;
    fw::blt(content.x, content.y, layer, content.x, content.y, content.w, content.h,
            World::BgIndex);
}
