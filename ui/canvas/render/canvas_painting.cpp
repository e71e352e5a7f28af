#include "ui/canvas/render/canvas_painting.h"

#include <QRegion>

#include <algorithm>
#include <cstring>
#include <vector>
#include <cmath>

namespace velmor::ui {

namespace {

int floor_div(int value, int divisor)
{
    int quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) {
        --quotient;
    }
    return quotient;
}

bool whole_pixel_painter(QPainter const& painter)
{
    QTransform const device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == std::round(device.dx())
        && device.dy() == std::round(device.dy());
}

QImage const& checkerboard_tile()
{
    static QImage const tile = [] {
        QImage image(2 * checkerboard_square, 2 * checkerboard_square, QImage::Format_ARGB32_Premultiplied);
        image.fill(checkerboard_even_color);
        QRgb const odd = checkerboard_odd_color.rgba();
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((x / checkerboard_square + y / checkerboard_square) % 2 != 0) {
                    row[x] = odd;
                }
            }
        }
        return image;
    }();
    return tile;
}

} // namespace

void fill_canvas_background(QPainter& painter, QRectF const& checkerboard_target, QRect exposed)
{
    QRectF const t = checkerboard_target & QRectF(exposed);
    if (!whole_pixel_painter(painter) || !(t.width() > 0.0) || !(t.height() > 0.0)) {
        painter.fillRect(exposed, canvas_background_color);
        return;
    }
    // The exposed pixels wholly inside the target: the checkerboard's clip
    // holds them whatever way its part-pixel edges round.
    QRect const inside(QPoint(static_cast<int>(std::ceil(t.left())), static_cast<int>(std::ceil(t.top()))),
        QPoint(static_cast<int>(std::floor(t.right())) - 1, static_cast<int>(std::floor(t.bottom())) - 1));
    // A full-widget fill that the squares overwrite costs a pass over every
    // pixel of the frame.
    for (QRect const& part : QRegion(exposed) - QRegion(inside)) {
        painter.fillRect(part, canvas_background_color);
    }
}

