/*
 * Paints the canvas tools' cursors into transparent pixmaps, pairing dark and light strokes so
 * that one of them shows on light and on dark images. The two brush functions return bare pixmaps,
 * centred on side / 2, for the caller to wrap and cache. The crosshair and the wand build one
 * cursor per selection mode on the first call and then hand out copies, while the magnifier is
 * painted anew on each call. Pixmaps need a running QGuiApplication, so none of this may be called
 * before it exists.
 */
#include "ui/canvas/cursors/tool_cursors.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace velmor::ui {

namespace {

QColor const dark_ring(25, 25, 25);
QColor const halo_dark(20, 23, 28);
QColor const halo_light(245, 248, 252);

QPen pen_of(QColor colour, double width, Qt::PenCapStyle cap)
{
    return QPen(colour, width, Qt::SolidLine, cap, Qt::BevelJoin);
}

QPixmap transparent_pixmap(int side)
{
    QPixmap pixmap(side, side);
    // A new QPixmap has undefined content; without the fill, leftovers would show around the
    // strokes.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

int mode_index(SelectionMode mode)
{
    // Keeps the index inside the arrays of four. The builders cast the index back to a mode, so
    // both directions use the same numbering.
    return std::clamp(static_cast<int>(mode), 0, 3);
}

} // namespace

QPixmap brush_square_cursor_pixmap(int drawn, int side, bool eraser)
{
    QColor const outer = eraser ? QColor(255, 255, 255) : dark_ring;
    QColor const inner = eraser ? dark_ring : QColor(255, 255, 255);
    QPixmap pixmap = transparent_pixmap(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    int const m = side / 2;
    // With 12 drawn on a side of 19, the centre is 9 and the square covers pixels 3 to 14.
    int const left = m - drawn / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen_of(outer, 1, Qt::SquareCap));
    // drawRect with a 1-pixel pen covers one pixel more than the rectangle's width and height, so
    // the rectangle is shrunk by 1 to come out exactly `drawn` pixels wide.
    painter.drawRect(QRect(QPoint(left, left), QPoint(left + drawn - 1, left + drawn - 1)).adjusted(0, 0, -1, -1));
    painter.setPen(pen_of(inner, 1, Qt::SquareCap));
    // A square of 2 pixels or less has no inside left for the second ring.
    if (drawn > 2) {
        painter.drawRect(QRect(QPoint(left + 1, left + 1), QPoint(left + drawn - 2, left + drawn - 2)).adjusted(0, 0, -1, -1));
    }
    painter.drawLine(m - 3, m, m + 3, m);
    painter.drawLine(m, m - 3, m, m + 3);
    return pixmap;
}

QPixmap brush_circle_cursor_pixmap(int drawn, int side, int softness, bool eraser)
{
    QColor const outer = eraser ? QColor(255, 255, 255) : dark_ring;
    QColor const inner = eraser ? dark_ring : QColor(255, 255, 255);
    QPixmap pixmap = transparent_pixmap(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    int const m = side / 2;
    // The side - 5 limit keeps the ring clear of the pixmap's border: 30 on a side of 35 gives
    // radius 15 around 17, from 2 to 32. The minimum of 2 leaves the inner ring at r - 1 a radius
    // of at least 1.
    int r = std::min(drawn, side - 5) / 2;
    if (r < 3) {
        r = 2;
    }
    auto circle = [&](int radius) { painter.drawEllipse(QRect(m - radius, m - radius, 2 * radius, 2 * radius)); };
    painter.setPen(pen_of(outer, 1, Qt::SquareCap));
    circle(r);
    painter.setPen(pen_of(inner, 1, Qt::SquareCap));
    circle(r - 1);
    if (softness > 0 && !eraser) {
        // The softness is the share of the radius, in percent, between the dashed ring and the
        // edge. Radius 15 at softness 40 puts the ring at 15 - 6 = 9; at 100 it would shrink to 0
        // and is held at 1.
        int const h = std::max(r * softness / 100, 1);
        int const ri = std::max(r - h, 1);
        QPen dashed(QColor(105, 150, 210, 175), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(dashed);
        circle(ri);
    }
    painter.drawLine(m - 3, m, m + 3, m);
    painter.drawLine(m, m - 3, m, m + 3);
    return pixmap;
}

QCursor selection_crosshair_cursor(SelectionMode mode)
{
    // A function-local static, so the four cursors are painted once, on the first call, and not at
    // program start.
    static std::array<QCursor, 4> const cursors = [] {
        std::array<QCursor, 4> built;
        for (int i = 0; i < 4; ++i) {
            QPixmap pixmap = transparent_pixmap(32);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing, true);
            // The order matters: the wide white stroke goes first and the thin black one on top,
            // which leaves a white rim of 1 pixel on both sides. Reversed, the white would cover
            // the black.
            for (auto const& [colour, width] : {std::pair{QColor(255, 255, 255), 3.5}, std::pair{QColor(0, 0, 0), 1.5}}) {
                painter.setPen(pen_of(colour, width, Qt::RoundCap));
                painter.drawLine(QPointF(1, 10), QPointF(19, 10));
                painter.drawLine(QPointF(10, 1), QPointF(10, 19));
            }
            paint_selection_mode_badge(painter, static_cast<SelectionMode>(i), QPointF(23, 23));
            // Painting has to end before the pixmap is handed to QCursor.
            painter.end();
            // The hot spot is the point where the two lines cross.
            built[static_cast<std::size_t>(i)] = QCursor(pixmap, 10, 10);
        }
        return built;
    }();
    return cursors[static_cast<std::size_t>(mode_index(mode))];
}

QCursor magic_wand_cursor(SelectionMode mode)
{
    static std::array<QCursor, 4> const cursors = [] {
        std::array<QCursor, 4> built;
        for (int i = 0; i < 4; ++i) {
            QPixmap pixmap = transparent_pixmap(32);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing, true);
            // The stick is drawn twice as well, dark at 4.2 and light at 2.1, which leaves about 1
            // pixel of dark edge on either side.
            painter.setPen(pen_of(QColor(18, 20, 24), 4.2, Qt::RoundCap));
            painter.drawLine(QPointF(9, 9), QPointF(21, 21));
            painter.setPen(pen_of(halo_light, 2.1, Qt::RoundCap));
            painter.drawLine(QPointF(9, 9), QPointF(21, 21));
            // Four short strokes aim at the hot spot (6, 6) and stop 1.5 short of it, so the pixel
            // being picked stays visible.
            for (auto const& [colour, width] : {std::pair{QColor(18, 20, 24), 3.0}, std::pair{QColor(80, 170, 255), 1.4}}) {
                painter.setPen(pen_of(colour, width, Qt::RoundCap));
                painter.drawLine(QPointF(1, 6), QPointF(4.5, 6));
                painter.drawLine(QPointF(7.5, 6), QPointF(11, 6));
                painter.drawLine(QPointF(6, 1), QPointF(6, 4.5));
                painter.drawLine(QPointF(6, 7.5), QPointF(6, 11));
            }
            painter.setPen(pen_of(QColor(80, 170, 255), 1.5, Qt::RoundCap));
            painter.drawLine(QPointF(17, 4), QPointF(17, 8));
            painter.drawLine(QPointF(15, 6), QPointF(19, 6));
            painter.drawLine(QPointF(21, 10), QPointF(21, 13));
            painter.drawLine(QPointF(19.5, 11.5), QPointF(22.5, 11.5));
            // The stick ends at (21, 21), so the badge is placed to the lower left and not at the
            // crosshair's (23, 23).
            paint_selection_mode_badge(painter, static_cast<SelectionMode>(i), QPointF(10, 25));
            painter.end();
            built[static_cast<std::size_t>(i)] = QCursor(pixmap, 6, 6);
        }
        return built;
    }();
    return cursors[static_cast<std::size_t>(mode_index(mode))];
}

QCursor zoom_cursor(bool zoom_out)
{
    QPixmap pixmap = transparent_pixmap(24);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // The bars cross at (10, 10), the hot spot. The horizontal one is common to both cursors, and
    // the vertical one turns the minus into a plus.
    for (auto const& [colour, width] : {std::pair{halo_dark, 3.0}, std::pair{halo_light, 1.6}}) {
        painter.setPen(pen_of(colour, width, Qt::SquareCap));
        painter.drawEllipse(QRect(4, 4, 11, 11));
        painter.drawLine(13, 13, 21, 21);
        painter.drawLine(7, 10, 13, 10);
        if (!zoom_out) {
            painter.drawLine(10, 7, 10, 13);
        }
    }
    painter.end();
    return QCursor(pixmap, 10, 10);
}

} // namespace velmor::ui
