// Integer rectangles and points in screen pixels, with the derived edges and the
// integer-half centring that every layout and hit test of the family relies on.
#pragma once

namespace core {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr int left() const { return x; }
    constexpr int top() const { return y; }
    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }
    // Halves round towards zero, as C++ integer division does.
    constexpr int centerx() const { return x + w / 2; }
    constexpr int centery() const { return y + h / 2; }

    // Grows (or, with negative values, shrinks) the rectangle about its centre.
    constexpr Rect inflate(int dx, int dy) const {
        return {x - dx / 2, y - dy / 2, w + dx, h + dy};
    }

    constexpr bool contains(int px, int py) const {
        return x <= px && px < x + w && y <= py && py < y + h;
    }
    constexpr bool contains(Point p) const { return contains(p.x, p.y); }

    // Placing a rectangle of the given size so that a named point lands on (px, py).
    static constexpr Rect with_center(int px, int py, int w, int h) {
        return {px - w / 2, py - h / 2, w, h};
    }
    static constexpr Rect with_midtop(int px, int py, int w, int h) {
        return {px - w / 2, py, w, h};
    }
    static constexpr Rect with_topleft(int px, int py, int w, int h) { return {px, py, w, h}; }
    static constexpr Rect with_topright(int px, int py, int w, int h) { return {px - w, py, w, h}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace core
