/*
 * Converts between colours, byte masks, regions and mask images, and answers small per-tool
 * questions, with no state kept between calls. A selection can go from a byte mask to a region,
 * from the region to a hard 0/255 image, and from there through the feather blur. The blur keeps
 * the image size, so the bounds have to be grown by the feather padding before the hard image is
 * made, or the spread is cut off at the edge.
 */
#include "ui/canvas/core/canvas_pixel_helpers.h"

#include <QPen>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

std::uint8_t mask_value_from_color(QColor const& color)
{
    QColor const rgb = color.toRgb();
    // The weights add up to 100, so white gives exactly 255. The division truncates: pure red is
    // 30 * 255 / 100 = 76. Alpha plays no part.
    int const value = (30 * rgb.red() + 59 * rgb.green() + 11 * rgb.blue()) / 100;
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

std::uint8_t blend_mask_value(std::uint8_t base, std::uint8_t value, float amount)
{
    float const a = std::clamp(amount, 0.0f, 1.0f);
    // Rounding keeps small amounts from being truncated away: 255 over 0 at 0.5 is 127.5 and
    // becomes 128. Amount 0 returns the base and amount 1 the value.
    float const mixed = std::round(static_cast<float>(value) * a + static_cast<float>(base) * (1.0f - a));
    return static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 255.0f));
}

std::uint64_t stroke_pixel_key(int x, int y)
{
    // Both go through 32 bits unsigned first; a negative x widened directly would fill the upper
    // half with ones and wipe out y. With x = -1 and y = 2 the key is 0x00000002FFFFFFFF.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32) | static_cast<std::uint32_t>(x);
}

QRect normalized_rect(QPoint a, QPoint b)
{
    // Both points stay inside: the toolkit's own normalisation of a rectangle
    // whose corners are swapped moves each corner by one.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRegion region_from_mask(std::vector<std::uint8_t> const& mask, int width, int height, int min_x, int min_y, int max_x,
    int max_y)
{
    if (max_y < min_y || max_x < min_x || width <= 0 || height <= 0 || mask.empty()) {
        return {};
    }
    int const x0 = std::max(min_x, 0);
    int const y0 = std::max(min_y, 0);
    int const x1 = std::min(max_x, width - 1);
    int const y1 = std::min(max_y, height - 1);
    std::vector<QRect> runs;
    for (int y = y0; y <= y1; ++y) {
        std::size_t const row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // A mask shorter than width * height ends the scan at its first incomplete row; the runs
        // found so far still count.
        if (row + static_cast<std::size_t>(width) > mask.size()) {
            break;
        }
        int x = x0;
        while (x <= x1) {
            if (mask[row + static_cast<std::size_t>(x)] == 0) {
                ++x;
                continue;
            }
            int const start = x;
            while (x <= x1 && mask[row + static_cast<std::size_t>(x)] != 0) {
                ++x;
            }
            // The row 0 5 5 0 9 gives two runs, x = 1 with width 2 and x = 4 with width 1.
            runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    if (!runs.empty()) {
        // setRects takes the list as it is and relies on its order: sorted by y, then x, with no
        // overlap and no touching neighbours in a row. The scan ensures this, as a run ends only
        // at a zero byte or the box edge.
        region.setRects(runs.data(), static_cast<int>(runs.size()));
    }
    return region;
}

QImage hard_mask_from_region(QRegion const& region, QRect bounds)
{
    bounds = normalized_rect(bounds.topLeft(), bounds.bottomRight());
    if (region.isEmpty() || bounds.isEmpty()) {
        return {};
    }
    QImage mask(bounds.size(), QImage::Format_Grayscale8);
    if (mask.isNull()) {
        return {};
    }
    mask.fill(0);
    // The intersection keeps each rectangle inside the image, so the row writes below need no
    // checks of their own. Image pixel (0, 0) stands for the top left of the bounds.
    for (QRect const& rect : region & bounds) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            std::uint8_t* row = mask.scanLine(y - bounds.top());
            std::fill(row + (rect.left() - bounds.left()), row + (rect.right() - bounds.left() + 1), std::uint8_t{255});
        }
    }
    return mask;
}

int feather_mask_padding(int radius)
{
    if (radius <= 0) {
        return 0;
    }
    // Each of the three blur passes spreads by the half width, and one pixel is added as a margin.
    // Radius 5 has half width 3 and pads by 10. The cap and the half width must match those in
    // feather_blur_mask.
    return 3 * ((std::min(radius, 250) + 1) / 2) + 1;
}

