/*
 * Draws the small pictures the preferences dialog shows for colours and for the grid, and works
 * out the line alphas and step they need. Both pixmap builders start from a transparent pixmap,
 * paint a checkerboard into the same kind of inset rectangle and finish with an outline, so a
 * colour's alpha stays visible. The grid preview layers its parts from back to front: tinted
 * halves, subdivision lines, main lines, guides. Nothing is kept between calls.
 */
#include "ui/main_window/preferences/grid_overlay_preview.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Squares start at the top left corner of `inner`; the ones that overrun the right or bottom edge
// are cut by the intersection, so the margin stays transparent.
void fill_checkerboard(QPainter& painter, QRect const& inner, int square)
{
    for (int y = inner.top(), row = 0; y <= inner.bottom(); y += square, ++row) {
        for (int x = inner.left(), column = 0; x <= inner.right(); x += square, ++column) {
            QColor const color = (row + column) % 2 == 0 ? QColor(44, 44, 44) : QColor(188, 188, 188);
            painter.fillRect(QRect(x, y, square, square).intersected(inner), color);
        }
    }
}

// The pixmap's rectangle shrunk by 1 at the left and top and 2 at the right
// and bottom.
QRect inner_rect(QSize size)
{
    // drawRect with a 1-pixel pen reaches one pixel past the rectangle's right and bottom, hence
    // the larger cut there. For 48 x 24 the inner area is 45 x 21 and its outline covers x 1..46
    // and y 1..22, leaving an even 1-pixel margin.
    return QRect(QPoint(1, 1), QPoint(size.width() - 3, size.height() - 3));
}

} // namespace

QString color_button_text(QColor const& color)
{
    // Rounded, not truncated: alpha 128 is 50.2 % and gives 50.
    int const percent = std::clamp(static_cast<int>(std::lround(color.alphaF() * 100.0)), 0, 100);
    return QStringLiteral("%1  %2%").arg(color.name(QColor::HexRgb).toUpper()).arg(percent);
}

QPixmap color_button_swatch(QColor const& color)
{
    QPixmap pixmap(48, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QRect const inner = inner_rect(pixmap.size());
    fill_checkerboard(painter, inner, 6);
    painter.fillRect(inner, color);
    painter.setPen(QColor(12, 12, 12));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner);
    return pixmap;
}

int grid_subdivision_line_alpha(int alpha)
{
    // The two branches meet at 48, where half the alpha is also 24. Alpha 100 gives 50, and from
    // 240 up the result stays 120.
    return alpha < 48 ? 24 : std::min(alpha / 2, 120);
}

int grid_main_line_alpha(int alpha)
{
    return std::clamp(alpha, 45, 220);
}

int grid_preview_subdivision_step(int subdivisions)
{
    if (subdivisions < 2) {
        return 0;
    }
    // Four subdivisions give 12. Sixteen would give 3 and are held to 6, so dense settings look
    // alike in the preview. The division truncates: five give 9, whose lines do not fall on the
    // 48-pixel main lines.
    return std::max(48 / std::min(subdivisions, 64), 6);
}

void draw_preview_grid_lines(QPainter& painter, QRect const& rect, int step, QColor const& color, Qt::PenStyle style)
{
    // A step of 0 would keep the loops below from ever advancing.
    if (step < 1) {
        return;
    }
    QPen pen(color, 1, style, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (int x = rect.left(); x <= rect.right(); x += step) {
        painter.drawLine(x, rect.top(), x, rect.bottom());
    }
    for (int y = rect.top(); y <= rect.bottom(); y += step) {
        painter.drawLine(rect.left(), y, rect.right(), y);
    }
}

QPixmap render_grid_overlay_preview(QColor const& grid_color, QColor const& guide_color, int subdivisions, int style)
{
    QPixmap pixmap(218, 86);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QRect const inner = inner_rect(pixmap.size());
    fill_checkerboard(painter, inner, 14);

    int const w = inner.width() - 1;
    // The inner area is 215 wide, so the dark half gets 107 pixels and the light half the
    // remaining 108.
    int const half = (w + 1) / 2;
    painter.fillRect(QRect(inner.left(), inner.top(), half, inner.height()), QColor(28, 30, 34, 130));
    painter.fillRect(QRect(inner.left() + half, inner.top(), inner.width() - half, inner.height()),
        QColor(238, 238, 238, 110));

    QColor subdivision = grid_color;
    subdivision.setAlpha(grid_subdivision_line_alpha(grid_color.alpha()));
    QColor main = grid_color;
    main.setAlpha(grid_main_line_alpha(grid_color.alpha()));
    // The style swaps the pens of both levels, so that main and subdivision lines stay
    // distinguishable: solid over dotted for lines, dotted over dashed for dots.
    bool const dots = style > 0;
    if (int const step = grid_preview_subdivision_step(subdivisions); step > 0) {
        draw_preview_grid_lines(painter, inner, step, subdivision, dots ? Qt::DashLine : Qt::DotLine);
    }
    // Drawn after the subdivisions so that the main lines lie on top where both coincide.
    draw_preview_grid_lines(painter, inner, 48, main, dots ? Qt::DotLine : Qt::SolidLine);

    QPen guide(guide_color, 2);
    guide.setCosmetic(true);
    painter.setPen(guide);
    // Two thirds across and half way down: with the inner area at 1..215 by 1..83 the guides cross
    // at x 144, y 42.
    int const guide_x = inner.left() + (2 * w + 2) / 3;
    int const guide_y = inner.top() + (inner.bottom() - inner.top() + 1) / 2;
    painter.drawLine(guide_x, inner.top(), guide_x, inner.bottom());
    painter.drawLine(inner.left(), guide_y, inner.right(), guide_y);

    painter.setPen(QColor(92, 92, 92));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner);
    painter.end();
    return pixmap;
}

} // namespace velmor::ui
