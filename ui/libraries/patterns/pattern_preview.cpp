/*
 * Draws a pattern as an endless tiling over a grey checkerboard, which the user can drag, zoom
 * with the wheel and reset by double-clicking. The input handlers change the view through set_pan
 * and set_zoom, which store the value, publish it as a widget property and ask for a repaint.
 * Painting works from the full-size tile_ and keeps scaled_tile_ as a cache for the current zoom,
 * so dragging does not scale the tile again.
 */
#include "ui/libraries/patterns/pattern_preview.h"

#include "ui/libraries/patterns/pattern_library_entry.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace velmor::ui {
namespace {

constexpr double zoom_step = 1.25;
constexpr double largest_zoom_limit = 16.0;
constexpr int checker_cell = 10;

// The remainder of a by b with the sign of a, as C++ gives it.
int tiling_start(int origin, int size)
{
    // Moves a positive remainder back by one tile, so the result lies between -size + 1 and 0 and
    // the first tile covers the widget's edge. With size 30, an origin of 100 gives 10 and then
    // -20, while -20 stays as it is. The size must not be zero; paintEvent passes at least 1.
    int const r = origin % size;
    return r > 0 ? r - size : r;
}

} // namespace

PatternPreview::PatternPreview(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::OpenHandCursor);
    setProperty("previewZoomPercent", 100);
    setProperty("previewPanOffset", QPoint());
}

PatternPreview::~PatternPreview() = default;

double PatternPreview::largest_zoom(QSize tile)
{
    int const longer = std::max(tile.width(), tile.height());
    if (longer < 1) {
        return largest_zoom_limit;
    }
    // Keeps the longer drawn side near 4096 pixels: a 512 pixel tile may reach 8 times, while a
    // 100 pixel tile would reach 40.96 and is held at 16.
    return std::clamp(4096.0 / longer, smallest_zoom, largest_zoom_limit);
}

void PatternPreview::set_pattern(PatternResource const* pattern)
{
    tile_ = QPixmap();
    scaled_tile_ = QPixmap();
    if (pattern != nullptr) {
        QImage const image = pattern_image_from_pixels(pattern->pixels);
        if (!image.isNull()) {
            tile_ = QPixmap::fromImage(image);
        }
    }
    // A zoom carried over from the previous pattern may be too large for this tile. Exactly 1.0 is
    // exempt, so a very large tile can still be shown at its real size. The pan is kept.
    if (zoom_ != 1.0) {
        set_zoom(std::clamp(zoom_, smallest_zoom, largest_zoom(tile_.size())));
    }
    update();
}

// Takes the value as it is; callers do the clamping. Dropping the scaled tile makes the next paint
// build a new one.
void PatternPreview::set_zoom(double zoom)
{
    zoom_ = zoom;
    scaled_tile_ = QPixmap();
    setProperty("previewZoomPercent", int(std::lround(zoom * 100.0)));
    update();
}

void PatternPreview::set_pan(QPoint pan)
{
    pan_ = pan;
    setProperty("previewPanOffset", pan_);
    update();
}

void PatternPreview::mousePressEvent(QMouseEvent* event)
{
    // While one button drags, further presses are ignored, and just the button that began the drag
    // can end it.
    if (dragging_ || event->button() == Qt::NoButton) {
        return;
    }
    dragging_ = true;
    drag_button_ = event->button();
    drag_anchor_ = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void PatternPreview::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        return;
    }
    QPoint const position = event->position().toPoint();
    // Adds the step since the last event, which is why the anchor moves along afterwards.
    set_pan(pan_ + (position - drag_anchor_));
    drag_anchor_ = position;
}

void PatternPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ && event->button() == drag_button_) {
        dragging_ = false;
        drag_button_ = Qt::NoButton;
        setCursor(Qt::OpenHandCursor);
    }
}

void PatternPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Qt's default handler passes this on as a normal press, so a quick second press of
        // another button still starts a drag.
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    set_pan(QPoint());
    set_zoom(1.0);
    event->accept();
}

