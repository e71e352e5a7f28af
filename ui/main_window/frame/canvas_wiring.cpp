// The window's side of every canvas: the callbacks through which a canvas
// reports what the window must react to.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"

#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace velmor::ui {

void MainWindow::configure_canvas(CanvasWidget* canvas)
{
    canvas->setObjectName(QStringLiteral("canvas"));
    // A canvas made while a preview dialog is open is frozen like the others.
    canvas->set_edit_locked(preview_dialog_edit_locked());
    apply_canvas_aid_settings(canvas);
    apply_pen_input_settings(canvas);

    // Canvas-bound callbacks that only matter for the active document hold a
    // guarded pointer and compare it with the active canvas each time.
    QPointer<CanvasWidget> const bound(canvas);
    auto is_active = [this, bound] { return !bound.isNull() && bound.data() == canvas_; };

    canvas->set_before_edit_callback([this, bound](QString const& label) {
        if (DocumentSession* owner = session_for_canvas(bound.data())) {
            push_undo_snapshot(*owner, label);
        }
    });
    canvas->set_smart_filter_mask_committed_callback(
        [this, bound](std::uint64_t layer_id, QString label, PixelBuffer pixels, QRegion) {
            return commit_smart_filter_mask_edit(bound.data(), layer_id, label, pixels);
        });
    canvas->set_selection_history_callback(
        [this, bound](QString const& label, SelectionSnapshot const& before, bool coalescable) {
            if (DocumentSession* owner = session_for_canvas(bound.data())) {
                push_selection_history(*owner, label, before, coalescable);
            }
        });
    canvas->set_quick_mask_changed_callback([this, is_active] {
        QTimer::singleShot(0, this, [this, is_active] {
            if (is_active()) {
                refresh_quick_mask_ui();
            }
        });
    });
    canvas->set_selection_mode_changed_callback([this, is_active](SelectionMode mode) {
        if (!is_active()) {
            return;
        }
        // Only the buttons follow: a tool's remembered mode changes by the
        // person's own choice (the mode buttons), never by a held Shift or
        // Alt, Quick Select's own switch to Add, or a canvas that reports its
        // tool before the window's has caught up.
        update_selection_mode_buttons(mode);
    });
    canvas->set_color_picked_callback([this, bound](QColor const& color) {
        if (bound.isNull()) {
            return;
        }
        bound->set_primary_color(color);
        show_picked_color_in_color_panel(color);
        refresh_color_buttons();
        statusBar()->showMessage(tr("Picked color %1, %2, %3 (%4)")
                                     .arg(color.red())
                                     .arg(color.green())
                                     .arg(color.blue())
                                     .arg(color.name(QColor::HexRgb).toUpper()));
    });
    canvas->set_pen_button_action_callback([this](PenButtonAction action) { handle_pen_button_action(action); });
    canvas->set_brush_settings_changed_callback([this, is_active] {
        if (!is_active()) {
            return;
        }
        sync_brush_controls_from_canvas();
        refresh_gradient_controls_from_canvas();
        save_tool_settings();
        refresh_document_info();
    });
    canvas->set_text_requested_callback([this](QPoint point, QRect rect) { add_text_at(point, rect); });
    canvas->set_active_layer_changed_callback([this, is_active](std::uint64_t layer_id) {
        if (!is_active()) {
            return;
        }
        reveal_layer_in_layer_list(layer_id);
        refresh_layer_controls();
        // The canvas has gone back to the layer's pixels, so channel-view
        // blocks lift; the action state ends by refreshing the options bar.
        update_document_action_state();
    });
    canvas->set_status_callback([this](QString const& text) { statusBar()->showMessage(text); });
    canvas->set_ruler_unit_change_requested_callback(
        [this](MeasurementUnit unit) { set_ruler_unit_preference(unit); });
    canvas->set_info_callback([this, is_active](CanvasInfoState const& state) {
        if (is_active()) {
            update_canvas_info(state);
        }
    });
    canvas->set_document_changed_callback([this, bound, is_active](CanvasWidget::DocumentChangeReason reason) {
        // Only the end of a stroke refreshes: thumbnails are drawn once per
        // stroke, not once per dab.
        if (!is_active() || reason == CanvasWidget::DocumentChangeReason::StrokeInProgress) {
            return;
        }
        if (bound->layer_edit_target() == LayerEditTarget::DocumentChannel) {
            refresh_channel_panel();
            refresh_document_info();
        } else {
            refresh_layer_thumbnails();
        }
    });
    canvas->set_view_changed_callback([this, bound, is_active] {
        handle_canvas_view_changed(bound.data());
        if (is_active()) {
            refresh_zoom_field();
        }
    });
    canvas->set_transform_controls_changed_callback([this, is_active] {
        if (is_active()) {
            refresh_options_bar();
        }
    });
    canvas->set_smart_object_transform_render_callback([this, bound](std::uint64_t layer_id) {
        DocumentSession* owner = session_for_canvas(bound.data());
        if (owner == nullptr || owner->document.find_layer(layer_id) == nullptr) {
            return false;
        }
        bool const rendered = render_transformed_smart_object_layer(bound.data(), layer_id);
        if (!rendered) {
            statusBar()->showMessage(tr("Could not rebuild the Smart Filter preview and cache"));
        }
        return rendered;
    });
    canvas->set_smart_filter_mask_preview_callback(
        [this, bound](std::uint64_t layer_id) { return smart_filter_commands().mask_preview_sources(bound.data(), layer_id); });
    // Asked each time, so a Save As that moves the document is followed.
    canvas->set_document_folder_callback([this, bound] {
        DocumentSession const* owner = session_for_canvas(bound.data());
        return owner == nullptr || owner->path.isEmpty() ? QString() : QFileInfo(owner->path).absolutePath();
    });
    canvas->set_text_layer_transform_render_callback(
        [this, bound](std::uint64_t layer_id) { return render_transformed_text_layer(bound.data(), layer_id); });
}

} // namespace velmor::ui
