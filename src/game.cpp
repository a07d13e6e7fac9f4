// A stand-in scene that shows the window, the palette, blits and text work together.
#include "game.h"

#include "platform/framework.h"

namespace {
constexpr const char* FontFile = "fonts/VictoriaBold-8.bdf";
constexpr const char* BadgeFile = "images/mini_help.png";

fw::Image make_arrow() {
    fw::Image arrow(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (x >= 6 && x < 10) arrow.set(x, y, 10);                 // shaft
            if (y < 6 && x >= 7 - y && x < 9 + y) arrow.set(x, y, 8);  // head
        }
    }
    return arrow;
}

void draw(const fw::Image& arrow, const fw::Image& badge, const fw::Font& font) {
    fw::cls(1);
    for (int i = 0; i < 16; ++i) fw::rect(8 + i * 19, 8, 16, 16, static_cast<fw::Index>(i));
    const double angles[] = {0, 90, 180, 270, 45};
    for (int i = 0; i < 5; ++i) fw::blt(40 + i * 48, 60, arrow, 0, 0, 16, 16, 0, angles[i]);
    fw::blt(40, 110, arrow, 0, 0, 16, 16, 0, 0, 2.0);
    fw::rectb(30, 100, 48, 48, 8);
    fw::text(100, 120, "Fernwhistle", 7, font);
    fw::text(100, 140, "palette, blit and text", 11, font);
    fw::blt(3, 222, badge, 0, 0, 35, 14, 0);
}
}  // namespace

int run_game() {
    fw::init(fw::Config{320, 240, "Fernwhistle", 30, 2});
    const fw::Font font = fw::Font::load(FontFile);
    fw::Image badge(35, 14);
    badge.load(0, 0, BadgeFile);
    const fw::Image arrow = make_arrow();
    fw::run([] {}, [&] { draw(arrow, badge, font); });
    return 0;
}
