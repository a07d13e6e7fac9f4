// Screen geometry shared by every element: points, rectangles and the centred blit.
#pragma once

#include <cmath>
#include <string>

#include "platform/framework.h"

// A point, an offset or a size in logical screen pixels (real numbers).
struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
    constexpr Vec2 mul(double s) const { return {x * s, y * s}; }
    constexpr Vec2 div(double s) const { return {x / s, y / s}; }
    double length() const { return std::sqrt(x * x + y * y); }
};

// An axis-aligned rectangle; its left and top edges belong to it, its right and bottom do not.
struct Range2 {
    double x = 0.0, y = 0.0, w = 0.0, h = 0.0;

    constexpr Range2() = default;
    constexpr Range2(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}

    constexpr bool contains(const Vec2& p) const {
        return x <= p.x && p.x < x + w && y <= p.y && p.y < y + h;
    }
};

// Draws region (u, v, w, h) of the image centred on (cx, cy). A negative w mirrors the region in
// place: it covers the same pixels as the unmirrored region.
void blt_center(double cx, double cy, const fw::Image& img, double u, double v, double w, double h,
                int colkey = fw::NoColorKey, double rotate = 0.0, double scale = 1.0);

// Draws text in fg over copies of it in bg at the given offsets: a cheap outline that keeps
// small text readable on any background.
struct TextOutline {
    Vec2 offsets[4];
};
void text_outlined(double x, double y, const std::string& s, fw::Index bg, fw::Index fg,
                   const fw::Font& font, const TextOutline& outline);
