#pragma once

#include <cstdint>

namespace velmor {

// Integer rectangle; the right and bottom edges are exclusive.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const;
    static Rect from_size(int w, int h) { return Rect{0, 0, w, h}; }

    friend bool operator==(Rect const&, Rect const&) = default;
};

// Both functions first normalise a negative width or height (the Rect then
// extends left or up from x, y). Non-overlapping Rects intersect to an empty
// Rect that keeps the computed left and top.
Rect intersect_rect(Rect a, Rect b);
Rect unite_rect(Rect a, Rect b);

// (x - m, y - m, width + 2m, height + 2m); a negative m shrinks, nothing is clamped.
Rect outset_rect(Rect r, int m);

} // namespace velmor
