/*
 * Draws the checkerboard, frame and cross that thumbnails share; the two drawing functions paint
 * straight into the caller's pixmap and leave a null one untouched.
 */
#include "ui/panels/thumbnails/thumbnail_painting.h"

#include <QPainter>
#include <QPen>

namespace velmor::ui {

QImage thumbnail_checkerboard_image(int width, int height, int cell)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 stores one 32-bit value per pixel, which is what lets a scan line be
        // written as QRgb.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // With cells of 7, pixel (7, 0) sums to 1 and is light, while (7, 7) sums to 2 and is
            // dark. `cell` must not be 0, as it divides.
            bool const dark = ((x / cell) + (y / cell)) % 2 == 0;
            line[x] = (dark ? thumbnail_checker_dark : thumbnail_checker_light).rgb();
        }
    }
    return image;
}

void draw_thumbnail_border(QPixmap& pixmap, QColor const& colour)
{
    if (pixmap.isNull()) {
        return;
    }
    QPainter painter(&pixmap);
    QPen pen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
}

void draw_disabled_mask_cross(QPixmap& pixmap, int inset)
{
    if (pixmap.isNull()) {
        return;
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(thumbnail_disabled_cross_color, 2));
    // Both ends are inset equally from the outermost pixels: width 40 with inset 3 runs from 3 to
    // 36.
    int const far = pixmap.width() - 1 - inset;
    int const bottom = pixmap.height() - 1 - inset;
    painter.drawLine(QPointF(inset, inset), QPointF(far, bottom));
    painter.drawLine(QPointF(far, inset), QPointF(inset, bottom));
}

} // namespace velmor::ui
