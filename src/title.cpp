/*
 * Loads the image and font once at construction, then draws the card and outlined version text
 * whenever show runs within the title period.
 */
#include "title.h"

#include "color_palette.h"

Title::Title(World& world_)
    : image(Size.x, Size.y),
      world(world_),
      font(fw::Font::load(FontFile)),
      ver_str(std::string("Ver.") + World::Version) {
    image.load(0, 0, File);
}

void Title::show() const {
    if (!visible()) return;
    fw::blt(0, 0, image, 0, 0, Size.x, Size.y, World::BgIndex);
    text_outlined(ver_location.x, ver_location.y, ver_str, ColorPalette::TitleTextBg,
                  ColorPalette::TitleTextFg, font, VersionOutline);
}
