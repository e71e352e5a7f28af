#include "ui/dialogs/export/tile_view_widget.h"

#include "ui/dialogs/export/tile_view_geometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace velmor::ui {

TileViewWidget::TileViewWidget(QWidget* parent)
    : QWidget(parent)
{
    setProperty("panOffset", QPoint());
    setProperty("zoomPercent", 0);
    setCursor(Qt::OpenHandCursor);
}

void TileViewWidget::set_image(QImage image)
{
    image_ = std::move(image);
    drawn_image_ = image_.isNull() ? QImage() : image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    update();
}

void TileViewWidget::set_zoom_percent(int percent)
{
    zoom_percent_ = percent;
    setProperty("zoomPercent", percent);
    update();
}

void TileViewWidget::set_pan(QPoint pan)
{
    pan_ = pan;
    setProperty("panOffset", pan);
    update();
}

void TileViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (dragging_) {
        return;
    }
    dragging_ = true;
    drag_button_ = event->button();
    drag_anchor_ = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void TileViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        return;
    }
    QPoint const position = event->position().toPoint();
    set_pan(pan_ + position - drag_anchor_);
    drag_anchor_ = position;
}

void TileViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != drag_button_) {
        return;
    }
    dragging_ = false;
    drag_button_ = Qt::NoButton;
    setCursor(Qt::OpenHandCursor);
}

void TileViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        set_pan(QPoint());
    }
}

void TileViewWidget::wheelEvent(QWheelEvent* event)
{
    int const delta = event->angleDelta().y();
    if (delta == 0 || image_.isNull()) {
        event->ignore();
        return;
    }
    event->accept();
    double const scale = tile_view_scale(zoom_percent_, size(), image_.size());
    int const next = tile_view_wheel_zoom(100 * scale, delta > 0, size(), image_.size());
    QSize const old_tile = tile_view_tile_size(scale, image_.size());
    QSize const new_tile = tile_view_tile_size(next / 100.0, image_.size());
    set_pan(tile_view_pan_keeping_cursor(pan_, old_tile, new_tile, event->position(), size()));
    set_zoom_percent(next);
    if (zoom_changed) {
        zoom_changed(next);
    }
}

void TileViewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(42, 44, 48));
    if (drawn_image_.isNull()) {
        return;
    }
    QSize const tile = tile_view_tile_size(tile_view_scale(zoom_percent_, size(), image_.size()), image_.size());
    QPoint const origin = tile_view_origin(tile, pan_, size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int y = origin.y(); y < height(); y += tile.height()) {
        for (int x = origin.x(); x < width(); x += tile.width()) {
            painter.drawImage(QRect(QPoint(x, y), tile), drawn_image_);
        }
    }
    QRect const centre = tile_view_centre_tile(tile, origin, size());
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(centre.x(), centre.y(), centre.width() - 1, centre.height() - 1);
}

} // namespace velmor::ui
