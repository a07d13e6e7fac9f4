// A stand-in scene that shows the window, the palette, blits and text work together.
#include "game.h"

#include "platform/framework.h"

namespace {
constexpr const char* FontFile = "fonts/VictoriaBold-8.bdf";

fw::Image make_arrow() {
    fw::Image arrow(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (x >= 6 && x < 10) arrow.set(x, y, 10);            // shaft
            if (y < 6 && x >= 6 - (6 - y) && x < 10 + (6 - y)) arrow.set(x, y, 8);  // head
        }
    }
    return arrow;
}

void draw(const fw::Image& arrow, const fw::Font& font) {
    fw::cls(1);
    for (int i = 0; i < 16; ++i) fw::rect(8 + i * 19, 8, 16, 16, static_cast<fw::Index>(i));
    const double angles[] = {0, 90, 180, 270, 45};
    for (int i = 0; i < 5; ++i) fw::blt(40 + i * 48, 60, arrow, 0, 0, 16, 16, 0, angles[i]);
    fw::blt(40, 110, arrow, 0, 0, 16, 16, 0, 0, 2.0);
    fw::rectb(30, 100, 48, 48, 8);
    fw::text(100, 120, "Fernwhistle", 7, font);
    fw::text(100, 140, "palette, blit and text", 11, font);
}
}  // namespace

int run_game() {
    fw::init(fw::Config{320, 240, "Fernwhistle", 30, 2});
    const fw::Font font = fw::Font::load(FontFile);
    const fw::Image arrow = make_arrow();
    fw::run([] {}, [&] { draw(arrow, font); });
    return 0;
}
