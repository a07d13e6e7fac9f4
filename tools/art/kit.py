"""A small pixel drawing kit: canvases of named palette colours, filled shapes, an outline
pass, two-tone shading with ordered dithering, and text-grid pixel maps.

Every canvas pixel is a palette colour name or None (transparent). Nothing here is random,
so the same calls always give the same pixels.
"""
import math

from .palette import PALETTE

# 4x4 ordered-dither thresholds, 0..15.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dither_on(x, y, level):
    """True on a share `level` (0..1) of pixels, spread in an ordered pattern."""
    return BAYER[y % 4][x % 4] < level * 16


class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [fill] * (w * h)

    # -- pixels -------------------------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[y * self.w + x] if self.inside(x, y) else None

    def set(self, x, y, c):
        if self.inside(x, y):
            self.px[y * self.w + x] = c

    def copy(self):
        out = Canvas(self.w, self.h)
        out.px = list(self.px)
        return out

    def opaque(self, x, y):
        return self.get(x, y) is not None

    # -- shapes -------------------------------------------------------------------------
    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def frame(self, x, y, w, h, c):
        self.rect(x, y, w, 1, c)
        self.rect(x, y + h - 1, w, 1, c)
        self.rect(x, y, 1, h, c)
        self.rect(x + w - 1, y, 1, h, c)

    def ellipse(self, cx, cy, rx, ry, c, shade=None):
        """Filled ellipse; `shade(nx, ny, x, y)` may return a colour per pixel instead of c."""
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
                nx = (x + 0.5 - cx) / rx if rx else 0.0
                ny = (y + 0.5 - cy) / ry if ry else 0.0
                if nx * nx + ny * ny <= 1.0:
                    self.set(x, y, shade(nx, ny, x, y) if shade else c)

    def polygon(self, pts, c):
        """Even-odd scanline fill, sampling pixel centres."""
        ys = [p[1] for p in pts]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            sy = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= sy < y1) or (y1 <= sy < y0):
                    xs.append(x0 + (sy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        r = (width - 1) / 2.0
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            if width == 1:
                self.set(int(round(x)), int(round(y)), c)
            else:
                for yy in range(int(math.floor(y - r)), int(math.floor(y - r)) + width):
                    for xx in range(int(math.floor(x - r)), int(math.floor(x - r)) + width):
                        self.set(xx, yy, c)

    def thick_line(self, x0, y0, x1, y1, c, width):
        """A band of the given width along the segment (a filled quadrilateral)."""
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1.0
        ox, oy = -dy / n * width / 2.0, dx / n * width / 2.0
        self.polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy),
                      (x0 - ox, y0 - oy)], c)

    # -- maps and layers ----------------------------------------------------------------
    def pixmap(self, x, y, rows, legend, mirror=False, scale=1):
        """Stamps a text grid; '.' and spaces are left alone, other characters via legend."""
        for j, row in enumerate(rows):
            if mirror:
                row = row[::-1]
            for i, ch in enumerate(row):
                if ch in ". ":
                    continue
                self.rect(x + i * scale, y + j * scale, scale, scale, legend[ch])

    def paste(self, other, x=0, y=0, mirror=False):
        for yy in range(other.h):
            for xx in range(other.w):
                c = other.px[yy * other.w + xx]
                if c is not None:
                    self.set(x + (other.w - 1 - xx if mirror else xx), y + yy, c)

    def recolor(self, mapping):
        self.px = [mapping.get(c, c) for c in self.px]

    def outlined(self, ink="ink", diagonal=False):
        """A copy with a one-pixel outline around every opaque pixel."""
        out = self.copy()
        nbrs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nbrs += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y * self.w + x] is None and any(
                        self.opaque(x + dx, y + dy) for dx, dy in nbrs):
                    out.set(x, y, ink)
        return out

    def inner_edge(self, c, sides=((0, 1),)):
        """Paints opaque pixels whose neighbour in one of `sides` is transparent."""
        src = self.copy()
        for y in range(self.h):
            for x in range(self.w):
                if src.opaque(x, y) and any(not src.opaque(x + dx, y + dy) for dx, dy in sides):
                    self.set(x, y, c)

    def colors(self):
        return sorted({c for c in self.px if c is not None})

    # -- output -------------------------------------------------------------------------
    def to_image(self):
        from PIL import Image
        img = Image.new("RGBA", (self.w, self.h))
        data = []
        for c in self.px:
            if c is None:
                data.append((0, 0, 0, 0))
            else:
                v = PALETTE[c]
                data.append(((v >> 16) & 255, (v >> 8) & 255, v & 255, 255))
        img.putdata(data)
        return img


def shader(base, dark, light=None, edge=0.55, hi=0.5, soft=0.12, lx=-0.6, ly=-0.8):
    """Two-tone shading for `ellipse`: lit from the upper left, a dithered band between tones."""
    def shade(nx, ny, x, y):
        d = -(nx * lx + ny * ly)  # > 0 away from the light
        r2 = nx * nx + ny * ny
        t = d * 0.7 + r2 * 0.5
        if t > edge + soft:
            return dark
        if t > edge - soft and dither_on(x, y, (t - (edge - soft)) / (2 * soft)):
            return dark
        if light and -d > hi and r2 < 0.8:
            return light
        return base
    return shade


def vertical_gradient(canvas, x, y, w, h, stops):
    """Fills a rectangle top to bottom through a list of colours with dithered seams."""
    n = len(stops) - 1
    for yy in range(h):
        t = yy / max(1, h - 1) * n
        i = min(int(t), n - 1)
        f = t - i
        for xx in range(w):
            c = stops[i + 1] if dither_on(x + xx, y + yy, f) else stops[i]
            canvas.set(x + xx, y + yy, c)
