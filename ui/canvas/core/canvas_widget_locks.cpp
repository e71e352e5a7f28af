/*
 * Answers which locks hold for a layer and which layer lies under a point, and makes a layer the
 * active one. Locks on pixels and position are looked up through the whole layer tree, while the
 * hit test gathers them itself on its way down. activate_layer() ends a transform on another layer
 * before it switches, then resets the edit target and tells the listener.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_tree.h"
#include "ui/canvas/input/text_press_hit.h"
#include "ui/canvas/move/move_layer_tests.h"

#include <QCoreApplication>

namespace velmor::ui {

namespace {

constexpr unsigned position_lock_bit = 4;

// The last entry of a list is the topmost, so each level is walked backwards and the first hit
// wins. Locks add up on the way down: a group with flags 4 and a child with flags 1 give 5, and 5
// & 4 is not zero, so the child counts as locked in position. The returned pointer refers into the
// given tree and is valid only while that tree stays unchanged.
Layer const* topmost_move_layer_in(std::vector<Layer> const& layers, QPoint point, bool skip_position_locked,
    unsigned inherited_locks)
{
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Layer const& layer = *it;
        // For a group this skips the whole subtree, so children of a hidden group cannot be hit.
        if (!layer.visible() || layer.opacity() <= 0.0f) {
            continue;
        }
        unsigned const locks = inherited_locks | layer_lock_flags(layer);
        if (layer.kind() == LayerKind::group) {
            if (Layer const* hit = topmost_move_layer_in(layer.children(), point, skip_position_locked, locks)) {
                return hit;
            }
            // A group is not a hit in itself; if no child matches, the search goes on with the
            // layer below.
            continue;
        }
        if (skip_position_locked && (locks & position_lock_bit) != 0) {
            continue;
        }
        if (move_layer_contains_document_point(layer, point)) {
            return &layer;
        }
    }
    return nullptr;
}

} // namespace

// Looks at the flag of the layer itself and applies to pixel layers only, unlike the two queries
// below, which pass the layer tree.
bool CanvasWidget::active_layer_locks_transparent_pixels() const
{
    Layer const* layer = active_layer();
    return layer != nullptr && layer->kind() == LayerKind::pixel && layer_locks_transparent_pixels(*layer);
}

bool CanvasWidget::active_layer_locks_image_pixels() const
{
    Layer const* layer = active_layer();
    return layer != nullptr && layer_effectively_locks_image_pixels(*layer);
}

bool CanvasWidget::active_layer_locks_position() const
{
    Layer const* layer = active_layer();
    return layer != nullptr && layer_effectively_locks_position(*layer);
}

bool CanvasWidget::layer_effectively_locks_image_pixels(Layer const& layer) const
{
    // The member function hides the free function of the same name, so the namespace has to be
    // written out.
    return document_ != nullptr && velmor::layer_effectively_locks_image_pixels(document_->layers(), layer.id());
}

bool CanvasWidget::layer_effectively_locks_position(Layer const& layer) const
{
    return document_ != nullptr && velmor::layer_effectively_locks_position(document_->layers(), layer.id());
}

void CanvasWidget::show_layer_pixels_locked_message() const
{
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Layer pixels are locked."));
}

void CanvasWidget::show_layer_position_locked_message() const
{
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Layer position is locked."));
}

void CanvasWidget::show_edit_locked_message() const
{
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Finish the open dialog before editing the document"));
}

// With skip_position_locked set, the search passes through locked layers and can return one lying
// beneath them.
Layer const* CanvasWidget::topmost_move_layer_at(QPoint point, bool skip_position_locked) const
{
    return document_ != nullptr ? topmost_move_layer_in(document_->layers(), point, skip_position_locked, 0) : nullptr;
}

Layer const* CanvasWidget::topmost_text_layer_at(QPoint point) const
{
    if (document_ == nullptr) {
        return nullptr;
    }
    // Tests the layer's bounds, not its drawn pixels, so a point between two letters counts as
    // well.
    return topmost_text_layer_where(
        document_->layers(), [point](Layer const& layer) { return layer.bounds().contains(point.x(), point.y()); });
}

// The target goes back to layer pixels and the callback runs even if the layer was already active,
// so this also serves to leave a mask or channel.
void CanvasWidget::activate_layer(Layer const& layer)
{
    if (document_ == nullptr) {
        return;
    }
    // Read the id first: clearing the smart-filter target never touches the
    // layer tree, but the reference must not be used after the model changes.
    std::uint64_t const id = layer.id();
    clear_smart_filter_mask_edit_target();
    std::optional<QRectF> const previous_controls = move_transform_controls_rect();
    // The commit may resample the layer tree; only the id is used from here.
    if (free_transform_.active && free_transform_.layer_id != id) {
        commit_free_transform();
    }
    if (move_.transform_controls_layer && *move_.transform_controls_layer != id) {
        move_.transform_controls_layer.reset();
    }
    clear_guide_selection();
    if (document_->active_layer_id() != id) {
        document_->set_active_layer(id);
    }
    // Set before the callback, so the listener finds both the new layer and the final target.
    edit_target_ = LayerEditTarget::LayerPixels;
    edit_channel_id_ = 0;
    update_tool_cursor();
    if (active_layer_changed_callback_) {
        active_layer_changed_callback_(id);
    }
    update_move_transform_controls_dirty(previous_controls);
    update();
}

} // namespace velmor::ui
