/*
 * Turns a drag's two points into a document rectangle. Tools other than the box tools span the
 * points directly; box tools first branch on dragging from the centre, then on style, with the
 * square rule applying only where no fixed style does. Every path ends in from_corners, which
 * takes 64-bit corners in either order, checks their range and sorts them.
 */
#include "ui/canvas/paint_tools/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmor::ui {

namespace {

int sign_of(int value)
{
    // Zero counts as positive, so a drag that has not moved along an axis grows right or down.
    return value < 0 ? -1 : 1;
}

// Corners that would leave the int range collapse onto the start.
QRect from_corners(QPoint start, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    constexpr std::int64_t low = std::numeric_limits<int>::min() / 2;
    constexpr std::int64_t high = std::numeric_limits<int>::max() / 2;
    // Each axis is checked alone: a horizontal overflow gives a rectangle one pixel wide at the
    // start and leaves its height as it was.
    if (left < low || left > high || right < low || right > high) {
        left = right = start.x();
    }
    if (top < low || top > high || bottom < low || bottom > high) {
        top = bottom = start.y();
    }
    return QRect(QPoint(static_cast<int>(std::min(left, right)), static_cast<int>(std::min(top, bottom))),
        QPoint(static_cast<int>(std::max(left, right)), static_cast<int>(std::max(top, bottom))));
}

} // namespace

QRect shape_drag_rect(QPoint start, QPoint current, ShapeDragRules const& rules)
{
    if (!rules.box_tool) {
        return from_corners(start, start.x(), start.y(), current.x(), current.y());
    }
    // Widened before subtracting, since the distance between two int coordinates may not fit in an
    // int.
    std::int64_t dx = std::abs(std::int64_t{current.x()} - start.x());
    std::int64_t dy = std::abs(std::int64_t{current.y()} - start.y());
    int const w_fixed = rules.fixed_size.width();
    int const h_fixed = rules.fixed_size.height();
    double const ratio = static_cast<double>(std::max(w_fixed, 1)) / std::max(h_fixed, 1);
    if (rules.from_centre) {
        if (rules.style == MarqueeStyle::FixedSize) {
            // The pointer's current position plays no part here. A width of 5 around x = 100
            // covers 98 to 102; a width of 4 covers 98 to 101.
            std::int64_t const left = std::int64_t{start.x()} - w_fixed / 2;
            std::int64_t const top = std::int64_t{start.y()} - h_fixed / 2;
            return from_corners(start, left, top, left + w_fixed - 1, top + h_fixed - 1);
        }
        if (rules.style == MarqueeStyle::FixedRatio) {
            // The axis that falls short of the ratio is enlarged. At 4:3, distances of 200 and 60
            // become 200 and 150, while 40 and 60 become 80 and 60.
            if (ratio < static_cast<double>(dx) / static_cast<double>(std::max<std::int64_t>(dy, 1))) {
                dy = std::llround(dx / ratio);
            } else {
                dx = std::llround(ratio * dy);
            }
        } else if (rules.square) {
            dx = dy = std::min(dx, dy);
        }
        return from_corners(start, start.x() - dx, start.y() - dy, start.x() + dx - 1, start.y() + dy - 1);
    }
    if (rules.style == MarqueeStyle::FixedSize) {
        return from_corners(start, start.x(), start.y(), std::int64_t{start.x()} + w_fixed - 1,
            std::int64_t{start.y()} + h_fixed - 1);
    }
    int const sx = sign_of(current.x() - start.x());
    int const sy = sign_of(current.y() - start.y());
    if (rules.style == MarqueeStyle::FixedRatio) {
        std::int64_t const w = std::max<std::int64_t>(dx, 1);
        std::int64_t const h = std::max<std::int64_t>(dy, 1);
        std::int64_t ex = 0;
        std::int64_t ey = 0;
        // From a corner, the axis that exceeds the ratio is cut back instead: at 4:3, distances of
        // 200 and 60 become 80 and 60. The minimum of 1 above keeps both the division and the
        // result away from zero.
        if (static_cast<double>(w) / static_cast<double>(h) <= ratio) {
            ex = w;
            ey = std::llround(w / ratio);
        } else {
            ex = std::llround(ratio * h);
            ey = h;
        }
        return from_corners(start, start.x(), start.y(), start.x() + sx * ex, start.y() + sy * ey);
    }
    if (rules.square) {
        // The shorter distance sets the side, and sx and sy keep the square in the quadrant the
        // drag points to.
        std::int64_t const l = std::max<std::int64_t>(std::min(dx, dy), 1);
        return from_corners(start, start.x(), start.y(), start.x() + sx * l, start.y() + sy * l);
    }
    return from_corners(start, start.x(), start.y(), current.x(), current.y());
}

} // namespace velmor::ui
