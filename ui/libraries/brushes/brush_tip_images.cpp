/*
 * Converts brush tips to and from grey images, draws their thumbnails and crops them to their
 * painted area. A tip's coverage is one byte per pixel in tightly packed rows, while QImage pads
 * its rows to 4 bytes, so the conversions copy row by row. Both the export and the crop refuse a
 * tip whose coverage is shorter than its width times height.
 */
#include "ui/libraries/brushes/brush_tip_images.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>

namespace velmor::ui {
namespace {

bool tip_is_empty(BrushTip const& tip)
{
    return tip.width < 1 || tip.height < 1 || tip.coverage.empty();
}

// Black whose alpha is the coverage, premultiplied (so only the alpha byte is set).
QImage tip_as_black_image(BrushTip const& tip)
{
    QImage image(tip.width, tip.height, QImage::Format_ARGB32_Premultiplied);
    std::size_t const needed = std::size_t(tip.width) * std::size_t(tip.height);
    for (int y = 0; y < tip.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < tip.width; ++x) {
            std::size_t const i = std::size_t(y) * std::size_t(tip.width) + std::size_t(x);
            // Pixels past the end of a short coverage array come out transparent, so a thumbnail
            // can still be drawn from such a tip.
            int const alpha = i < needed && i < tip.coverage.size() ? tip.coverage[i] : 0;
            row[x] = qRgba(0, 0, 0, alpha);
        }
    }
    return image;
}

} // namespace

BrushTip brush_tip_from_coverage_image(QImage const& image, double spacing)
{
    BrushTip tip;
    // The spacing is set before the image is looked at, so the early returns below keep it.
    tip.spacing = std::clamp(spacing, 0.01, 10.0);
    if (spacing != spacing) { // NaN keeps the smallest spacing rather than a NaN
        tip.spacing = 0.01;
    }
    if (image.isNull()) {
        tip.width = 0;
        tip.height = 0;
        return tip;
    }
    // After this each pixel is one byte, which the row copies below rely on; a colour image is
    // reduced to its grey levels.
    QImage const gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (gray.isNull() || gray.width() <= 0 || gray.height() <= 0) {
        return tip;
    }
    tip.width = gray.width();
    tip.height = gray.height();
    tip.coverage.resize(std::size_t(tip.width) * std::size_t(tip.height));
    for (int y = 0; y < tip.height; ++y) {
        std::memcpy(tip.coverage.data() + std::size_t(y) * std::size_t(tip.width), gray.constScanLine(y),
            std::size_t(tip.width));
    }
    return tip;
}

QImage coverage_image_from_brush_tip(BrushTip const& tip)
{
    if (tip_is_empty(tip) || tip.coverage.size() < std::size_t(tip.width) * std::size_t(tip.height)) {
        return {};
    }
    QImage image(tip.width, tip.height, QImage::Format_Grayscale8);
    if (image.isNull()) {
        return {};
    }
    for (int y = 0; y < tip.height; ++y) {
        std::memcpy(image.scanLine(y), tip.coverage.data() + std::size_t(y) * std::size_t(tip.width),
            std::size_t(tip.width));
    }
    return image;
}

QPixmap brush_tip_thumbnail(BrushTip const& tip, int size)
{
    size = std::max(size, 1);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1.0));
    painter.setBrush(QColor(233, 233, 233));
    // The half pixel inset centres the 1 pixel outline on whole pixels, so its straight edges stay
    // sharp.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3.5, 3.5, Qt::AbsoluteSize);
    if (!tip_is_empty(tip)) {
        // At size 48 the margin is 4 and the box 40. A 100 x 50 tip then scales to 40 x 20 and is
        // drawn at (4, 14).
        int const margin = std::max(size / 12, 2);
        int const box = std::max(size - 2 * margin, 1);
        QImage const scaled =
            tip_as_black_image(tip).scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    }
    painter.end();
    return QPixmap::fromImage(image);
}

// Also returns false, with the tip unchanged, when it is empty or its coverage is too short. True
// means the tip is now tight, whether or not anything was cut.
bool trim_brush_tip_to_coverage(BrushTip& tip)
{
    if (tip_is_empty(tip) || tip.coverage.size() < std::size_t(tip.width) * std::size_t(tip.height)) {
        return false;
    }
    // The bounds start inside out, so the first non-zero byte sets all four, and right stays -1
    // only if there is none. In a 5 x 4 tip with bytes set at (1, 1) and (3, 2), they end as 1..3
    // by 1..2, a 3 x 2 crop.
    int left = tip.width;
    int right = -1;
    int top = tip.height;
    int bottom = -1;
    for (int y = 0; y < tip.height; ++y) {
        std::uint8_t const* row = tip.coverage.data() + std::size_t(y) * std::size_t(tip.width);
        for (int x = 0; x < tip.width; ++x) {
            if (row[x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return false;
    }
    int const width = right - left + 1;
    int const height = bottom - top + 1;
    // Already tight, so the copy is spared.
    if (width == tip.width && height == tip.height) {
        return true;
    }
    std::vector<std::uint8_t> cropped(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // The source offset uses the old width: in the 5 x 4 example, row 0 starts at 1 * 5 + 1 =
        // 6. That is why the tip's width and coverage are replaced only after the loop.
        std::memcpy(cropped.data() + std::size_t(y) * std::size_t(width),
            tip.coverage.data() + std::size_t(top + y) * std::size_t(tip.width) + std::size_t(left), std::size_t(width));
    }
    tip.coverage = std::move(cropped);
    tip.width = width;
    tip.height = height;
    return true;
}

} // namespace velmor::ui
