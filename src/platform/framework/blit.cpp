#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/framework/pixel_snap.h"
#include "platform/framework/raster.h"

namespace fw::raster {

namespace {

// The source rectangle of a blit; mirrored regions are read from their far edge.
struct Region {
    int u, v, w, h;
    bool mirror_x, mirror_y;

    int source_x(int i) const { return mirror_x ? u + w - 1 - i : u + i; }
    int source_y(int j) const { return mirror_y ? v + h - 1 - j : v + j; }
};

// The offsets [first, last) along one axis of a region that land both on the screen (the
// region drawn from `dest`) and inside the image (of `image_size`).
struct Span {
    int first, last;
};

Span visible_span(int dest, int screen_size, int start, int size, bool mirror, int image_size) {
    int first = std::max(0, -dest), last = std::min(size, screen_size - dest);
    if (mirror) {
        first = std::max(first, start + size - image_size);
        last = std::min(last, start + size);
    } else {
        first = std::max(first, -start);
        last = std::min(last, image_size - start);
    }
    return {first, last};
}

// Rows are copied in blocks of a fixed size through local arrays, which the compiler turns
// into a few vector instructions; the remainder goes pixel by pixel.
constexpr int Block = 16;

template <int Step>
void load_block(Index (&out)[Block], const Index* src) {
    if (Step > 0) {
        std::memcpy(out, src, sizeof out);
    } else {
        Index reversed[Block];
        std::memcpy(reversed, src - (Block - 1), sizeof reversed);
        for (int m = 0; m < Block; ++m) out[m] = reversed[Block - 1 - m];
    }
}

template <int Step>
void copy_row(Index* dst, const Index* src, int count, int colkey) {
    int k = 0;
    if (colkey < 0) {
        for (; k + Block <= count; k += Block) {
            Index s[Block];
            load_block<Step>(s, src + k * Step);
            std::memcpy(dst + k, s, sizeof s);
        }
        for (; k < count; ++k) dst[k] = src[k * Step];
        return;
    }
    const Index key = static_cast<Index>(colkey);
    for (; k + Block <= count; k += Block) {
        Index s[Block], d[Block];
        load_block<Step>(s, src + k * Step);
        std::memcpy(d, dst + k, sizeof d);
        for (int m = 0; m < Block; ++m) d[m] = s[m] == key ? d[m] : s[m];
        std::memcpy(dst + k, d, sizeof d);
    }
    for (; k < count; ++k) {
        const Index p = src[k * Step];
        if (p != key) dst[k] = p;
    }
}

void copy_region(Image& screen, int dx, int dy, const Image& image, const Region& r, int colkey) {
    const Span cols = visible_span(dx, screen.width(), r.u, r.w, r.mirror_x, image.width());
    const Span rows = visible_span(dy, screen.height(), r.v, r.h, r.mirror_y, image.height());
    const int count = cols.last - cols.first;
    if (count <= 0) return;
    Index* pixels = screen.pixels().data();
    for (int j = rows.first; j < rows.last; ++j) {
        Index* dst = pixels + static_cast<std::size_t>(dy + j) * screen.width() + dx + cols.first;
        const Index* src = &image.pixels()[static_cast<std::size_t>(r.source_y(j)) * image.width() +
                                           r.source_x(cols.first)];
        if (r.mirror_x) {
            copy_row<-1>(dst, src, count, colkey);
        } else {
            copy_row<1>(dst, src, count, colkey);
        }
    }
}

constexpr double Pi = 3.14159265358979323846;

// Cosine and sine of a clockwise turn, exact for quarter turns so that they map pixels to
// pixels without rounding noise.
void turn(double degrees, double& c, double& s) {
    const double quarters = degrees / 90.0;
    if (quarters == std::floor(quarters)) {
        static constexpr double cosines[] = {1, 0, -1, 0};
        const int q = static_cast<int>(std::fmod(std::fmod(quarters, 4.0) + 4.0, 4.0));
        c = cosines[q];
        s = cosines[(q + 3) % 4];
        return;
    }
    const double radians = degrees * Pi / 180.0;
    c = std::cos(radians);
    s = std::sin(radians);
}

// Keeps a sample that lies on a pixel edge (up to rounding) on the same side every time.
constexpr double EdgeNudge = 1e-9;

// Inverse-maps every screen pixel of the turned and scaled box about the destination centre
// back into the region, nearest neighbour.
void transform_region(Image& screen, int dx, int dy, const Image& image, const Region& r,
                      int colkey, double degrees, double scale) {
    double c, s;
    turn(degrees, c, s);
    const double cx = dx + r.w / 2.0, cy = dy + r.h / 2.0;
    const double half_w = (std::fabs(c) * r.w + std::fabs(s) * r.h) * scale / 2.0;
    const double half_h = (std::fabs(s) * r.w + std::fabs(c) * r.h) * scale / 2.0;
    const int x0 = std::max(0, snap(cx - half_w)),
              x1 = std::min(screen.width(), snap(cx + half_w) + 1);
    const int y0 = std::max(0, snap(cy - half_h)),
              y1 = std::min(screen.height(), snap(cy + half_h) + 1);
    const double step_u = c / scale, step_v = -s / scale;
    Index* pixels = screen.pixels().data();
    for (int y = y0; y < y1; ++y) {
        const double oy = y + 0.5 - cy, ox0 = x0 + 0.5 - cx;
        const double u0 = (c * ox0 + s * oy) / scale + r.w / 2.0 + EdgeNudge;
        const double v0 = (-s * ox0 + c * oy) / scale + r.h / 2.0 + EdgeNudge;
        Index* dst = pixels + static_cast<std::size_t>(y) * screen.width();
        for (int x = x0; x < x1; ++x) {
            const double su = u0 + (x - x0) * step_u, sv = v0 + (x - x0) * step_v;
            if (!(su >= 0 && su < r.w && sv >= 0 && sv < r.h)) continue;
            const int ix = r.source_x(static_cast<int>(su)), iy = r.source_y(static_cast<int>(sv));
            if (ix < 0 || iy < 0 || ix >= image.width() || iy >= image.height()) continue;
            const Index p = image.get(ix, iy);
            if (p != colkey) dst[x] = p;
        }
    }
}

}  // namespace

void blt(Image& screen, double x, double y, const Image& image, double u, double v, double w,
         double h, int colkey, double rotate, double scale) {
    if (colkey > 0xFFFF) colkey = NoColorKey;
    const Region r{snap(u), snap(v), snap_size(std::fabs(w)), snap_size(std::fabs(h)),
                   w < 0,   h < 0};
    if (r.w == 0 || r.h == 0) return;
    if (rotate == 0.0 && scale == 1.0) {
        copy_region(screen, snap(x), snap(y), image, r, colkey);
    } else if (std::isfinite(rotate) && std::isfinite(scale) && scale > 0) {
        transform_region(screen, snap(x), snap(y), image, r, colkey, rotate, scale);
    }
}

}  // namespace fw::raster
