/*
 * Turns a brush tip's coverage stamp into an outline and centres that outline in a square cursor
 * with a crosshair. The cursor function limits the footprint, calls the outline function and
 * passes on a null image as a null pixmap.
 */
#include "ui/canvas/brush/brush_outline.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmor::ui {

QImage brush_tip_outline_image(QImage const& stamp, int width, int height)
{
    if (stamp.isNull()) {
        return {};
    }
    int const w = width < 4 ? 3 : width;
    int const h = height < 4 ? 3 : height;
    QImage const scaled = stamp.convertToFormat(QImage::Format_Grayscale8)
                              .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Everything beyond the image counts as outside, so a tip that fills it to the border still
    // gets an outline there.
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && scaled.constScanLine(y)[x] > 39;
    };
    std::vector<QPoint> edges;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y)) {
                continue;
            }
            // Only the four direct neighbours count: in a filled 3 x 3 tip the eight outer pixels
            // are edges and the centre is not.
            if (x == 0 || !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) {
                edges.emplace_back(x, y);
            }
        }
    }
    if (edges.empty()) {
        return {};
    }
    QImage outline(w + 2, h + 2, QImage::Format_ARGB32_Premultiplied);
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(255, 255, 255));
    // The whole halo goes first; drawn later, the white around one edge pixel would cover its dark
    // neighbours. The shift by 1 leaves room for it at the border.
    for (QPoint const& p : edges) {
        QPoint const q = p + QPoint(1, 1);
        painter.drawPoint(q + QPoint(1, 0));
        painter.drawPoint(q + QPoint(-1, 0));
        painter.drawPoint(q + QPoint(0, 1));
        painter.drawPoint(q + QPoint(0, -1));
    }
    painter.setPen(QColor(25, 25, 25));
    for (QPoint const& p : edges) {
        painter.drawPoint(p + QPoint(1, 1));
    }
    return outline;
}

QPixmap brush_tip_cursor_pixmap(QImage const& stamp, double a, double b)
{
    if (stamp.isNull()) {
        return {};
    }
    a = std::max(a, 3.0);
    b = std::max(b, 3.0);
    // Only shrinks, and by one factor for both sides: 310 x 100 gives 0.5 and so 155 x 50.
    double const f = std::min(155.0 / std::max(a, b), 1.0);
    QImage const outline = brush_tip_outline_image(stamp, static_cast<int>(std::lround(a * f)), static_cast<int>(std::lround(b * f)));
    if (outline.isNull()) {
        return {};
    }
    int const m = std::max(outline.width(), outline.height());
    // A tip 155 pixels wide has an outline of 157 and a side of 164. Below 10 the side is fixed at
    // 17, which holds the 7 pixel crosshair.
    int const side = m < 10 ? 17 : std::min(m, 161) + 7;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QPoint(side / 2 - outline.width() / 2, side / 2 - outline.height() / 2), outline);
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    int const c = side / 2;
    painter.drawLine(c - 3, c, c + 3, c);
    painter.drawLine(c, c - 3, c, c + 3);
    return pixmap;
}

} // namespace velmor::ui
