/*
 * Loads the layer images once and measures the drawn box of each overlay, so later draws copy only
 * that box. show() clears the screen, so it has to run before the overlays are drawn.
 */
#include "room.h"

#include <algorithm>

#include "world.h"

namespace {
fw::Image load_layer(const char* path) {
    fw::Image layer(Room::Size.x, Room::Size.y);
    layer.load(0, 0, path);
    return layer;
}
}  // namespace

// The boxes are measured from the images, so the class must declare the images first.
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

Range2 Room::content_box(const fw::Image& layer) {
    // Starts inside out, so a layer without a drawn pixel keeps right at 0 and is caught below.
    // right and bottom lie one past the last drawn pixel: columns 10 to 19 give 20 - 10 = 10.
    int left = layer.width(), top = layer.height(), right = 0, bottom = 0;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            if (layer.get(x, y) == World::BgIndex) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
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
