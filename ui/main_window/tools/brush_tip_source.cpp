/*
 * Turns a rendered part of a document into a greyscale brush tip: one function settles the
 * rectangle to use, the other converts its pixels to coverage.
 */
#include "ui/main_window/tools/brush_tip_source.h"

namespace velmor::ui {

QRect brush_tip_define_area(QSize document_size, std::optional<QRect> selection_bounds)
{
    QRect area(QPoint(0, 0), document_size);
    if (selection_bounds.has_value()) {
        // A selection wholly outside the document leaves an empty intersection, which the next
        // check turns into a null rectangle.
        area = selection_bounds->intersected(area);
    }
    if (area.isEmpty() || area.width() > largest_defined_tip_side || area.height() > largest_defined_tip_side) {
        return {};
    }
    return area;
}

QImage brush_tip_coverage(QImage const& rendered, QPoint area_origin, std::function<int(QPoint)> const& selection_alpha)
{
    if (rendered.isNull()) {
        return {};
    }
    QImage const source = rendered.convertToFormat(QImage::Format_ARGB32);
    QImage coverage(source.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < source.height(); ++y) {
        auto const* in = reinterpret_cast<QRgb const*>(source.constScanLine(y));
        std::uint8_t* out = coverage.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            QRgb const pixel = in[x];
            // The weights add up to 32, so pure white gives exactly 255 and no coverage.
            int const gray = (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) / 32;
            int value = (255 - gray) * qAlpha(pixel) / 255;
            if (selection_alpha) {
                // Black at alpha 128 has coverage 128; a selection strength of 64 lowers it to 32.
                value = value * selection_alpha(area_origin + QPoint(x, y)) / 255;
            }
            out[x] = static_cast<std::uint8_t>(value);
        }
    }
    return coverage;
}

} // namespace velmor::ui
