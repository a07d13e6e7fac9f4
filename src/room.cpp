#include "room.h"

#include "world.h"

namespace {
fw::Image load_layer(const char* path) {
    fw::Image layer(Room::Size.x, Room::Size.y);
    layer.load(0, 0, path);
    return layer;
}
}  // namespace

Room::Room()
    : image_base(load_layer(FileBase)),
      image_sofa_desk(load_layer(FileSofaDesk)),
      image_caldron(load_layer(FileCaldron)),
      image_broom(load_layer(FileBroom)),
      broom_shadow(BroomShadowScale) {
    broom_shadow.update(BroomShadowCenter);
}

void Room::show() const {
    fw::cls(World::BgIndex);
    _show_layer(image_base);
}

void Room::show_broom() const {
    broom_shadow.show();
    _show_layer(image_broom);
}

void Room::_show_layer(const fw::Image& layer) {
    fw::blt(0, 0, layer, 0, 0, Size.x, Size.y, World::BgIndex);
}
