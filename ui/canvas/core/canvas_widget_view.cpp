/*
 * Moves and scales the view of the document, and runs the pan and zoom drags. The arithmetic is
 * left to view_; the methods here then constrain the pan, refresh the cursor where needed, repaint
 * and notify the listener, in that order, so the callback sees the final position. Each drag has
 * an active flag set by its begin method, and without it the update and end calls do nothing.
 */
#include "ui/canvas/canvas_widget.h"

namespace velmor::ui {

void CanvasWidget::set_zoom_centered(double zoom)
{
    ZoomTraceScope const trace("zoom_step", view_.zoom());
    if (view_.zoom_to_at(QPointF(width() / 2.0, height() / 2.0), zoom)) {
        after_zoom_step();
    }
}

void CanvasWidget::zoom_at_widget_point(QPointF widget_point, double factor)
{
    ZoomTraceScope const trace("zoom_step", view_.zoom());
    if (view_.zoom_at(widget_point, factor)) {
        after_zoom_step();
    }
}

// Runs only if view_ reports that the zoom step took effect.
void CanvasWidget::after_zoom_step()
{
    constrain_pan();
    update_tool_cursor();
    update();
    notify_view_changed();
}

void CanvasWidget::fit_to_view()
{
    if (!view_.fit(document_size(), size())) {
        return;
    }
    constrain_pan();
    // Recorded after constrain_pan, since view_is_fitted compares with the pan that is really in
    // use.
    fitted_zoom_ = view_.zoom();
    fitted_pan_ = view_.pan();
    update();
    notify_view_changed();
}

bool CanvasWidget::view_is_fitted() const
{
    // The zoom is compared exactly, so zooming away and back to a nearly equal value no longer
    // counts as fitted.
    return fitted_zoom_ > 0.0 && view_.zoom() == fitted_zoom_ && view_.pan() == fitted_pan_;
}

void CanvasWidget::center_document_in_view()
{
    if (!view_.center(document_size(), size())) {
        return;
    }
    constrain_pan();
    update();
    notify_view_changed();
}

void CanvasWidget::zoom_to_document_rect(QRect document_rect)
{
    if (!view_.zoom_to_rect(document_rect, document_size(), size())) {
        return;
    }
    constrain_pan();
    update_tool_cursor();
    update();
    notify_view_changed();
}

bool CanvasWidget::constrain_pan()
{
    return view_.constrain_pan(document_size(), size());
}

void CanvasWidget::notify_view_changed()
{
    ZoomTraceScope const trace("view_changed", view_.zoom());
    if (view_changed_callback_) {
        view_changed_callback_();
    }
}

void CanvasWidget::set_spacebar_panning(bool held)
{
    if (held == spacebar_held_) {
        return;
    }
    spacebar_held_ = held;
    // A running pan keeps its closed hand; end_pan picks the right cursor later.
    if (!panning_) {
        update_tool_cursor();
    }
}

bool CanvasWidget::begin_pan_at_global_position(QPoint global)
{
    if (document_size().isEmpty()) {
        return false;
    }
    clear_move_hover_outline();
    last_pan_point_ = mapFromGlobal(global);
    panning_ = true;
    setCursor(Qt::ClosedHandCursor);
    return true;
}

bool CanvasWidget::pan_to_global_position(QPoint global)
{
    if (!panning_) {
        return false;
    }
    clear_move_hover_outline();
    QPoint const point = mapFromGlobal(global);
    QPointF const before = view_.pan();
    view_.set_pan(before + QPointF(point - last_pan_point_));
    constrain_pan();
    // The point advances even if constrain_pan held the view back, so reversing the drag moves the
    // view at once without first retracing the excess.
    last_pan_point_ = point;
    if (!view_values_equal(before.x(), view_.pan().x()) || !view_values_equal(before.y(), view_.pan().y())) {
        update();
        notify_view_changed();
    }
    // True means that a pan is in progress, even if the view did not move.
    return true;
}

bool CanvasWidget::end_pan()
{
    if (!panning_) {
        return false;
    }
    panning_ = false;
    update_tool_cursor();
    return true;
}

void CanvasWidget::begin_zoom_drag(QPointF widget_point)
{
    zoom_drag_active_ = true;
    zoom_drag_anchor_ = widget_point;
    zoom_drag_last_point_ = widget_point;
    setCursor(Qt::SizeVerCursor);
}

void CanvasWidget::update_zoom_drag(QPointF widget_point)
{
    if (!zoom_drag_active_) {
        return;
    }
    // Widget y grows downwards, so an upward drag gives a positive dy. Ten pixels up scale by 1.01
    // to the tenth, about 1.105, and the factors multiply, so the total does not depend on how the
    // drag is split.
    double const dy = zoom_drag_last_point_.y() - widget_point.y();
    zoom_drag_last_point_ = widget_point;
    if (std::abs(dy) >= 0.001) {
        // One per cent per pixel dragged, up to zoom in, always about the press point.
        zoom_at_widget_point(zoom_drag_anchor_, std::pow(1.01, dy));
    }
}

void CanvasWidget::end_zoom_drag()
{
    if (!zoom_drag_active_) {
        return;
    }
    zoom_drag_active_ = false;
    update_tool_cursor();
}

QPoint CanvasWidget::document_position(QPoint const& widget) const
{
    return view_.document_position(widget, document_ != nullptr ? document_size() : QSize());
}

// A layer at (10, 5) sees document point (12, 7) as (2, 2); the result is negative left of or
// above the layer.
QPoint CanvasWidget::layer_position(Layer const& layer, QPoint document) const
{
    return document - QPoint(layer.bounds().x, layer.bounds().y);
}

} // namespace velmor::ui