namespace {

// One running-sum box filter along rows (horizontal) or columns; samples
// outside the image count as 0 and every output divides by the full window.
QImage box_filter(QImage const& source, int half, bool horizontal)
{
    int const width = source.width();
    int const height = source.height();
    int const window = 2 * half + 1;
    QImage result(width, height, QImage::Format_Grayscale8);
    int const lines = horizontal ? height : width;
    int const length = horizontal ? width : height;
    auto sample = [&](int line, int i) -> int {
        return horizontal ? source.constScanLine(line)[i] : source.constScanLine(i)[line];
    };
    auto store = [&](int line, int i, int value) {
        if (horizontal) {
            result.scanLine(line)[i] = static_cast<std::uint8_t>(value);
        } else {
            result.scanLine(i)[line] = static_cast<std::uint8_t>(value);
        }
    };
    for (int line = 0; line < lines; ++line) {
        int sum = 0;
        // The window at position 0 reaches from -half to half; the part before the line counts as
        // 0, so only the samples from 0 on are added.
        for (int i = 0; i <= std::min(half, length - 1); ++i) {
            sum += sample(line, i);
        }
        for (int i = 0; i < length; ++i) {
            store(line, i, sum / window);
            int const leaving = i - half;
            int const entering = i + half + 1;
            if (leaving >= 0) {
                sum -= sample(line, leaving);
            }
            if (entering < length) {
                sum += sample(line, entering);
            }
        }
    }
    return result;
}

} // namespace

QImage feather_blur_mask(QImage mask, int radius)
{
    if (radius < 1 || mask.isNull()) {
        return mask;
    }
    // Radii above 250 blur like 250, and radius 1 still gets a half width of 1.
    int const half = (std::min(radius, 250) + 1) / 2;
    for (int pass = 0; pass < 3; ++pass) {
        // A mask in another format comes back unblurred, since the filter reads one byte per
        // pixel.
        if (mask.format() != QImage::Format_Grayscale8 || mask.width() <= 0 || mask.height() <= 0) {
            return mask;
        }
        mask = box_filter(box_filter(mask, half, true), half, false);
    }
    return mask;
}

void paint_selection_mode_badge(QPainter& painter, SelectionMode mode, QPointF centre)
{
    if (mode == SelectionMode::New) {
        return;
    }
    auto glyph = [&](QPen const& pen) {
        painter.setPen(pen);
        switch (mode) {
        case SelectionMode::Add:
            painter.drawLine(centre - QPointF(3, 0), centre + QPointF(3, 0));
            painter.drawLine(centre - QPointF(0, 3), centre + QPointF(0, 3));
            break;
        case SelectionMode::Subtract:
            painter.drawLine(centre - QPointF(3, 0), centre + QPointF(3, 0));
            break;
        case SelectionMode::Intersect:
            painter.drawLine(centre + QPointF(-3, -3), centre + QPointF(3, 3));
            painter.drawLine(centre + QPointF(-3, 3), centre + QPointF(3, -3));
            break;
        case SelectionMode::New:
            break;
        }
    };
    painter.save();
    // The wide white stroke has to come first: the narrow black one on top leaves a light rim, so
    // the glyph shows on any background.
    glyph(QPen(QColor(255, 255, 255), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    glyph(QPen(QColor(0, 0, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.restore();
}

bool tool_uses_alt_left_for_color_pick(CanvasTool tool)
{
    switch (tool) {
    case CanvasTool::Brush:
    case CanvasTool::Smudge:
    case CanvasTool::Eraser:
    case CanvasTool::Gradient:
    case CanvasTool::Line:
    case CanvasTool::Fill:
        return true;
    default:
        return false;
    }
}

bool tool_supports_brush_adjust_drag(CanvasTool tool)
{
    // This set differs from the colour pick one: CloneStamp, Rectangle and Ellipse are only here,
    // Gradient and Fill only there.
    switch (tool) {
    case CanvasTool::Brush:
    case CanvasTool::CloneStamp:
    case CanvasTool::Smudge:
    case CanvasTool::Eraser:
    case CanvasTool::Line:
    case CanvasTool::Rectangle:
    case CanvasTool::Ellipse:
        return true;
    default:
        return false;
    }
}

QPoint clamped_document_point(Document const& document, QPoint point)
{
    // A side below 2 has only 0 to offer, and a side of 0 would give std::clamp an upper limit
    // below the lower one, which is undefined. At width 100, x = 150 becomes 99.
    int const x = document.width() < 2 ? 0 : std::clamp(point.x(), 0, document.width() - 1);
    int const y = document.height() < 2 ? 0 : std::clamp(point.y(), 0, document.height() - 1);
    return {x, y};
}

} // namespace velmor::ui
