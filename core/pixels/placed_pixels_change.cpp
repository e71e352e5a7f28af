/*
 * Finds the bounding Rect of what differs between two placed rasters by walking the rows of their
 * combined area. Each row of either raster becomes a PlacedRow, which is null where that raster
 * has no pixels, and absent pixels compare as zero bytes. A row is narrowed from both ends to its
 * first and last differing pixel, and these runs are gathered in one bounds object. Block
 * comparisons do the bulk of the work where the rows line up, and a pixel-by-pixel test settles
 * the rest.
 */
#include "core/pixels/placed_pixels_change.h"

#include "core/pixels/changed_pixel_bounds.h"

#include <algorithm>
#include <cstring>

namespace velmor {
namespace {

// An empty buffer never fits, not even an empty placement; the caller tells "no pixels" from
// "wrong size" by asking empty() again.
bool placement_fits(PixelBuffer const& pixels, Rect placement)
{
    return !pixels.empty() && pixels.width() == placement.width && pixels.height() == placement.height;
}

// One row of a placed buffer: its bytes from x = left on, or none.
struct PlacedRow {
    std::uint8_t const* bytes = nullptr;
    int left = 0;
    int right = 0; // exclusive

    // Takes x in the shared coordinates; null means that this row has no pixel there.
    std::uint8_t const* at(int x, std::size_t pixel_bytes) const
    {
        return bytes != nullptr && x >= left && x < right ? bytes + std::size_t(x - left) * pixel_bytes : nullptr;
    }
};

// Takes y in the shared coordinates. The range test must come first, because the subtraction below
// has to give a row inside the buffer.
PlacedRow placed_row(PixelBuffer const& pixels, Rect placement, int y)
{
    if (placement.empty() || y < placement.y || y >= placement.y + placement.height) {
        return {};
    }
    return {pixels.row(y - placement.y).data(), placement.x, placement.x + placement.width};
}

bool bytes_differ(std::uint8_t const* a, std::uint8_t const* b, std::size_t count)
{
    if (a != nullptr && b != nullptr) {
        return std::memcmp(a, b, count) != 0;
    }
    // With one side absent, the other differs only if it has a nonzero byte; with both absent
    // nothing differs.
    std::uint8_t const* present = a != nullptr ? a : b;
    return present != nullptr && std::any_of(present, present + count, [](std::uint8_t v) { return v != 0; });
}

// How many pixels from the start of two spans of `count` pixels agree, in
// blocks the library compares far faster than pixel by pixel.
int equal_leading_pixels(std::uint8_t const* a, std::uint8_t const* b, int count, std::size_t pixel_bytes)
{
    // With 100 pixels and the first difference at 70, one block passes, the second fails, and
    // single steps go from 64 to 70.
    constexpr int block = 64;
    int x = 0;
    while (x + block <= count && std::memcmp(a + std::size_t(x) * pixel_bytes, b + std::size_t(x) * pixel_bytes,
                                     std::size_t(block) * pixel_bytes) == 0) {
        x += block;
    }
    while (x < count
        && std::memcmp(a + std::size_t(x) * pixel_bytes, b + std::size_t(x) * pixel_bytes, pixel_bytes) == 0) {
        ++x;
    }
    return x;
}

// The same from the end of the spans.
int equal_trailing_pixels(std::uint8_t const* a, std::uint8_t const* b, int count, std::size_t pixel_bytes)
{
    // Here x is the exclusive end of the part still unchecked, so count - x pixels have matched
    // when the loops stop.
    constexpr int block = 64;
    int x = count;
    while (x - block >= 0
        && std::memcmp(a + std::size_t(x - block) * pixel_bytes, b + std::size_t(x - block) * pixel_bytes,
               std::size_t(block) * pixel_bytes) == 0) {
        x -= block;
    }
    while (x > 0
        && std::memcmp(a + std::size_t(x - 1) * pixel_bytes, b + std::size_t(x - 1) * pixel_bytes, pixel_bytes) == 0) {
        --x;
    }
    return count - x;
}

} // namespace

Rect placed_pixels_change(PixelBuffer const& before, Rect before_placement, PixelBuffer const& after,
    Rect after_placement)
{
    bool const before_fits = placement_fits(before, before_placement);
    bool const after_fits = placement_fits(after, after_placement);
    // A raster that does not fit adds no area, so its rows are never read.
    Rect const before_area = before_fits ? before_placement : Rect{};
    Rect const after_area = after_fits ? after_placement : Rect{};
    Rect const area = before_area.empty() ? after_area : after_area.empty() ? before_area : unite_rect(before_area, after_area);
    // An empty buffer is allowed through as "nothing there"; a filled one of the wrong size, or
    // two formats, cannot be compared byte by byte.
    if ((!before_fits && !before.empty()) || (!after_fits && !after.empty())
        || (before_fits && after_fits && before.format() != after.format())) {
        return unite_rect(before_placement, after_placement);
    }
    if (area.empty()) {
        return Rect{};
    }
    // A nonempty area means at least one raster fits, and if both do their formats are equal, so
    // either gives the pixel size.
    std::size_t const pixel_bytes = bytes_per_pixel(before_fits ? before.format() : after.format());
    ChangedPixelBounds changed;
    for (int y = area.y; y < area.y + area.height; ++y) {
        PlacedRow const old_row = placed_row(before, before_area, y);
        PlacedRow const new_row = placed_row(after, after_area, y);
        // Equal spans leave both rows absent outside them, so one memcmp settles the whole row.
        if (old_row.bytes != nullptr && new_row.bytes != nullptr && old_row.left == new_row.left
            && old_row.right == new_row.right
            && std::memcmp(old_row.bytes, new_row.bytes, std::size_t(old_row.right - old_row.left) * pixel_bytes) == 0) {
            continue;
        }
        auto differs = [&](int x) { return bytes_differ(old_row.at(x, pixel_bytes), new_row.at(x, pixel_bytes), pixel_bytes); };
        bool const both = old_row.bytes != nullptr && new_row.bytes != nullptr;
        int const shared = both ? std::min(old_row.right, new_row.right) - std::max(old_row.left, new_row.left) : 0;
        int first = area.x;
        int const end = area.x + area.width;
        // Rows that start together agree up to their first differing pixel;
        // before them both are empty.
        if (both && old_row.left == new_row.left && shared > 0) {
            first = old_row.left + equal_leading_pixels(old_row.bytes, new_row.bytes, shared, pixel_bytes);
        }
        // For spans 0 to 10 and 0 to 14 that agree on the first 10 pixels, this starts at 10 and
        // checks whether the longer row's tail is all zero.
        while (first < end && !differs(first)) {
            ++first;
        }
        if (first == end) {
            continue;
        }
        int last = end - 1;
        // Rows ending together are both absent to the right of that edge, so the search can start
        // there and skip the matching tail.
        if (both && old_row.right == new_row.right && shared > 0) {
            int const right = old_row.right;
            last = right - 1
                - equal_trailing_pixels(old_row.at(right - shared, pixel_bytes), new_row.at(right - shared, pixel_bytes),
                    shared, pixel_bytes);
            last = std::max(last, first);
        }
        while (last > first && !differs(last)) {
            --last;
        }
        // Both ends are inclusive, and each is a pixel that differs.
        changed.add_run(first, last, y);
    }
    return changed.rect();
}

} // namespace velmor
