#include "shadow.h"

#include "world.h"

Shadow::Shadow(double scale_) : image(Size.x, Size.y), scale(scale_) { image.load(0, 0, File); }

void Shadow::show() const {
    if (!center) return;
    // A quarter of the width to the left: the picture's oval sits right of its centre line.
    fw::blt(center->x - Size.x / 4, center->y - Size.y / 2, image, 0, 0, Size.x, Size.y,
            World::BgIndex, 0, scale);
}
