/*
 * Binds a document to the canvas and keeps the rest of the widget's state consistent with it. Both
 * public ways of setting a document lead to set_document_internal(), which winds up the
 * interactions of the old document, swaps the pointer, and then rebuilds edit target, render cache
 * and view. Tool changes, edit locks and layer selection follow the same pattern: finish or drop
 * what is in progress, store the new state, then repaint and notify. The remaining methods hand
 * status, info and read gestures to optional callbacks, which are tested before each call.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"

#include <QCoreApplication>
#include <QApplication>
#include <QCursor>

namespace velmor::ui {

namespace {

// Gives about eight timer ticks a second (1000 / 120).
constexpr int ants_interval_ms = 120;

} // namespace

CanvasWidget::CanvasWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("canvasWidget"));
    // Qt no longer clears the background before a paint event, so painting has to cover the whole
    // exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Without tracking, Qt reports mouse moves only while a button is held down, and hovering
    // would go unnoticed. The tablet attribute below does the same for a pen that is near but not
    // touching.
    setMouseTracking(true);
    setAttribute(Qt::WA_TabletTracking);
    setFocusPolicy(Qt::StrongFocus);
    // Shift and Alt reach the canvas even while another widget has focus.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ants_timer_.start(ants_interval_ms, this);
    pen_.clock.start();
}

// The background renderer member joins its worker as it is destroyed; its
// result, posted for this canvas, is then dropped.
CanvasWidget::~CanvasWidget()
{
    ants_timer_.stop();
    processing_.overlay_timer.stop();
}

// A fresh binding: the edit target falls back to layer pixels and the cached picture is dropped,
// even when the new document has the same size as the old one.
void CanvasWidget::set_document(Document* document)
{
    set_document_internal(document, false, false);
}

// Undo and redo come through here, so the channel, mask or component being edited is kept where it
// still applies. keep_display_cache has an effect only if the cached image matches the size of the
// restored document.
void CanvasWidget::set_document_for_history_restore(Document* document, bool keep_display_cache)
{
    set_document_internal(document, true, keep_display_cache);
}

// The order matters around the assignment of document_. Whatever ends an interaction or reads the
// old document's target and size has to run before it; target, cache and view are set up after it.
// The new document may be null, which leaves the canvas empty.
void CanvasWidget::set_document_internal(Document* document, bool history_restore, bool keep_display_cache)
{
    clear_transient_read_interaction();
    end_brush_adjust_drag(false);
    curves_mode_.reset();
    curves_channel_.reset();
    curves_image_ = QImage();
    // Noted before anything touches the cache, so that a kept picture that was already out of date
    // is marked stale again below.
    bool const was_stale = cache_.stale();
    // A cached image of 800 by 600 survives an undo to a document of 800 by 600, but not one that
    // brings back 1024 by 768.
    bool const cache_survives = history_restore && document != nullptr && !cache_.image().isNull()
        && cache_.image().size() == QSize(document->width(), document->height());

    // The smart-filter mask belongs to the old binding's editor.
    smart_filter_mask_ = SmartFilterMaskTarget{};
    end_selection_drags();
    reset_free_transform_session_state();
    reset_warp_state();
    clear_pending_warp();
    std::optional<std::uint64_t> kept_channel;
    std::optional<LayerEditTarget> kept_component;
    // The layer whose mask is being painted: an undo or redo must not send
    // the next stroke to that layer's pixels.
    std::optional<std::uint64_t> kept_mask_layer;
    // Read here because the mode is set to Off further down, before the kept target is put back.
    MaskDisplayMode const kept_mode = mask_display_mode_;
    if (history_restore) {
        if (edit_target_ == LayerEditTarget::DocumentChannel && edit_channel_id_ != 0) {
            kept_channel = edit_channel_id_;
        } else if (editing_layer_mask()) {
            // This is the active layer of the old document. The mask target comes back only if the
            // new document has the same layer active and that layer still has a mask.
            kept_mask_layer = document_->active_layer_id();
        } else if (is_component_target(edit_target_)) {
            kept_component = edit_target_;
        }
    }
    clear_move_state();
    end_zoom_drag();
    zoom_box_active_ = false;
    // The quick mask paints the old document's selection; it survives only
    // an undo to a document of the same size.
    bool const quick_mask_ends = quick_mask_.active
        && (!history_restore || document == nullptr || document_ == nullptr
            || document->width() != document_->width() || document->height() != document_->height());
    if (quick_mask_ends) {
        quick_mask_.active = false;
        quick_mask_.pixels = PixelBuffer();
        primary_color_ = quick_mask_.saved_primary;
        secondary_color_ = quick_mask_.saved_secondary;
        quick_mask_.pending = false;
        quick_mask_.pending_before = SelectionSnapshot{};
        quick_mask_.pending_label.clear();
        quick_mask_.dirty = QRegion();
        ++quick_mask_.revision;
        invalidate_quick_mask_display();
        invalidate_selection_outline();
    }
    // From here on the methods called see the new document, so nothing below may rely on the old
    // one.
    document_ = document;
    guide_drag_ = GuideDragState{};
    selected_guide_ = -1;
    move_.transform_controls_layer.reset();

    // Layer pixels are the fallback. A kept target replaces them below only after its channel or
    // mask has been found in the new document; a colour component needs no such lookup.
    edit_target_ = LayerEditTarget::LayerPixels;
    edit_channel_id_ = 0;
    mask_display_mode_ = MaskDisplayMode::Off;
    mask_display_.drop();
    if (kept_channel && document_ != nullptr && document_->find_channel(*kept_channel) != nullptr) {
        edit_target_ = LayerEditTarget::DocumentChannel;
        edit_channel_id_ = *kept_channel;
        // A channel that comes back with the mode Off is shown by itself; any other mode is
        // carried over unchanged.
        mask_display_mode_ = kept_mode == MaskDisplayMode::Off ? MaskDisplayMode::ChannelOnly : kept_mode;
    } else if (kept_mask_layer && document_ != nullptr && document_->active_layer_id() == kept_mask_layer) {
        Layer const* layer = active_layer();
        if (layer != nullptr && layer->mask().has_value()) {
            edit_target_ = LayerEditTarget::LayerMask;
            mask_display_mode_ = kept_mode;
        }
    } else if (kept_component) {
        edit_target_ = *kept_component;
        mask_display_mode_ = MaskDisplayMode::ChannelOnly;
    }

    // A result still in flight shows the previous document.
    cancel_async_render_cache_refresh();
    if (cache_survives) {
        if (keep_display_cache) {
            if (was_stale) {
                cache_.mark_stale();
            }
        } else {
            cache_.mark_stale();
        }
    } else {
        // A picture of another size cannot stand in for the new document even as a stale one, so
        // the cache starts empty and takes the document's stored composite if it can.
        cache_.reset();
        if (document_ != nullptr) {
            cache_.seed_from_stored_composite(*document_);
        }
    }
    move_.hover_outline.reset();
    // The phase outlives the reset of the pointer state, so the marching outline carries on from
    // its current step.
    int const ants_phase = pointer_.ants_phase;
    pointer_ = PointerState{};
    pointer_.ants_phase = ants_phase;
    // A picture that changed size (Image Size, Canvas Size, an undo of
    // them) stays where it was at the same zoom, centred on the same point,
    // or is fitted again when its view was fitted.
    QSize const placed = document_size();
    if (placed_document_size_.isValid() && !placed.isEmpty() && placed != placed_document_size_) {
        if (view_is_fitted() && !size().isEmpty()) {
            fit_to_view();
        } else {
            view_.keep_centre_for_document_size(placed_document_size_, placed);
            notify_view_changed();
        }
    }
    // With no document this stores an invalid size, so the document bound next is not measured
    // against the one before it and skips the block above.
    placed_document_size_ = placed;
    if (isVisible()) {
        constrain_pan();
    }
    update();
    // Reported last, when document, target, cache and view already belong to the new binding, so
    // the callback can query the canvas.
    if (quick_mask_ends) {
        update_tool_cursor();
        if (quick_mask_changed_callback_) {
            quick_mask_changed_callback_();
        }
    }
}

// A real change ends the warp, transform, lasso and quick selection while tool_ still holds the
// old tool. Setting the same tool again leaves them running and refreshes only the selection mode
// and the cursor.
void CanvasWidget::set_tool(CanvasTool tool)
{
    bool const changed = tool != tool_;
    if (changed) {
        finish_warp_transform();
        finish_free_transform();
        cancel_magnetic_lasso();
        cancel_quick_select_stroke();
        clear_move_state();
        move_.transform_controls_layer.reset();
        clear_move_hover_outline();
    }
    tool_ = tool;
    selection_tools_.current_mode = selection_mode_for_tool(tool);
    update_tool_cursor();
    if (changed) {
        if (tool == CanvasTool::Move) {
            // Runs after tool_ has been updated, so the helper already finds the Move tool in
            // place.
            frame_move_transform_controls_target();
        }
        update();
        notify_transform_controls_changed();
        notify_selection_mode_changed();
    }
}

// Locking drops the drags in progress at once, since their later steps would otherwise still act
// on the document. Unlocking brings none of them back; the user starts again.
void CanvasWidget::set_edit_locked(bool locked)
{
    if (locked == edit_locked_) {
        return;
    }
    edit_locked_ = locked;
    if (locked) {
        clear_move_hover_outline();
        clear_move_state();
        pointer_.text_box_active = false;
        pointer_.shape_drag_active = false;
        pointer_.repositioning = false;
        guide_drag_ = GuideDragState{};
        end_selection_drags();
    }
    update_tool_cursor();
    update();
}

// The old controls rectangle is taken first, so that the area the controls leave can be repainted
// as well. Open transforms are committed before selected_layer_ids_ is replaced, while the old
// selection is still in place.
void CanvasWidget::set_selected_layer_ids(std::vector<std::uint64_t> ids)
{
    std::optional<QRectF> const previous_controls = move_transform_controls_rect();
    // True for exactly one selected layer that is the given one. With a transform on layer 7, the
    // list {7} lets it go on, while {7, 9}, {9} and an empty list commit it.
    auto only = [&ids](std::optional<std::uint64_t> const& layer) {
        return layer && ids.size() == 1 && ids.front() == *layer;
    };
    // A transform keeps going only while its own layer stays the one chosen;
    // the panel telling the same selection again changes nothing.
    bool const changed = ids != selected_layer_ids_;
    if (changed && free_transform_.active && !only(free_transform_.layer_id)) {
        commit_free_transform();
    }
    if (changed && warp_.active && !only(warp_.layer_id)) {
        commit_warp_transform();
    }
    if (move_.transform_controls_layer && !only(move_.transform_controls_layer)) {
        move_.transform_controls_layer.reset();
    }
    selected_layer_ids_ = std::move(ids);
    clear_guide_selection();
    update_move_transform_controls_dirty(previous_controls);
    notify_transform_controls_changed();
}

// The two overloads replace each other: installing one empties the other, so a change is reported
// once and not through both.
void CanvasWidget::set_document_changed_callback(std::function<void(DocumentChangeReason)> callback)
{
    document_changed_reason_callback_ = std::move(callback);
    document_changed_plain_callback_ = nullptr;
}

void CanvasWidget::set_document_changed_callback(std::function<void()> callback)
{
    document_changed_plain_callback_ = std::move(callback);
    document_changed_reason_callback_ = nullptr;
}

void CanvasWidget::notify_document_changed(DocumentChangeReason reason)
{
    if (document_changed_reason_callback_) {
        document_changed_reason_callback_(reason);
    } else if (document_changed_plain_callback_) {
        document_changed_plain_callback_();
    }
}

void CanvasWidget::notify_transform_controls_changed()
{
    if (transform_controls_changed_callback_) {
        transform_controls_changed_callback_();
    }
}

void CanvasWidget::notify_brush_settings_changed()
{
    if (brush_settings_changed_callback_) {
        brush_settings_changed_callback_();
    }
}

void CanvasWidget::show_status(QString const& text) const
{
    if (status_callback_) {
        status_callback_(text);
    }
}

// Without a document the size is invalid, not 0 by 0, which callers can tell apart with isValid().
QSize CanvasWidget::document_size() const
{
    return document_ != nullptr ? QSize(document_->width(), document_->height()) : QSize();
}

// An interaction that is already installed is ended first, and its callback may get a last gesture
// before the new one takes over.
void CanvasWidget::set_transient_read_interaction(std::function<void(CanvasReadGesture)> callback, QCursor cursor)
{
    clear_transient_read_interaction();
    read_interaction_ = std::move(callback);
    read_interaction_cursor_ = std::move(cursor);
    update_tool_cursor();
}

// Can be called with nothing installed; then it just lets go of a mouse grab held by the canvas
// and refreshes the cursor. A gesture still under way is closed with phase 3 at the last known
// pointer position.
void CanvasWidget::clear_transient_read_interaction()
{
    // Taken out first, so the callback already sees itself uninstalled.
    std::function<void(CanvasReadGesture)> callback = std::move(read_interaction_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    read_interaction_ = nullptr;
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
    if (pointer_.read_gesture_active) {
        // Cleared before the call, so a callback that leads back here does not receive the closing
        // gesture twice.
        pointer_.read_gesture_active = false;
        if (callback) {
            QPoint const widget = pointer_.last_pointer;
            callback(CanvasReadGesture{document_position(widget), mapToGlobal(widget), Qt::NoModifier, 3});
        }
    }
    update_tool_cursor();
}

// The preview is computed from the cached composite, so an outdated cache is brought up to date
// first. Without a mode the channel is dropped as well.
void CanvasWidget::set_curves_clipping_preview(std::optional<CurvesClippingMode> mode, std::optional<CurvesChannel> channel)
{
    curves_mode_ = mode;
    curves_channel_ = mode ? channel : std::nullopt;
    if (document_ == nullptr || cache_.current(document_size())) {
        refresh_curves_clipping_preview();
    } else {
        ensure_render_cache(); // rebuilds the display with the new composite
        refresh_curves_clipping_preview();
    }
    update();
}

void CanvasWidget::refresh_curves_clipping_preview()
{
    // The reduced copies were made from the previous preview and would show it at small zoom
    // levels.
    curves_clipping_mips_.clear();
    // A null image means that there is no preview, either because no mode is set or because
    // nothing has been rendered yet.
    curves_image_ = curves_mode_ && !cache_.image().isNull()
        ? render_curves_clipping_preview(cache_.image(), *curves_mode_, curves_channel_)
        : QImage();
}

void CanvasWidget::send_read_gesture(QPoint widget, QPoint global, Qt::KeyboardModifiers modifiers, int phase)
{
    if (read_interaction_) {
        read_interaction_(CanvasReadGesture{document_position(widget), global, modifiers, phase});
    }
}

// Outside the document the point is still reported, but the colour stays at its default. One
// rectangle is reported at most: a shape drag comes before a text box, then the zoom box, then the
// selection. Shape and text use the snapped point, as the zoom box does not.
void CanvasWidget::emit_info_for_widget_position(QPoint widget) const
{
    if (!info_callback_) {
        return;
    }
    CanvasInfoState state;
    state.document_point = document_position(widget);
    if (document_ != nullptr) {
        QPoint const p = state.document_point;
        state.inside_document = document_contains(p);
        if (state.inside_document) {
            state.color = compose_document_pixel(p.x(), p.y());
        }
        if (pointer_.shape_drag_active) {
            state.rect = normalized_rect(pointer_.shape_start, snapped_document_point(p));
            state.rect_label = QCoreApplication::translate("velmor::ui::CanvasWidget", "Shape");
        } else if (pointer_.text_box_active) {
            state.rect = normalized_rect(pointer_.text_start, snapped_document_point(p));
            state.rect_label = QCoreApplication::translate("velmor::ui::CanvasWidget", "Text");
        } else if (zoom_box_active_) {
            state.rect = normalized_rect(zoom_box_start_, p);
            state.rect_label = QCoreApplication::translate("velmor::ui::CanvasWidget", "Zoom");
        } else if (!selection_region_.isEmpty()) {
            // Several rectangles can be described only by their common box: parts covering x 0 to
            // 9 and x 20 to 29 give a width of 30, gap included, hence the different label.
            state.rect = selection_region_.boundingRect();
            state.rect_label = selection_region_.rectCount() == 1 ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Selection")
                                                                  : QCoreApplication::translate("velmor::ui::CanvasWidget", "Selection bounds");
        }
    }
    info_callback_(state);
}

// Asks for the cursor position itself, so the readout can be renewed after a change without
// waiting for a mouse move.
void CanvasWidget::refresh_info_display() const
{
    emit_info_for_widget_position(mapFromGlobal(QCursor::pos()));
}

} // namespace velmor::ui
