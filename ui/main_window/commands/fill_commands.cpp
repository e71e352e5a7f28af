// Fill, Clear and Stroke on whatever the canvas edits, the window's lock
// questions, and the entry points of Free Transform and Warp Transform.
#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/clear_layers.h"
#include "ui/main_window/commands/command_edit_options.h"
#include "ui/main_window/commands/command_layer_ids.h"
#include "ui/main_window/commands/document_change.h"
#include "ui/main_window/commands/edit_command_target.h"
#include "ui/main_window/commands/fill_layers.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/main_window/commands/stroke_selection_band.h"
#include "ui/shell/dialogs/dialog_position.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTextEdit>

#include <memory>

namespace velmor::ui {

namespace {

// Ends the canvas's processing operation on every way out of a command,
// exceptions included, when it was begun and the canvas still exists.
class ProcessingScope {
public:
    explicit ProcessingScope(CanvasWidget* canvas) : canvas_(canvas)
    {
        if (canvas_ != nullptr) {
            canvas_->begin_processing_operation(QString());
        }
    }
    ~ProcessingScope()
    {
        if (canvas_ != nullptr) {
            canvas_->end_processing_operation();
        }
    }
    ProcessingScope(ProcessingScope const&) = delete;
    ProcessingScope& operator=(ProcessingScope const&) = delete;

private:
    QPointer<CanvasWidget> canvas_;
};

bool rect_valid(QRect const& rect)
{
    return rect.right() >= rect.left() && rect.bottom() >= rect.top();
}

bool text_editor_open(CanvasWidget const& canvas)
{
    return canvas.findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")) != nullptr;
}

} // namespace

bool MainWindow::layer_id_locks_image_pixels(std::uint64_t layer_id) const
{
    return has_active_document() && velmor::ui::layer_id_locks_image_pixels(document(), layer_id);
}

bool MainWindow::layer_id_locks_position(std::uint64_t layer_id) const
{
    return has_active_document() && velmor::ui::layer_id_locks_position(document(), layer_id);
}

std::vector<std::uint64_t> MainWindow::layer_ids_without_image_pixel_lock(std::vector<std::uint64_t> ids) const
{
    if (!has_active_document()) {
        return ids;
    }
    return velmor::ui::layer_ids_without_image_pixel_lock(document(), ids);
}

bool MainWindow::show_pixel_lock_message_if_all_locked(
    std::vector<std::uint64_t> const& ids, std::vector<std::uint64_t> const& unlocked)
{
    if (!all_layer_pixels_locked(ids, unlocked)) {
        return false;
    }
    statusBar()->showMessage(tr("Layer pixels are locked."));
    return true;
}

void MainWindow::fill_active_layer()
{
    if (canvas_ != nullptr) {
        fill_active_layer_with_color(canvas_->primary_color(), tr("Fill"));
    }
}

void MainWindow::fill_active_layer_with_color(QColor color, QString label)
{
    if (canvas_ == nullptr || !has_active_document()) {
        return;
    }
    CanvasWidget* canvas = canvas_;
    switch (resolve_edit_command_target(edit_target_state_of(*canvas, document()))) {
    case EditCommandTarget::quick_mask: {
        ProcessingScope processing(canvas);
        canvas->fill_quick_mask(color, label);
        return;
    }
    case EditCommandTarget::smart_filter_mask:
        if (rect_valid(canvas->fill_smart_filter_mask(color, label))) {
            statusBar()->showMessage(tr("Filled Smart Filter mask"));
        }
        return;
    case EditCommandTarget::read_only_channel:
        statusBar()->showMessage(tr("This channel is read-only"));
        return;
    case EditCommandTarget::locked_layer:
        statusBar()->showMessage(tr("Layer pixels are locked."));
        return;
    case EditCommandTarget::document_channel:
    case EditCommandTarget::layer_mask: {
        bool const channel = canvas->layer_edit_target() == LayerEditTarget::DocumentChannel;
        ProcessingScope processing(canvas);
        push_undo_snapshot(label);
        QRect const changed = canvas->fill_active_layer_mask(color);
        if (rect_valid(changed)) {
            canvas->document_changed(changed);
            if (channel) {
                refresh_channel_panel();
            } else {
                refresh_layer_thumbnails();
            }
            refresh_document_info();
            statusBar()->showMessage(channel ? tr("Filled channel") : tr("Filled layer mask"));
        }
        return;
    }
    case EditCommandTarget::layer_pixels:
        break;
    }
    std::vector<std::uint64_t> const ids = command_layer_ids(document(), canvas);
    if (ids.empty()) {
        return;
    }
    LayerFillPlan const plan = plan_layer_fill(document(), ids);
    if (plan.refusal == LayerFillRefusal::all_locked) {
        statusBar()->showMessage(tr("Layer pixels are locked."));
        return;
    }
    if (plan.refusal == LayerFillRefusal::no_pixel_layer) {
        statusBar()->showMessage(tr("Text and Smart Object pixels cannot be filled. Rasterize the layer first."));
        return;
    }
    ProcessingScope processing(canvas);
    EditOptions options = command_edit_options(*canvas);
    options.color = fill_color_with_opacity(color, canvas->fill_opacity());
    options.feather = fill_feather_radius(canvas->fill_softness());
    std::optional<Rect> const changed = change_document_copy(*this, label, tr("Not enough memory to fill the layers."),
        [&](Document& work) { return fill_layers(work, plan.targets, options); });
    if (changed && !changed->empty()) {
        canvas->document_changed(to_qrect(*changed));
    }
}

void MainWindow::clear_active_layer()
{
    if (canvas_ == nullptr || !has_active_document()) {
        return;
    }
    CanvasWidget* canvas = canvas_;
    switch (resolve_edit_command_target(edit_target_state_of(*canvas, document()))) {
    case EditCommandTarget::quick_mask: {
        ProcessingScope processing(canvas);
        canvas->fill_quick_mask(QColor(0, 0, 0), tr("Clear Quick Mask"));
        return;
    }
    case EditCommandTarget::smart_filter_mask:
        if (rect_valid(canvas->fill_smart_filter_mask(QColor(0, 0, 0), tr("Clear Smart Filter mask")))) {
            statusBar()->showMessage(tr("Cleared Smart Filter mask"));
        }
        return;
    case EditCommandTarget::read_only_channel:
        statusBar()->showMessage(tr("This channel is read-only"));
        return;
    case EditCommandTarget::locked_layer:
        statusBar()->showMessage(tr("Layer pixels are locked."));
        return;
    case EditCommandTarget::document_channel:
    case EditCommandTarget::layer_mask: {
        bool const channel = canvas->layer_edit_target() == LayerEditTarget::DocumentChannel;
        ProcessingScope processing(canvas);
        push_undo_snapshot(channel ? tr("Clear channel") : tr("Clear layer mask"));
        QRect const changed = canvas->clear_active_layer_mask();
        if (rect_valid(changed)) {
            canvas->document_changed(changed);
            if (channel) {
                refresh_channel_panel();
            } else {
                refresh_layer_thumbnails();
            }
            refresh_document_info();
            statusBar()->showMessage(channel ? tr("Cleared channel") : tr("Cleared layer mask"));
        }
        return;
    }
    case EditCommandTarget::layer_pixels:
        break;
    }
    std::vector<std::uint64_t> const ids = command_layer_ids(document(), canvas);
    if (ids.empty()) {
        return;
    }
    ProcessingScope processing(canvas);
    EditOptions const options = command_edit_options(*canvas);
    bool const typing = text_editor_open(*canvas);
    LayerClearPlan plan = plan_layer_clear(document(), ids, options, typing);
    if (plan.all_locked) {
        statusBar()->showMessage(tr("Layer pixels are locked."));
        return;
    }
    std::unique_ptr<QProgressDialog> progress;
    if (plan.affected_pixels >= clear_progress_dialog_pixels) {
        progress = std::make_unique<QProgressDialog>(tr("Clearing..."), QString(), 0, 0, this);
        progress->setObjectName(QStringLiteral("clearProgressDialog"));
        progress->setWindowTitle(tr("Clearing"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setCancelButton(nullptr);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        remember_dialog_position(*progress);
        progress->show();
        progress->raise();
        progress->activateWindow();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    struct CloseProgress {
        std::unique_ptr<QProgressDialog>& dialog;
        ~CloseProgress()
        {
            if (dialog) {
                dialog->close();
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
    } close_progress{progress};

    predict_layer_clear(document(), plan, options);
    if (!plan.jobs.empty()) {
        std::optional<Rect> const changed = change_document_copy(*this, tr("Clear"),
            tr("Not enough memory to clear the layers."),
            [&](Document& work) { return apply_layer_clear(work, plan, options); });
        if (!changed) {
            return;
        }
        if (!plan.removals.empty()) {
            refresh_layer_list();
            refresh_layer_controls();
            canvas->document_changed();
        } else if (!changed->empty()) {
            canvas->document_changed(to_qrect(*changed));
        }
        return;
    }
    if (!plan.removals.empty()) {
        delete_layers_for_clear(plan.removals);
        statusBar()->showMessage(plan.removals.size() == 1 ? tr("Deleted layer")
                                                           : tr("Deleted %1 layers").arg(plan.removals.size()));
    } else if (plan.special_ids.empty()) {
        statusBar()->showMessage(tr("Nothing to clear"));
    } else if (!typing) {
        statusBar()->showMessage(
            tr("Text and smart object layers can't be cleared. Deselect first, then Delete removes the layer."));
    }
}

void MainWindow::delete_layers_for_clear(std::vector<std::uint64_t> const& ids)
{
    // The ordinary deletion of layers, one undo step for all of them.
    push_undo_snapshot(tr("Delete layer"));
    for (std::uint64_t id : ids) {
        document().remove_layer(id);
    }
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas_ != nullptr) {
        canvas_->document_changed();
    }
}

void MainWindow::stroke_selection()
{
    if (canvas_ == nullptr || !has_active_document() || !document().active_layer_id()) {
        return;
    }
    CanvasWidget* canvas = canvas_;
    QRegion const region = canvas->selected_document_region();
    if (region.isEmpty()) {
        statusBar()->showMessage(tr("Make a selection before stroking"));
        return;
    }
    std::uint64_t const active = *document().active_layer_id();
    Layer const* layer = find_layer_in_tree(document().layers(), active);
    if (layer == nullptr || layer->kind() != LayerKind::pixel) {
        statusBar()->showMessage(tr("Select an editable pixel layer first"));
        return;
    }
    if (layer_is_text(*layer) || layer_is_smart_object(*layer)) {
        statusBar()->showMessage(tr("Rasterize Text and Smart Object layers before editing their pixels"));
        return;
    }
    if (layer_id_locks_image_pixels(active)) {
        statusBar()->showMessage(tr("Layer pixels are locked."));
        return;
    }
    ProcessingScope processing(canvas);
    EditOptions const options = command_edit_options(*canvas);
    QRegion const band = stroke_band(region, canvas->brush_size(), document().width(), document().height());
    std::optional<Rect> const changed = change_document_copy(*this, tr("Stroke selection"),
        tr("Not enough memory to stroke the selection."),
        [&](Document& work) { return stroke_band_on_layer(work, active, band, options); });
    if (!changed) {
        return;
    }
    if (!band.isEmpty()) {
        if (!changed->empty()) {
            canvas->document_changed(to_qrect(*changed));
        }
        statusBar()->showMessage(tr("Stroked selection"));
    }
}

void MainWindow::transform_active_layer_dialog()
{
    if (canvas_ == nullptr) {
        statusBar()->showMessage(tr("Select a pixel layer to transform"));
        return;
    }
    if (text_editor_open(*canvas_) && commit_active_text_editor()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (canvas_ == nullptr) {
        return;
    }
    if (has_active_document() && document().active_layer_id()
        && layer_id_locks_position(*document().active_layer_id())) {
        statusBar()->showMessage(tr("Layer position is locked."));
        return;
    }
    if (!canvas_->begin_free_transform()) {
        statusBar()->showMessage(tr("Select a pixel layer to transform"));
    }
}

void MainWindow::warp_transform_active_layer()
{
    if (canvas_ == nullptr) {
        statusBar()->showMessage(tr("Select a pixel layer to warp"));
        return;
    }
    if (text_editor_open(*canvas_) && commit_active_text_editor()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (canvas_ == nullptr) {
        return;
    }
    if (has_active_document() && document().active_layer_id()
        && layer_id_locks_position(*document().active_layer_id())) {
        statusBar()->showMessage(tr("Layer position is locked."));
        return;
    }
    canvas_->begin_warp_transform();
    refresh_options_bar();
}

} // namespace velmor::ui
