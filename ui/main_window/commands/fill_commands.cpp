// Fill, Clear and Stroke on whatever the canvas edits, the window's lock
// questions, and the entry points of Free Transform and Warp Transform.
#include "ui/main_window/commands/document_commands.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/clear_layers.h"
#include "ui/main_window/commands/command_edit_options.h"
#include "ui/main_window/commands/document_change.h"
#include "ui/main_window/commands/edit_command_target.h"
#include "ui/main_window/commands/fill_layers.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/main_window/commands/stroke_selection_band.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/localization/window_texts.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTextEdit>

#include <memory>
#include <new>

namespace velmor::ui {

namespace {

// Fill and Clear work on the layer as an open transform leaves it: the session
// is committed first, as the clipboard and layer commands do, so the transform
// is neither lost nor left open over the changed pixels.
void finish_transform_sessions(CanvasWidget& canvas)
{
    canvas.finish_warp_transform();
    canvas.finish_free_transform();
}

// Ends the canvas's processing operation on every way out of a command,
// exceptions included, when it was begun and the canvas still exists.
class ProcessingScope {
public:
    // A null canvas is accepted and makes both the constructor and the destructor do nothing.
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
    // A copy would end the same operation a second time.
    ProcessingScope(ProcessingScope const&) = delete;
    ProcessingScope& operator=(ProcessingScope const&) = delete;

private:
    // Becomes null by itself when the canvas is destroyed, which a plain pointer would not, so the
    // destructor can tell.
    QPointer<CanvasWidget> canvas_;
};

// Tells whether an edit reported a change. QRect's right() is left() + width() - 1, so a default
// QRect has left 0 and right -1 and fails, while a 1 by 1 rectangle at x = 5 has left and right 5
// and passes.
bool rect_valid(QRect const& rect)
{
    return rect.right() >= rect.left() && rect.bottom() >= rect.top();
}

// Finds the editor by its object name anywhere below the canvas. The name must match the one the
// editor is given, or Clear would not notice typing and the transforms would not commit the text.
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
bool edit_mask_like_target(WindowServices& window, CanvasWidget& canvas, TargetEdit const& edit)
{
    switch (resolve_edit_command_target(edit_target_state_of(canvas, window.document()))) {
    case EditCommandTarget::quick_mask: {
        ProcessingScope processing(&canvas);
        // The label goes to the canvas; the snapshot further down is taken only for a saved
        // channel or a layer mask.
        canvas.fill_quick_mask(edit.color, edit.quick_mask_label);
        return true;
    }
    case EditCommandTarget::smart_filter_mask:
        // The status text depends on a change, but the result is true either way: the target has
        // been dealt with, and the caller must not go on to the layers' pixels.
        if (rect_valid(canvas.fill_smart_filter_mask(edit.color, edit.smart_filter_label))) {
            window.show_status(edit.smart_filter_done);
        }
        return true;
    case EditCommandTarget::read_only_channel:
        window.show_status(WindowTexts::tr("This channel is read-only"));
        return true;
    case EditCommandTarget::locked_layer:
        window.show_status(WindowTexts::tr("Layer pixels are locked."));
        return true;
    case EditCommandTarget::layer_mask:
        // Only a fill is refused on a hidden layer; Clear goes through. A mask whose layer is
        // locked was already resolved to locked_layer and does not get here.
        if (!edit.clear && window.document().active_layer_id()
            && layer_id_hidden(window.document(), *window.document().active_layer_id())) {
            window.show_status(WindowTexts::tr("The layer is hidden. Show it to edit it."));
            return true;
        }
        break;
    case EditCommandTarget::document_channel:
        break;
    case EditCommandTarget::layer_pixels:
        return false;
    }
    // Just the saved channel and the layer mask break out of the switch, so any target other than
    // DocumentChannel means the layer mask here.
    bool const channel = canvas.layer_edit_target() == LayerEditTarget::DocumentChannel;
    ProcessingScope processing(&canvas);
    // This path edits the document itself and not a copy as change_document_copy does, so the
    // snapshot has to come before the write to hold the old bytes.
    window.push_undo_snapshot(channel ? edit.channel_label : edit.mask_label);
    QRect changed;
    try {
        // Both calls serve a saved channel as well as the layer mask, whatever their names say.
        changed = edit.clear ? canvas.clear_active_layer_mask() : canvas.fill_active_layer_mask(edit.color);
    } catch (std::bad_alloc const&) {
        // The mask's bytes are copied before the first write, so nothing changed.
        window.show_status(edit.memory_text);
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
        window.show_status(channel ? edit.channel_done : edit.mask_done);
    }
    return true;
}

} // namespace

bool DocumentCommands::layer_id_locks_image_pixels(std::uint64_t layer_id) const
{
    // The qualified name is needed: inside the class the plain name finds this member and hides
    // the free function. The test on the left keeps document() from being asked for when no
    // document is active.
    return services_.has_active_document() && velmor::ui::layer_id_locks_image_pixels(services_.document(), layer_id);
}

bool DocumentCommands::layer_id_locks_position(std::uint64_t layer_id) const
{
    return services_.has_active_document() && velmor::ui::layer_id_locks_position(services_.document(), layer_id);
}

std::vector<std::uint64_t> DocumentCommands::layer_ids_without_image_pixel_lock(std::vector<std::uint64_t> ids) const
{
    // With no document there are no locks to look up, so all ids count as unlocked, in line with
    // the false that layer_id_locks_image_pixels gives then.
    if (!services_.has_active_document()) {
        return ids;
    }
    return velmor::ui::layer_ids_without_image_pixel_lock(services_.document(), ids);
}

bool DocumentCommands::show_pixel_lock_message_if_all_locked(
    std::vector<std::uint64_t> const& ids, std::vector<std::uint64_t> const& unlocked)
{
    if (!all_layer_pixels_locked(ids, unlocked)) {
        return false;
    }
    services_.show_status(WindowTexts::tr("Layer pixels are locked."));
    return true;
}

void DocumentCommands::fill_active_layer()
{
    if (CanvasWidget const* canvas = services_.active_canvas()) {
        fill_active_layer_with_color(canvas->primary_color(), WindowTexts::tr("Fill"));
    }
}

// Tries the mask-like targets first and turns to the selected layers only when none of them
// applies. `label` names the undo step on either path.
void DocumentCommands::fill_active_layer_with_color(QColor color, QString label)
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr || !services_.has_active_document()) {
        return;
    }
    // Has to come before the target and the plan are worked out, because committing a transform
    // can change the document they read.
    finish_transform_sessions(*canvas);
    TargetEdit edit;
    edit.color = color;
    edit.quick_mask_label = label;
    edit.smart_filter_label = label;
    edit.smart_filter_done = WindowTexts::tr("Filled Smart Filter mask");
    edit.channel_label = label;
    edit.mask_label = label;
    edit.channel_done = WindowTexts::tr("Filled channel");
    edit.mask_done = WindowTexts::tr("Filled layer mask");
    edit.memory_text = WindowTexts::tr("Not enough memory to fill the mask.");
    if (edit_mask_like_target(services_, *canvas, edit)) {
        return;
    }
    std::vector<std::uint64_t> const ids = services_.selected_or_active_layer_ids();
    if (ids.empty()) {
        return;
    }
    // Planned on the current document and applied to a copy of it further down, where the same ids
    // name the same layers.
    LayerFillPlan const plan = plan_layer_fill(services_.document(), ids);
    if (plan.refusal == LayerFillRefusal::all_locked) {
        services_.show_status(WindowTexts::tr("Layer pixels are locked."));
        return;
    }
    if (plan.refusal == LayerFillRefusal::all_hidden) {
        services_.show_status(WindowTexts::tr("The layer is hidden. Show it to edit it."));
        return;
    }
    if (plan.refusal == LayerFillRefusal::no_pixel_layer) {
        services_.show_status(
            WindowTexts::tr("Text and Smart Object pixels cannot be filled. Rasterize the layer first."));
        return;
    }
    ProcessingScope processing(canvas);
    EditOptions options = command_edit_options(*canvas);
    // Replaces the primary colour that command_edit_options has just set, since the caller may
    // pass a different one.
    options.color = fill_color_with_opacity(color, canvas->fill_opacity());
    options.feather = fill_feather_radius(canvas->fill_softness());
    // An empty optional means the change was abandoned and a message shown; an empty rectangle
    // means it ran but touched nothing. Neither needs a repaint.
    std::optional<Rect> const changed
        = change_document_copy(services_, label, WindowTexts::tr("Not enough memory to fill the layers."),
            [&](Document& work) { return fill_layers(work, plan.targets, options); });
    if (changed && !changed->empty()) {
        canvas->document_changed(to_qrect(*changed));
    }
}

