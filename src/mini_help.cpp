/*
 * Loads the badge image once at construction, then blits it whole.
 */
#include "mini_help.h"

MiniHelp::MiniHelp() : image(Size.x, Size.y) { image.load(0, 0, File); }

void MiniHelp::show() const { fw::blt(x0, y0, image, 0, 0, Size.x, Size.y, World::BgIndex); }
