/*
 * Checks the rectangle that placed_pixels_change reports between two buffers, each with its own
 * placement in a common coordinate space. The expected result is the tight box around differing
 * pixels, where positions outside a buffer count as zero bytes. Inputs that cannot be matched byte
 * for byte give the whole placed area.
 */
#include "core/pixels/placed_pixels_change.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace velmor;

// Colour bytes stay zero and only alpha varies, so filled(w, h, 0) equals the outside and an alpha
// of 255 makes each pixel differ from it.
PixelBuffer filled(int width, int height, std::uint8_t alpha)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    pixels.clear(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.pixel(x, y)[3] = alpha;
        }
    }
    return pixels;
}

TEST(PlacedPixelsChange, CoversExactlyTheDifferingBytesWithOutsideCountingAsZero)
{
    PixelBuffer const base = filled(10, 6, 255);
    PixelBuffer one_pixel = base;
    one_pixel.pixel(7, 2)[0] = 9;
    PixelBuffer two_corners = base;
    two_corners.pixel(0, 5)[1] = 1;
    two_corners.pixel(9, 0)[2] = 1;
    PixelBuffer const clear_rows = filled(10, 6, 0);
    PixelBuffer wider = filled(14, 6, 0);
    // The first 10 columns repeat base and the other 4 stay zero. Only the pixel set below
    // differs, and at this placement it lands on x = 100 + 12 = 112, y = 50 + 4 = 54.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            wider.pixel(x, y)[3] = 255;
        }
    }
    wider.pixel(12, 4)[3] = 1;
    struct Case {
        char const* name;
        // Held by reference, so the table copies no buffers; whatever is bound here must outlive
        // the loop.
        PixelBuffer const& after;
        Rect after_placement;
        Rect expected;
    };
    Rect const at{100, 50, 10, 6};
    // A move changes only what the two placements do not share. One column to the right loses
    // column 100 and gains column 110, giving a box 11 wide. Moved apart, the box runs from 100 to
    // 210 and includes the untouched gap.
    for (Case const& c : {Case{"same bytes", base, at, Rect{}},
             Case{"one byte", one_pixel, at, Rect{107, 52, 1, 1}},
             Case{"two corners span the buffer", two_corners, at, Rect{100, 50, 10, 6}},
             Case{"every alpha cleared", clear_rows, at, Rect{100, 50, 10, 6}},
             Case{"grown by transparent columns and one faint pixel", wider, Rect{100, 50, 14, 6}, Rect{112, 54, 1, 1}},
             Case{"moved by one column", base, Rect{101, 50, 10, 6}, Rect{100, 50, 11, 6}},
             Case{"moved apart", base, Rect{200, 50, 10, 6}, Rect{100, 50, 110, 6}}}) {
        EXPECT_EQ(placed_pixels_change(base, at, c.after, c.after_placement), c.expected) << c.name;
    }
    PixelBuffer const none;
    EXPECT_EQ(placed_pixels_change(none, Rect{}, base, at), (Rect{100, 50, 10, 6})) << "from nothing";
    EXPECT_EQ(placed_pixels_change(base, at, none, Rect{}), (Rect{100, 50, 10, 6})) << "to nothing";
    EXPECT_EQ(placed_pixels_change(base, at, filled(3, 3, 0), Rect{100, 50, 3, 3}), (Rect{100, 50, 10, 6}))
        << "only the disappearing alpha";
    PixelBuffer gray(10, 6, PixelFormat::gray8());
    gray.clear(0);
    EXPECT_EQ(placed_pixels_change(base, at, gray, at), at) << "formats differ";
    EXPECT_EQ(placed_pixels_change(base, Rect{100, 50, 4, 4}, base, at), (Rect{100, 50, 10, 6}))
        << "a placement that does not fit its buffer";
}

// Long rows are compared in blocks: a difference inside a later block, or
// one pixel before or after a block's edge, is still found exactly.
TEST(PlacedPixelsChange, FindsDifferencesDeepInsideLongRows)
{
    PixelBuffer const base = filled(300, 4, 255);
    Rect const at{10, 20, 300, 4};
    struct Case {
        char const* name;
        int first_x;
        int last_x;
    };
    // The edges named here fit blocks of 64 pixels: 127 ends the second block, 128 starts the
    // third, and 170 lies inside it.
    for (Case const& c : {Case{"inside the third block", 170, 170}, Case{"at a block's last pixel", 127, 127},
             Case{"at a block's first pixel", 128, 128}, Case{"near both ends", 1, 298}, Case{"at both ends", 0, 299}}) {
        PixelBuffer after = base;
        after.pixel(c.first_x, 1)[0] = 7;
        after.pixel(c.last_x, 2)[2] = 7;
        // The two writes sit in rows 1 and 2, so the box starts at y = 21 and is 2 high. For x = 1
        // and 298 it starts at 11 and is 298 - 1 + 1 = 298 wide.
        EXPECT_EQ(placed_pixels_change(base, at, after, at), (Rect{10 + c.first_x, 21, c.last_x - c.first_x + 1, 2}))
            << c.name;
        // The same rows grown by transparent columns on the right.
        PixelBuffer wider = filled(340, 4, 0);
        // The 40 added columns stay zero and match the outside, so growing the buffer must leave
        // the answer unchanged even though the row lengths now differ.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 300; ++x) {
                std::copy_n(after.pixel(x, y), 4, wider.pixel(x, y));
            }
        }
        EXPECT_EQ(placed_pixels_change(base, at, wider, Rect{10, 20, 340, 4}),
            (Rect{10 + c.first_x, 21, c.last_x - c.first_x + 1, 2}))
            << c.name << ", grown";
    }
}

} // namespace