// Runs in stages: mask-like targets, then a plan for the layers, then the prediction, and last
// either the clearing of pixels, the deletion of layers or a message. Pixel jobs take precedence,
// and the deletion hook is used only when there are none.
void DocumentCommands::clear_active_layer()
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr || !services_.has_active_document()) {
        return;
    }
    finish_transform_sessions(*canvas);
    TargetEdit edit;
    // Black is what the quick mask and the smart-filter mask are filled with; a saved channel or
    // layer mask goes by the `clear` flag and ignores the colour.
    edit.color = QColor(0, 0, 0);
    edit.clear = true;
    edit.quick_mask_label = WindowTexts::tr("Clear Quick Mask");
    edit.smart_filter_label = WindowTexts::tr("Clear Smart Filter mask");
    edit.smart_filter_done = WindowTexts::tr("Cleared Smart Filter mask");
    edit.channel_label = WindowTexts::tr("Clear channel");
    edit.mask_label = WindowTexts::tr("Clear layer mask");
    edit.channel_done = WindowTexts::tr("Cleared channel");
    edit.mask_done = WindowTexts::tr("Cleared layer mask");
    edit.memory_text = WindowTexts::tr("Not enough memory to clear the mask.");
    if (edit_mask_like_target(services_, *canvas, edit)) {
        return;
    }
    std::vector<std::uint64_t> const ids = services_.selected_or_active_layer_ids();
    if (ids.empty()) {
        return;
    }
    // Declared before the dialog and its guard. Locals are destroyed in reverse order, so the
    // dialog is closed first and the processing operation ends last.
    ProcessingScope processing(canvas);
    EditOptions const options = command_edit_options(*canvas);
    // Read once, before any events run, so that the plan and the message at the end go by the same
    // answer.
    bool const typing = text_editor_open(*canvas);
    LayerClearPlan plan = plan_layer_clear(services_.document(), ids, options, typing);
    if (plan.all_locked) {
        services_.show_status(WindowTexts::tr("Layer pixels are locked."));
        return;
    }
    std::unique_ptr<QProgressDialog> progress;
    // Below the threshold `progress` stays null, and the guard that closes it has nothing to do.
    if (plan.affected_pixels >= clear_progress_dialog_pixels) {
        // A range from 0 to 0 makes Qt show a busy indicator instead of a percentage.
        progress = std::make_unique<QProgressDialog>(
            WindowTexts::tr("Clearing..."), QString(), 0, 0, services_.dialog_parent());
        progress->setObjectName(QStringLiteral("clearProgressDialog"));
        progress->setWindowTitle(WindowTexts::tr("Clearing"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        // There is no button to cancel with, and with closing and resetting by itself turned off
        // the dialog stays up until CloseProgress closes it.
        progress->setCancelButton(nullptr);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        remember_dialog_position(*progress);
        progress->show();
        progress->raise();
        progress->activateWindow();
        // Lets the dialog paint before the work blocks the event loop. User input is held back, so
        // no click or key can start another command between the plan and its use.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Closes the dialog on every way out from here, early returns and exceptions included. It
    // refers to `progress` and does not own it, so it must be declared after it.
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

    predict_layer_clear(services_.document(), plan, options);
    if (!plan.jobs.empty()) {
        // The whole plan is applied inside one change, so all that apply_layer_clear does falls
        // under a single Clear step.
        std::optional<Rect> const changed = change_document_copy(services_, WindowTexts::tr("Clear"),
            WindowTexts::tr("Not enough memory to clear the layers."),
            [&](Document& work) { return apply_layer_clear(work, plan, options); });
        if (!changed) {
            return;
        }
        // With layers removed as well, the panel has to follow, and the canvas is told of a change
        // without a rectangle, not just of the cleared area.
        if (!plan.removals.empty()) {
            services_.refresh_layer_list();
            services_.refresh_layer_controls();
            canvas->document_changed();
        } else if (!changed->empty()) {
            canvas->document_changed(to_qrect(*changed));
        }
        return;
    }
    if (!plan.removals.empty()) {
        // With no pixels to clear, the deletion is left to the window's own command, and
        // change_document_copy is not involved.
        hooks_.delete_layers(plan.removals);
        services_.show_status(plan.removals.size() == 1
                ? WindowTexts::tr("Deleted layer")
                : WindowTexts::tr("Deleted %1 layers").arg(plan.removals.size()));
    } else if (plan.special_ids.empty()) {
        services_.show_status(WindowTexts::tr("Nothing to clear"));
    } else if (!typing) {
        // Reached when only special layers were found. While the text editor is open no message is
        // shown.
        services_.show_status(WindowTexts::tr(
            "Text and smart object layers can't be cleared. Deselect first, then Delete removes the layer."));
    }
}

// Works on the active layer alone, even when several are selected. The guards run in a fixed order
// and the first that fails gives the message, so a locked and hidden layer is reported as locked.
void DocumentCommands::stroke_selection()
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr || !services_.has_active_document() || !services_.document().active_layer_id()) {
        return;
    }
    QRegion const region = canvas->selected_document_region();
    if (region.isEmpty()) {
        services_.show_status(WindowTexts::tr("Make a selection before stroking"));
        return;
    }
    std::uint64_t const active = *services_.document().active_layer_id();
    // Points into the current document, which change_document_copy replaces, so it must not be
    // used after that call. The lambda gets the id instead and can find the layer in the copy.
    Layer const* layer = find_layer_in_tree(services_.document().layers(), active);
    if (layer == nullptr || layer->kind() != LayerKind::pixel) {
        services_.show_status(WindowTexts::tr("Select an editable pixel layer first"));
        return;
    }
    if (layer_is_text(*layer) || layer_is_smart_object(*layer)) {
        services_.show_status(WindowTexts::tr("Rasterize Text and Smart Object layers before editing their pixels"));
        return;
    }
    if (layer_id_locks_image_pixels(active)) {
        services_.show_status(WindowTexts::tr("Layer pixels are locked."));
        return;
    }
    if (layer_id_hidden(services_.document(), active)) {
        services_.show_status(WindowTexts::tr("The layer is hidden. Show it to edit it."));
        return;
    }
    ProcessingScope processing(canvas);
    EditOptions const options = command_edit_options(*canvas);
    QRegion const band
        = stroke_band(region, canvas->brush_size(), services_.document().width(), services_.document().height());
    std::optional<Rect> const changed = change_document_copy(services_, WindowTexts::tr("Stroke selection"),
        WindowTexts::tr("Not enough memory to stroke the selection."),
        [&](Document& work) { return stroke_band_on_layer(work, active, band, options); });
    if (!changed) {
        return;
    }
    // The message goes by the band and the repaint by the changed rectangle, so a band that
    // changes no pixels is reported without a repaint.
    if (!band.isEmpty()) {
        if (!changed->empty()) {
            canvas->document_changed(to_qrect(*changed));
        }
        services_.show_status(WindowTexts::tr("Stroked selection"));
    }
}

