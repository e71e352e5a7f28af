#include "ui/canvas/render/canvas_painting.h"

#include <algorithm>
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

} // namespace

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
    for (int row = first_row; origin.y() + row * checkerboard_square <= visible.bottom(); ++row) {
        for (int column = first_column; origin.x() + column * checkerboard_square <= visible.right(); ++column) {
            bool const even = ((row + column) % 2) == 0;
            painter.fillRect(QRect(origin.x() + column * checkerboard_square, origin.y() + row * checkerboard_square,
                                 checkerboard_square, checkerboard_square),
                even ? checkerboard_even_color : checkerboard_odd_color);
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
    painter.save();
    painter.setClipRect(visible);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int row = first_row; row < end_row; ++row) {
        int const y0 = view.widget_position(QPoint(0, row)).y();
        int const y1 = view.widget_position(QPoint(0, row + 1)).y();
        if (y0 >= y1) {
            continue;
        }
        uchar const* line = pixels.constScanLine(row);
        for (int column = first_column; column < end_column; ++column) {
            uchar const* pixel = line + 4 * column;
            if (pixel[3] == 0) {
                continue;
            }
            int const x0 = view.widget_position(QPoint(column, 0)).x();
            int const x1 = view.widget_position(QPoint(column + 1, 0)).x();
            if (x0 < x1) {
                painter.fillRect(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)), QColor(pixel[0], pixel[1], pixel[2], pixel[3]));
            }
        }
    }
    painter.restore();
}

} // namespace velmor::ui
