// Points, sizes and rectangles in logical screen pixels: the geometry every part of the game
// shares, the care rules included, free of anything that draws.
#pragma once

#include <cmath>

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
