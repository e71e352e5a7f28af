/*
 * Does the edge arithmetic for integer rectangles. Intersection and union first turn negative
 * sizes around, then work on 64-bit edges and saturate the results when building the new Rect.
 * contains and outset_rect take the Rect as it stands.
 */
#include "core/pixels/rect.h"

#include <algorithm>
#include <climits>

namespace velmor {
namespace {

// Edges are summed in 64 bits so that Rects near the ends of the int range
// cannot wrap; results are saturated back into the int range.
std::int32_t saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::int64_t right_of(Rect const& r)
{
    return std::int64_t{r.x} + r.width;
}

std::int64_t bottom_of(Rect const& r)
{
    return std::int64_t{r.y} + r.height;
}

// A Rect with x 10 and width -4 becomes x 6 and width 4, covering the same columns 6 to 9.
Rect normalized(Rect r)
{
    if (r.width < 0) {
        r.x = saturate(std::int64_t{r.x} + r.width);
        r.width = saturate(-std::int64_t{r.width});
    }
    if (r.height < 0) {
        r.y = saturate(std::int64_t{r.y} + r.height);
        r.height = saturate(-std::int64_t{r.height});
    }
    return r;
}

} // namespace

// A zero or negative size contains no point, since no normalising happens here.
bool Rect::contains(int px, int py) const
{
    return px >= x && py >= y && px < right_of(*this) && py < bottom_of(*this);
}

Rect intersect_rect(Rect a, Rect b)
{
    a = normalized(a);
    b = normalized(b);
    std::int64_t const left = std::max(a.x, b.x);
    std::int64_t const top = std::max(a.y, b.y);
    std::int64_t const right = std::min(right_of(a), right_of(b));
    std::int64_t const bottom = std::min(bottom_of(a), bottom_of(b));
    // Spans 0 to 10 and 20 to 25 give left 20 and right 10; the difference of -10 is raised to
    // width 0.
    return Rect{saturate(left), saturate(top), saturate(std::max<std::int64_t>(0, right - left)),
        saturate(std::max<std::int64_t>(0, bottom - top))};
}

Rect unite_rect(Rect a, Rect b)
{
    a = normalized(a);
    b = normalized(b);
    // An empty Rect is skipped so that its position does not stretch the union.
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    std::int64_t const left = std::min(a.x, b.x);
    std::int64_t const top = std::min(a.y, b.y);
    std::int64_t const right = std::max(right_of(a), right_of(b));
    std::int64_t const bottom = std::max(bottom_of(a), bottom_of(b));
    return Rect{saturate(left), saturate(top), saturate(right - left), saturate(bottom - top)};
}

Rect outset_rect(Rect r, int m)
{
    std::int64_t const grow = 2 * std::int64_t{m};
    return Rect{saturate(std::int64_t{r.x} - m), saturate(std::int64_t{r.y} - m), saturate(r.width + grow),
        saturate(r.height + grow)};
}

} // namespace velmor