void PatternPreview::wheelEvent(QWheelEvent* event)
{
    int const delta = event->angleDelta().y();
    if (delta == 0 || tile_.isNull()) {
        event->ignore();
        return;
    }
    double const largest = largest_zoom(tile_.size());
    double result = std::clamp(delta > 0 ? zoom_ * zoom_step : zoom_ / zoom_step, smallest_zoom, largest);
    // A large tile shown at 1.0 can already be above its limit. For a longer side of 8192 the
    // limit is 0.5, and without this test turning the wheel to zoom in would shrink the tile.
    if (delta > 0 ? result < zoom_ : result > zoom_) {
        result = zoom_;
    }
    if (result == zoom_) {
        event->accept();
        return;
    }
    QPointF const pointer = event->position();
    // Finds the pan that keeps the same point of the tile under the pointer. In a 300 pixel
    // widget, a 100 pixel tile with no pan starts at 100; zooming to 125 with the pointer at 200
    // gives 200 - 125 - 87 = -12, so the tile starts at 75 and its far edge stays at 200.
    auto axis = [&](double at, int tile_side, int widget_side, int pan) {
        int const old_side = std::max(1, int(std::lround(tile_side * zoom_)));
        int const new_side = std::max(1, int(std::lround(tile_side * result)));
        int const origin = pan + (widget_side - old_side) / 2;
        return int(std::lround(at - (at - origin) * new_side / old_side - (widget_side - new_side) / 2));
    };
    // Must come before set_zoom, because the calculation reads the old zoom_.
    set_pan(QPoint(axis(pointer.x(), tile_.width(), width(), pan_.x()),
        axis(pointer.y(), tile_.height(), height(), pan_.y())));
    set_zoom(result);
    event->accept();
}

void PatternPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int const w = width();
    int const h = height();
    for (int j = 0; j * checker_cell < h; ++j) {
        for (int i = 0; i * checker_cell < w; ++i) {
            int const grey = (i + j) % 2 == 0 ? 215 : 160;
            painter.fillRect(i * checker_cell, j * checker_cell, checker_cell, checker_cell, QColor(grey, grey, grey));
        }
    }
    if (!tile_.isNull()) {
        int const sw = std::max(1, int(std::lround(zoom_ * tile_.width())));
        int const sh = std::max(1, int(std::lround(zoom_ * tile_.height())));
        // Smooth scaling is used when shrinking, while enlarging keeps hard pixel edges. Each side
        // is at least 1, as a tiny zoom could otherwise round it to zero.
        if (scaled_tile_.isNull() || scaled_tile_.size() != QSize(sw, sh)) {
            scaled_tile_ = QSize(sw, sh) == tile_.size()
                ? tile_
                : tile_.scaled(sw, sh, Qt::IgnoreAspectRatio,
                      zoom_ < 1.0 ? Qt::SmoothTransformation : Qt::FastTransformation);
        }
        int const rx = tiling_start(pan_.x() + (w - sw) / 2, sw);
        int const ry = tiling_start(pan_.y() + (h - sh) / 2, sh);
        // The offset says which point of the tile falls on the widget's corner, so the start, zero
        // or negative, is negated.
        painter.drawTiledPixmap(rect(), scaled_tile_, QPoint(-rx, -ry));
        // Outlines the copy that covers the widget's centre. With w = 300, sw = 64 and no pan, rx
        // is -10, two whole tiles fit before 150, and tx is 118.
        int const tx = rx + sw * ((w / 2 - rx) / sw);
        int const ty = ry + sh * ((h / 2 - ry) / sh);
        painter.setPen(QColor(255, 255, 255, 60));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(tx, ty, sw - 1, sh - 1);
        int const percent = int(std::lround(zoom_ * 100.0));
        if (percent != 100) {
            QString const text = QCoreApplication::translate("QObject", "%1%").arg(percent);
            QFontMetrics const metrics = painter.fontMetrics();
            int const a = metrics.horizontalAdvance(text);
            int const f = metrics.height();
            QRect const badge(w - 15 - a, h - 9 - f, a + 10, f + 4);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(20, 22, 26, 190));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawRoundedRect(badge, 3, 3);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QColor(230, 233, 238));
            painter.drawText(badge, Qt::AlignCenter, text);
        }
    }
    painter.setPen(QColor(0, 0, 0, 80));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w - 1, h - 1);
}

} // namespace velmor::ui