bool DocumentCommands::ready_to_transform(QString const& refusal)
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr) {
        services_.show_status(refusal);
        return false;
    }
    // The hook is called only when an editor is open. After a commit the pending events are run,
    // so that what it queued is handled before the transform begins.
    if (text_editor_open(*canvas) && hooks_.commit_active_text_editor()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Asked again because the commit and the events may have run code that closes the canvas;
    // `canvas` must not be used past this point.
    if (services_.active_canvas() == nullptr) {
        return false;
    }
    // Without a document or an active layer this check passes, and it is left to the canvas
    // whether a transform can begin.
    if (services_.has_active_document() && services_.document().active_layer_id()
        && layer_id_locks_position(*services_.document().active_layer_id())) {
        services_.show_status(WindowTexts::tr("Layer position is locked."));
        return false;
    }
    return true;
}

void DocumentCommands::transform_active_layer_dialog()
{
    // The order matters: only a true result guarantees a canvas to call. A transform that cannot
    // begin gets the same message as a missing canvas.
    if (ready_to_transform(WindowTexts::tr("Select a pixel layer to transform"))
        && !services_.active_canvas()->begin_free_transform()) {
        services_.show_status(WindowTexts::tr("Select a pixel layer to transform"));
    }
}

void DocumentCommands::warp_transform_active_layer()
{
    if (ready_to_transform(WindowTexts::tr("Select a pixel layer to warp"))) {
        services_.active_canvas()->begin_warp_transform();
        // Comes after the call, so the bar is refreshed from the state that the warp request
        // leaves behind.
        hooks_.refresh_options_bar();
    }
}

} // namespace velmor::ui