void draw_checkerboard(QPainter& painter, QRectF const& target, QRect exposed)
{
    if (!(target.width() > 0.0) || !(target.height() > 0.0)) {
        return;
    }
    QRect const aligned = target.toAlignedRect();
    QRect const visible = aligned & exposed;
    if (visible.isEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRect(QRectF(visible) & target);
    QPoint const origin = aligned.topLeft();
    int const first_column = floor_div(visible.left() - origin.x(), checkerboard_square);
    int const first_row = floor_div(visible.top() - origin.y(), checkerboard_square);
    int const end_column = floor_div(visible.right() - origin.x(), checkerboard_square) + 1;
    int const end_row = floor_div(visible.bottom() - origin.y(), checkerboard_square) + 1;
    QRect const squares(origin.x() + first_column * checkerboard_square, origin.y() + first_row * checkerboard_square,
        (end_column - first_column) * checkerboard_square, (end_row - first_row) * checkerboard_square);
    if (whole_pixel_painter(painter)) {
        // Thousands of squares filled one by one cost milliseconds a frame.
        // Under a whole-pixel translation a tiled brush of two by two opaque
        // squares, anchored at the document's corner, sets every pixel to
        // the colour its square's own fill gave it.
        painter.setBrushOrigin(origin);
        painter.fillRect(squares, QBrush(checkerboard_tile()));
    } else {
        // A scaled or part-pixel painter rounds the squares' edges as
        // rectangles; a brush would place its texture by other rules.
        for (int row = first_row; row < end_row; ++row) {
            for (int column = first_column; column < end_column; ++column) {
                bool const even = ((row + column) % 2) == 0;
                painter.fillRect(QRect(origin.x() + column * checkerboard_square,
                                     origin.y() + row * checkerboard_square, checkerboard_square, checkerboard_square),
                    even ? checkerboard_even_color : checkerboard_odd_color);
            }
        }
    }
    painter.restore();
}

void draw_deep_zoom_image(QPainter& painter, QImage const& image, ViewTransform const& view, QRect exposed)
{
    if (image.isNull() || !uses_deep_zoom_pixel_renderer(view.zoom())) {
        return;
    }
    QRect const document(view.widget_position(QPoint(0, 0)),
        view.widget_position(QPoint(image.width(), image.height())) - QPoint(1, 1));
    QRect const visible = document & exposed;
    if (visible.isEmpty()) {
        return;
    }
    double const zoom = view.zoom();
    QPointF const pan = view.pan();
    int const first_column = std::clamp(static_cast<int>(std::floor((visible.left() - pan.x()) / zoom)) - 1, 0, image.width());
    int const end_column = std::clamp(static_cast<int>(std::ceil((visible.right() + 1 - pan.x()) / zoom)) + 1, 0, image.width());
    int const first_row = std::clamp(static_cast<int>(std::floor((visible.top() - pan.y()) / zoom)) - 1, 0, image.height());
    int const end_row = std::clamp(static_cast<int>(std::ceil((visible.bottom() + 1 - pan.y()) / zoom)) + 1, 0, image.height());
    if (first_column >= end_column || first_row >= end_row) {
        return;
    }
    QImage const pixels = image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);
    // The document pixel of every exposed widget column and row, by the
    // rounded edges of the view transform; -1 where no pixel is drawn.
    auto spans = [&](int first, int end, int widget_first, int widget_count, bool columns) {
        std::vector<int> map(static_cast<std::size_t>(widget_count), -1);
        for (int n = first; n < end; ++n) {
            QPoint const from = view.widget_position(columns ? QPoint(n, 0) : QPoint(0, n));
            QPoint const to = view.widget_position(columns ? QPoint(n + 1, 0) : QPoint(0, n + 1));
            int const a = std::max((columns ? from.x() : from.y()) - widget_first, 0);
            int const b = std::min((columns ? to.x() : to.y()) - widget_first, widget_count);
            for (int i = a; i < b; ++i) {
                map[static_cast<std::size_t>(i)] = n;
            }
        }
        return map;
    };
    std::vector<int> const column_of = spans(first_column, end_column, visible.left(), visible.width(), true);
    std::vector<int> const row_of = spans(first_row, end_row, visible.top(), visible.height(), false);
    // One image of the exposed area, drawn at once: a rectangle per document
    // pixel costs more than a frame at deep zoom. Each widget pixel takes its
    // document pixel's colour, so edges fall exactly where the rectangles did.
    QImage frame(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull()) {
        return;
    }
    std::vector<QRgb> premultiplied(static_cast<std::size_t>(end_column - first_column));
    int previous_row = -2;
    for (int y = 0; y < visible.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(frame.scanLine(y));
        int const row = row_of[static_cast<std::size_t>(y)];
        if (row == previous_row && y > 0) {
            std::memcpy(out, frame.constScanLine(y - 1), static_cast<std::size_t>(visible.width()) * sizeof(QRgb));
            continue;
        }
        previous_row = row;
        if (row < 0) {
            std::fill(out, out + visible.width(), QRgb{0});
            continue;
        }
        uchar const* line = pixels.constScanLine(row);
        for (int column = first_column; column < end_column; ++column) {
            uchar const* pixel = line + 4 * column;
            premultiplied[static_cast<std::size_t>(column - first_column)] = qPremultiply(qRgba(pixel[0], pixel[1], pixel[2], pixel[3]));
        }
        for (int x = 0; x < visible.width(); ++x) {
            int const column = column_of[static_cast<std::size_t>(x)];
            out[x] = column < 0 ? QRgb{0} : premultiplied[static_cast<std::size_t>(column - first_column)];
        }
    }
    painter.save();
    painter.setClipRect(visible);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(visible.topLeft(), frame);
    painter.restore();
}

} // namespace velmor::ui
