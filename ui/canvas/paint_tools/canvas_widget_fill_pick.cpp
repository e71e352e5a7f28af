#include "ui/canvas/canvas_widget.h"

#include "core/model/layer.h"
#include "core/paint/flood_fill.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/paint_tools/mask_flood_fill.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace velmor::ui {

QRect CanvasWidget::flood_fill(QPoint point)
{
    if (editing_grayscale_target()) {
        return flood_fill_mask(point);
    }
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr) {
        return {};
    }
    EditOptions const options = edit_options(primary_color_, secondary_color_, brush_.size, brush_.opacity, brush_.softness,
        shapes_.fill, active_layer_locks_transparent_pixels(), *this, 100, 0.0);
    Rect const changed = velmor::flood_fill(*document_, layer->id(), point.x(), point.y(), options);
    return changed.empty() ? QRect() : to_qrect(changed);
}

QRect CanvasWidget::flood_fill_mask(QPoint point)
{
    if (document_ == nullptr || !document_contains(point) || !selection_allows(point)) {
        return {};
    }
    std::optional<GrayscaleEditTarget> const target
        = active_grayscale_edit_target(QRect(0, 0, document_->width(), document_->height()));
    if (!target || target->pixels == nullptr) {
        return {};
    }
    Rect const bounds = target->bounds;
    QPoint const seed(point.x() - bounds.x, point.y() - bounds.y);
    std::function<bool(int, int)> allowed;
    if (!selection_region_.isEmpty() && !quick_mask_enabled()) {
        allowed = [this, bounds](int x, int y) { return selection_allows(QPoint(x + bounds.x, y + bounds.y)); };
    }
    QRect const filled = flood_fill_gray(*target->pixels, seed, mask_value_from_color(primary_color_), allowed,
        [this] { tick_processing_operation(); });
    return filled.isEmpty() ? QRect() : filled.translated(bounds.x, bounds.y);
}

void CanvasWidget::begin_color_pick(QPoint widget, QPoint global)
{
    pointer_.color_pick_active = true;
    grabMouse();
    update_color_pick(widget, global);
}

void CanvasWidget::update_color_pick(QPoint widget, QPoint global)
{
    QPoint const point = document_position(widget);
    QColor colour;
    if (document_contains(point)) {
        colour = compose_document_pixel(point.x(), point.y());
    } else {
        QScreen* screen = QGuiApplication::screenAt(global);
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen == nullptr) {
            return;
        }
        QPoint const at = global - screen->geometry().topLeft();
        QPixmap const grab = screen->grabWindow(0, at.x(), at.y(), 1, 1);
        if (grab.isNull()) {
            return;
        }
        colour = grab.toImage().pixelColor(0, 0);
    }
    set_picked_color(colour);
}

void CanvasWidget::end_color_pick()
{
    if (!pointer_.color_pick_active) {
        return;
    }
    pointer_.color_pick_active = false;
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
    update_tool_cursor();
}

void CanvasWidget::set_picked_color(QColor color)
{
    if (!color.isValid()) {
        return;
    }
    color.setAlpha(255);
    set_primary_color(color);
    if (color_picked_callback_) {
        color_picked_callback_(primary_color_);
    }
}

void CanvasWidget::pick_color(QPoint document_point)
{
    if (document_ == nullptr || !document_contains(document_point)) {
        return;
    }
    set_picked_color(compose_document_pixel(document_point.x(), document_point.y()));
}

} // namespace velmor::ui
