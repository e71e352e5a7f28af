// Fill, Clear and Stroke on whatever the canvas edits, the window's lock
// questions, and the entry points of Free Transform and Warp Transform.
#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/clear_layers.h"
#include "ui/main_window/commands/command_edit_options.h"
#include "ui/main_window/commands/document_change.h"
#include "ui/main_window/commands/edit_command_target.h"
#include "ui/main_window/commands/fill_layers.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/main_window/commands/stroke_selection_band.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/localization/window_texts.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTextEdit>

#include <memory>
#include <new>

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

// What Fill or Clear does to a target other than the layers' pixels.
struct TargetEdit {
    QColor color;
    bool clear = false; // the mask or channel is cleared to black
    QString quick_mask_label;
    QString smart_filter_label;
    QString smart_filter_done;
    QString channel_label;
    QString mask_label;
    QString channel_done;
    QString mask_done;
    QString memory_text;
};

// Fills or clears the quick mask, the smart-filter mask, a saved channel or
// the layer mask, whichever the canvas edits first, or refuses a read-only
// or locked one; false when the layers' pixels are the target.
bool edit_mask_like_target(MainWindow& window, CanvasWidget& canvas, TargetEdit const& edit)
{
    switch (resolve_edit_command_target(edit_target_state_of(canvas, window.document()))) {
    case EditCommandTarget::quick_mask: {
        ProcessingScope processing(&canvas);
        canvas.fill_quick_mask(edit.color, edit.quick_mask_label);
        return true;
    }
    case EditCommandTarget::smart_filter_mask:
        if (rect_valid(canvas.fill_smart_filter_mask(edit.color, edit.smart_filter_label))) {
            window.statusBar()->showMessage(edit.smart_filter_done);
        }
        return true;
    case EditCommandTarget::read_only_channel:
        window.statusBar()->showMessage(WindowTexts::tr("This channel is read-only"));
        return true;
    case EditCommandTarget::locked_layer:
        window.statusBar()->showMessage(WindowTexts::tr("Layer pixels are locked."));
        return true;
    case EditCommandTarget::document_channel:
    case EditCommandTarget::layer_mask:
        break;
    case EditCommandTarget::layer_pixels:
        return false;
    }
    bool const channel = canvas.layer_edit_target() == LayerEditTarget::DocumentChannel;
    ProcessingScope processing(&canvas);
    window.push_undo_snapshot(channel ? edit.channel_label : edit.mask_label);
    QRect changed;
    try {
        changed = edit.clear ? canvas.clear_active_layer_mask() : canvas.fill_active_layer_mask(edit.color);
    } catch (std::bad_alloc const&) {
        // The mask's bytes are copied before the first write, so nothing changed.
        window.statusBar()->showMessage(edit.memory_text);
        return true;
    }
    if (rect_valid(changed)) {
        canvas.document_changed(changed);
        if (channel) {
            window.refresh_channel_panel();
        } else {
            window.refresh_layer_thumbnails();
        }
        window.refresh_document_info();
        window.statusBar()->showMessage(channel ? edit.channel_done : edit.mask_done);
    }
    return true;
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
    TargetEdit edit;
    edit.color = color;
    edit.quick_mask_label = label;
    edit.smart_filter_label = label;
    edit.smart_filter_done = tr("Filled Smart Filter mask");
    edit.channel_label = label;
    edit.mask_label = label;
    edit.channel_done = tr("Filled channel");
    edit.mask_done = tr("Filled layer mask");
    edit.memory_text = tr("Not enough memory to fill the mask.");
    if (edit_mask_like_target(*this, *canvas, edit)) {
        return;
    }
    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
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
    TargetEdit edit;
    edit.color = QColor(0, 0, 0);
    edit.clear = true;
    edit.quick_mask_label = tr("Clear Quick Mask");
    edit.smart_filter_label = tr("Clear Smart Filter mask");
    edit.smart_filter_done = tr("Cleared Smart Filter mask");
    edit.channel_label = tr("Clear channel");
    edit.mask_label = tr("Clear layer mask");
    edit.channel_done = tr("Cleared channel");
    edit.mask_done = tr("Cleared layer mask");
    edit.memory_text = tr("Not enough memory to clear the mask.");
    if (edit_mask_like_target(*this, *canvas, edit)) {
        return;
    }
    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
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
        delete_layers(plan.removals);
        statusBar()->showMessage(plan.removals.size() == 1 ? tr("Deleted layer")
                                                           : tr("Deleted %1 layers").arg(plan.removals.size()));
    } else if (plan.special_ids.empty()) {
        statusBar()->showMessage(tr("Nothing to clear"));
    } else if (!typing) {
        statusBar()->showMessage(
            tr("Text and smart object layers can't be cleared. Deselect first, then Delete removes the layer."));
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

namespace {

// Free Transform's and Warp Transform's common guards: a canvas, a finished
// text edit, and an active layer whose position is not locked.
bool ready_to_transform(MainWindow& window, QString const& refusal)
{
    CanvasWidget* canvas = window.active_canvas();
    if (canvas == nullptr) {
        window.statusBar()->showMessage(refusal);
        return false;
    }
    if (text_editor_open(*canvas) && window.commit_active_text_editor()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (window.active_canvas() == nullptr) {
        return false;
    }
    if (window.has_active_document() && window.document().active_layer_id()
        && window.layer_id_locks_position(*window.document().active_layer_id())) {
        window.statusBar()->showMessage(WindowTexts::tr("Layer position is locked."));
        return false;
    }
    return true;
}

} // namespace

void MainWindow::transform_active_layer_dialog()
{
    if (ready_to_transform(*this, tr("Select a pixel layer to transform")) && !canvas_->begin_free_transform()) {
        statusBar()->showMessage(tr("Select a pixel layer to transform"));
    }
}

void MainWindow::warp_transform_active_layer()
{
    if (ready_to_transform(*this, tr("Select a pixel layer to warp"))) {
        canvas_->begin_warp_transform();
        refresh_options_bar();
    }
}

} // namespace velmor::ui
