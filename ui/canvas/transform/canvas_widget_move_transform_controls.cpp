/*
 * Works out, draws and hit-tests the box with handles that the Move tool shows around a layer, and
 * turns a press on a handle into a free transform. Drawing, hit testing and repainting all go
 * through move_transform_controls_rect, so they agree on whether there is a box and where it lies.
 * The framed layer is remembered in move_.transform_controls_layer, and the box shows only while
 * that layer is still the current target.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_metadata_flags.h"
#include "ui/canvas/move/move_layer_tests.h"

#include <QPainter>

namespace velmor::ui {

// Gives the box in document coordinates. A text layer is framed by its bounds, other layers by
// their opaque pixels: an opaque rectangle at (5, 5) in a layer placed at (100, 50) comes out at
// (105, 55).
std::optional<QRectF> CanvasWidget::transform_controls_rect_for_layer(Layer const& layer) const
{
    if (!layer_has_movable_pixels(layer)) {
        return std::nullopt;
    }
    Rect const bounds = layer.bounds();
    if (layer_is_text(layer)) {
        if (bounds.empty()) {
            return std::nullopt;
        }
        return QRectF(bounds.x, bounds.y, bounds.width, bounds.height);
    }
    // The opaque rectangle scans the layer; it is kept while the layer's
    // pixels and place stay the same, since every repaint asks for it.
    MoveControlsCache& cache = move_controls_cache_;
    if (!(cache.layer_id == layer.id() && cache.pixel_revision == layer.pixel_revision() && cache.bounds == bounds)) {
        cache.layer_id = layer.id();
        cache.pixel_revision = layer.pixel_revision();
        cache.bounds = bounds;
        // A result without opaque pixels is cached as well, so such a layer is not scanned again
        // at the next repaint.
        cache.opaque = opaque_pixel_local_rect(layer);
    }
    if (!cache.opaque || cache.opaque->isEmpty()) {
        return std::nullopt;
    }
    return QRectF(cache.opaque->translated(bounds.x, bounds.y));
}

std::optional<QRectF> CanvasWidget::move_transform_controls_rect() const
{
    if (document_ == nullptr || tool_ != CanvasTool::Move || !show_transform_controls_ || move_.dragging
        || free_transform_.active || free_transform_.handle_drag || warp_.active) {
        return std::nullopt;
    }
    std::optional<std::uint64_t> const target = move_transform_controls_target();
    // The controls frame the layer the Move tool took up (a press on it, or
    // the target when the controls were turned on); a press elsewhere puts
    // them away.
    if (!target || move_.transform_controls_layer != target) {
        return std::nullopt;
    }
    Layer const* layer = document_->find_layer(*target);
    if (layer == nullptr || layer_effectively_locks_position(*layer)) {
        return std::nullopt;
    }
    return transform_controls_rect_for_layer(*layer);
}

std::optional<std::uint64_t> CanvasWidget::move_transform_controls_target() const
{
    if (document_ == nullptr) {
        return std::nullopt;
    }
    // One selected layer wins over the active one; with several selected there is no target, and
    // hence no box.
    if (selected_layer_ids_.size() == 1) {
        return selected_layer_ids_.front();
    }
    if (selected_layer_ids_.empty()) {
        return document_->active_layer_id();
    }
    return std::nullopt;
}

void CanvasWidget::frame_move_transform_controls_target()
{
    if (document_ != nullptr && tool_ == CanvasTool::Move && show_transform_controls_) {
        set_move_transform_controls_layer(move_transform_controls_target());
    }
}

void CanvasWidget::set_move_transform_controls_layer(std::optional<std::uint64_t> id)
{
    // The old box has to be read before the layer changes, since the repaint covers where it was
    // as well as where it is now.
    std::optional<QRectF> const previous = move_transform_controls_rect();
    move_.transform_controls_layer = id;
    update_move_transform_controls_dirty(previous);
    notify_transform_controls_changed();
}

void CanvasWidget::update_move_transform_controls_dirty(std::optional<QRectF> previous)
{
    std::optional<QRectF> const current = move_transform_controls_rect();
    if ((!previous && !current) || (previous && current && *previous == *current)) {
        return;
    }
    QRect area;
    if (previous) {
        area = area.united(widget_rect_for_document_rect(*previous).toAlignedRect());
    }
    if (current) {
        area = area.united(widget_rect_for_document_rect(*current).toAlignedRect());
    }
    if (area.isEmpty()) {
        update();
        return;
    }
    // The rotation handle stands above the box.
    update(area.adjusted(-40, -40, 40, 40));
}

void CanvasWidget::draw_move_transform_controls(QPainter& painter) const
{
    if (free_transform_.active || warp_.active) {
        return;
    }
    if (std::optional<QRectF> const box = move_transform_controls_rect()) {
        draw_transform_controls(painter, *box, 0.0);
    }
}

TransformHandle CanvasWidget::move_transform_controls_handle_at(QPoint widget) const
{
    std::optional<QRectF> const box = move_transform_controls_rect();
    return box ? transform_handle_at(widget, *box, 0.0) : TransformHandle::None;
}

bool CanvasWidget::grab_move_transform_controls_handle(QPoint widget, QPointF document_point)
{
    // The handle is looked up before the free transform begins: once that is active,
    // move_transform_controls_rect gives nothing and no handle would be found.
    TransformHandle const handle = move_transform_controls_handle_at(widget);
    if (static_cast<int>(handle) < static_cast<int>(TransformHandle::TopLeft)) {
        return false;
    }
    // True although no drag starts: the press did land on a handle, and false means that no
    // grabbable handle was hit.
    if (!begin_free_transform()) {
        return true;
    }
    if (!prepare_free_transform_source()) {
        cancel_free_transform();
        return true;
    }
    start_free_transform_handle_drag(handle, document_point);
    set_transform_cursor_for_handle(handle);
    return true;
}

} // namespace velmor::ui
