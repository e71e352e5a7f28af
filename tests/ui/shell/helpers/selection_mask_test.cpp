/*
 * Checks how a selection becomes a mask with the size of a requested rectangle, by printing the
 * mask as rows of characters.
 */
#include "ui/shell/helpers/selection_mask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velmor::ui::selection_mask_pixels;

// Any value strictly between 0 and 255 prints as '+', so partial coverage shows without its exact
// amount.
std::string picture(velmor::PixelBuffer const& mask)
{
    std::string rows;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            std::uint8_t const value = mask.pixel(x, y)[0];
            rows += value == 255 ? '#' : value == 0 ? '.' : '+';
        }
        rows += '\n';
    }
    return rows;
}

TEST(SelectionMask, RegionsCoverageAndRectangles)
{
    // Mask coordinates start at the rectangle's corner: region columns 2 to 4 land in mask columns
    // 1 to 3, and the pixel at x = 0 is cut off.
    QRegion const selected = QRegion(2, 1, 3, 2) + QRegion(0, 3, 1, 1);
    EXPECT_EQ(picture(selection_mask_pixels(selected, {}, QRect(1, 0, 4, 4))),
        "....\n"
        ".###\n"
        ".###\n"
        "....\n");
    // A one-pixel rectangle is one pixel.
    velmor::PixelBuffer const one = selection_mask_pixels(selected, {}, QRect(0, 3, 1, 1));
    EXPECT_EQ(one.width(), 1);
    EXPECT_EQ(picture(one), "#\n");
    EXPECT_EQ(picture(selection_mask_pixels(QRegion(), {}, QRect(0, 0, 2, 1))), "..\n");

    // The region passed below is empty, so the values come from the coverage function alone.
    auto ramp = [](int x, int y) { return static_cast<std::uint8_t>(x == y ? 255 : x > y ? 128 : 0); };
    EXPECT_EQ(picture(selection_mask_pixels(QRegion(), ramp, QRect(0, 0, 3, 2))),
        "#++\n"
        ".#+\n");

    // Inverted rectangles, also by more than one pixel, give no pixels.
    for (QRect const& inverted : {QRect(QPoint(5, 0), QPoint(4, 3)), QRect(QPoint(9, 0), QPoint(2, 3)),
             QRect(QPoint(0, 8), QPoint(3, 1))}) {
        // QRect counts both corners, so the widths are 4 - 5 + 1 = 0 and 2 - 9 + 1 = -6, and the
        // last height is 1 - 8 + 1 = -6.
        velmor::PixelBuffer const mask = selection_mask_pixels(selected, ramp, inverted);
        EXPECT_EQ(mask.width() * mask.height(), 0);
    }
}

} // namespace
