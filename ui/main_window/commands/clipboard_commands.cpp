// Edit > Cut, Copy, Copy Merged and Paste of the main window, and the tie
// between its own clipboard and the system's.
#include "ui/main_window/commands/document_commands.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/clipboard_copy.h"
#include "ui/main_window/commands/clipboard_fingerprint.h"
#include "ui/main_window/commands/clipboard_paste.h"
#include "ui/main_window/commands/clipboard_pixels.h"
#include "ui/main_window/commands/command_edit_options.h"
#include "ui/main_window/commands/cut_layers.h"
#include "ui/main_window/commands/document_change.h"
#include "ui/main_window/window_services.h"
#include "ui/panels/palette/palette_panel.h"
#include "ui/shell/color/color_dialogs.h"
#include "ui/shell/color/color_picker.h"
#include "ui/shell/localization/window_texts.h"

#include "formats/bridge/image_bridge.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

#include <new>
#include <stdexcept>

namespace velmor::ui {

namespace {

// Edit > Copy and Paste act on the Palette panel's entry while the keyboard
// focus is inside it.
bool focus_is_inside(QWidget const* container)
{
    // The container is compared as well because isAncestorOf does not count a widget as its own
    // ancestor.
    QWidget const* focus = QApplication::focusWidget();
    return container != nullptr && focus != nullptr && (focus == container || container->isAncestorOf(focus));
}

} // namespace

// Stores the fingerprint of what the clearing left behind, so that
// clear_internal_clipboard_on_external_change can tell this program's own change from another
// program's.
void DocumentCommands::clear_system_clipboard()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard_fingerprint_ = velmor::ui::clear_system_clipboard(*clipboard);
    }
}

void DocumentCommands::set_system_clipboard_image(QImage const& image)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard_fingerprint_ = velmor::ui::set_system_clipboard_image(*clipboard, image);
    }
}

// Once another program has taken the system clipboard, the internal copy is out of date. Dropping
// it makes paste_clipboard fall through to the system image, which it reaches only when the
// internal clipboard offers neither layers nor pixels.
void DocumentCommands::clear_internal_clipboard_on_external_change()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    if (clipboard_taken_by_other_program(clipboard_fingerprint_, clipboard->image(QClipboard::Clipboard))) {
        internal_clipboard_.reset();
        clipboard_fingerprint_.reset();
    }
}

// A Copy followed by a clear of the same layers. The plan is made first, so that locked, text and
// smart object layers are refused before anything is copied.
void DocumentCommands::cut_selection()
{
    if (VelmorColorPicker* picker = color_picker_ancestor_of(QApplication::focusWidget())) {
        // The picker reports through this flag whether the colour was really cut; if not, the
        // message speaks of a copy.
        bool cut = false;
        QColor const color = picker->cut_color_to_clipboard(cut);
        services_.show_status(cut ? WindowTexts::tr("Cut custom color %1").arg(color.name())
                                     : WindowTexts::tr("Copied color %1").arg(color.name()));
        return;
    }
    if (!services_.has_active_document()) {
        return;
    }
    std::vector<std::uint64_t> const ids = services_.selected_or_active_layer_ids();
    if (ids.empty()) {
        services_.show_status(WindowTexts::tr("Select a layer to cut"));
        return;
    }
    CutPlan const plan = plan_cut(services_.document(), ids);
    if (plan.candidates.empty()) {
        // Locked layers leave both clipboards as they were. Hidden or otherwise uneditable ones
        // empty both, so a Paste that follows does not bring back something older.
        if (plan.any_named_locked) {
            services_.show_status(WindowTexts::tr("Layer pixels are locked."));
            return;
        }
        internal_clipboard_.reset();
        clear_system_clipboard();
        services_.show_status(WindowTexts::tr("Selected layers are hidden or not editable; nothing cut"));
        return;
    }
    if (plan.has_text_or_smart) {
        services_.show_status(WindowTexts::tr("Rasterize Text and Smart Object layers before editing their pixels"));
        return;
    }
    // Only pixels this very Copy put on the clipboard may be cleared: an older
    // copy, a layer copy or a refusal leaves the layers alone.
    if (!copy_selection_made_pixel_copy()) {
        return;
    }
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr) {
        return;
    }
    // Read after the copy, which has finished any open warp or free transform on the canvas.
    EditOptions const options = command_edit_options(*canvas);
    // Without a result the command ends here, but the pixels copied above stay on the clipboard,
    // so what remains is a plain Copy.
    std::optional<Rect> const changed = change_document_copy(services_, WindowTexts::tr("Cut"),
        WindowTexts::tr("Not enough memory to cut the selection."),
        [&](Document& work) { return clear_cut_layers(work, plan.candidates, options); });
    if (!changed) {
        return;
    }
    // An empty rectangle means no pixels changed, so the canvas is not told; the layer list and
    // the message follow all the same.
    if (!changed->empty()) {
        canvas->document_changed(to_qrect(*changed));
    }
    services_.refresh_layer_list();
    services_.refresh_layer_controls();
    services_.show_status(WindowTexts::tr("Cut %1 layer(s)").arg(plan.candidates.size()));
}

void DocumentCommands::copy_selection()
{
    copy_selection_made_pixel_copy();
}

// Does the work of both Copy and Cut. It returns true only at the very end, after new pixels have
// gone to both clipboards; a colour, a palette entry, a layer copy and every refusal return false,
// and cut_selection then clears nothing.
bool DocumentCommands::copy_selection_made_pixel_copy()
{
    // The picker and the palette come before the document check, so copying a colour works with no
    // document open.
    if (VelmorColorPicker* picker = color_picker_ancestor_of(QApplication::focusWidget())) {
        QColor const color = picker->copy_color_to_clipboard();
        services_.show_status(WindowTexts::tr("Copied color %1").arg(color.name()));
        return false;
    }
    if (focus_is_inside(hooks_.palette_panel())) {
        hooks_.copy_selected_palette_color();
        return false;
    }
    if (!services_.has_active_document()) {
        return false;
    }
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas != nullptr) {
        // A warp left open would go on over pixels the command has changed.
        canvas->finish_warp_transform();
        canvas->finish_free_transform();
    }
    std::vector<std::uint64_t> const ids = services_.selected_or_active_layer_ids();
    CommandSelection const selection = canvas != nullptr ? command_selection_of(*canvas) : CommandSelection{};
    CopyResult copy;
    QImage image;
    // Both large allocations, the record and the system image, are made before either clipboard is
    // touched. Running out of memory therefore leaves the previous contents in place.
    try {
        copy = copy_document_content(services_.document(), ids, selection);
        if (copy.outcome == CopyOutcome::pixel_copy) {
            image = clipboard_image_of(copy.record.pixels);
        }
    } catch (std::bad_alloc const&) {
        services_.show_status(WindowTexts::tr("Not enough memory to copy the selection."));
        return false;
    }
    switch (copy.outcome) {
    case CopyOutcome::no_layer:
        services_.show_status(WindowTexts::tr("Select a layer to copy"));
        return false;
    case CopyOutcome::layer_copy:
        // Whole layers are kept only in the internal clipboard. The system one is emptied so that
        // it does not go on offering an older image.
        internal_clipboard_ = std::move(copy.record);
        clear_system_clipboard();
        hooks_.update_history(WindowTexts::tr("Copy"));
        services_.show_status(WindowTexts::tr("Copied %1 layer(s)").arg(copy.layer_count));
        return false;
    case CopyOutcome::nothing_editable:
        internal_clipboard_.reset();
        clear_system_clipboard();
        services_.show_status(WindowTexts::tr("Selected layers are hidden or not editable; nothing copied"));
        return false;
    case CopyOutcome::nothing_to_copy:
        internal_clipboard_.reset();
        clear_system_clipboard();
        services_.show_status(WindowTexts::tr("Nothing to copy"));
        return false;
    case CopyOutcome::pixel_copy:
        break;
    }
    // Moving the record is possible only now, because the system image was made from its pixels
    // above. The layer count and rectangle used in the message are separate fields that the move
    // does not touch.
    internal_clipboard_ = std::move(copy.record);
    set_system_clipboard_image(image);
    hooks_.update_history(WindowTexts::tr("Copy"));
    services_.show_status(WindowTexts::tr("Copied %1 layer(s), %2 x %3 px")
                              .arg(copy.layer_count)
                              .arg(copy.rect.width)
                              .arg(copy.rect.height));
    return true;
}

// Takes no layer ids, so the selected layers play no part, and it has no colour or palette branch.
void DocumentCommands::copy_merged()
{
    if (!services_.has_active_document()) {
        return;
    }
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas != nullptr) {
        canvas->finish_warp_transform();
        canvas->finish_free_transform();
    }
    CommandSelection const selection = canvas != nullptr ? command_selection_of(*canvas) : CommandSelection{};
    CopyResult copy;
    QImage image;
    try {
        copy = copy_merged_content(services_.document(), selection);
        if (copy.outcome == CopyOutcome::pixel_copy) {
            image = clipboard_image_of(copy.record.pixels);
        }
    } catch (std::exception const&) {
        // The render of a large document reports a failed band allocation as a runtime error.
        services_.show_status(WindowTexts::tr("Not enough memory to copy the merged image."));
        return;
    }
    // Unlike a plain Copy that finds nothing, this leaves both clipboards as they were.
    if (copy.outcome != CopyOutcome::pixel_copy) {
        services_.show_status(WindowTexts::tr("Nothing to copy"));
        return;
    }
    internal_clipboard_ = std::move(copy.record);
    set_system_clipboard_image(image);
    hooks_.update_history(WindowTexts::tr("Copy merged"));
    services_.show_status(WindowTexts::tr("Copied merged %1 x %2 px").arg(copy.rect.width).arg(copy.rect.height));
}

// Tries its sources in a fixed order: a colour for the focused picker, a colour for the focused
// palette, internal layers, internal pixels, and last the system image.
void DocumentCommands::paste_clipboard()
{
    if (VelmorColorPicker* picker = color_picker_ancestor_of(QApplication::focusWidget())) {
        std::optional<QColor> const color = picker->paste_color_from_clipboard();
        services_.show_status(color ? WindowTexts::tr("Pasted color %1").arg(color->name())
                                       : WindowTexts::tr("The clipboard does not contain a color"));
        return;
    }
    if (focus_is_inside(hooks_.palette_panel())) {
        hooks_.paste_clipboard_color_to_palette();
        return;
    }
    if (!services_.has_active_document()) {
        return;
    }
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas != nullptr) {
        canvas->finish_warp_transform();
        canvas->finish_free_transform();
    }
    if (internal_clipboard_ && internal_clipboard_->holds_layers()) {
        // Pasted on a copy: a clone that fails leaves no half-done paste and no undo step.
        std::optional<Document> pasted = document_with_pasted_layers(services_.document(), *internal_clipboard_);
        if (!pasted) {
            services_.show_status(WindowTexts::tr("Smart Filter cache data could not be duplicated safely"));
            return;
        }
        // The snapshot has to be taken before the assignment, while the document still holds the
        // state that Undo returns to.
        services_.push_undo_snapshot(WindowTexts::tr("Paste"));
        services_.document() = std::move(*pasted);
        services_.refresh_layer_list();
        services_.refresh_layer_controls();
        if (canvas != nullptr) {
            canvas->document_changed();
        }
        services_.show_status(WindowTexts::tr("Pasted %1 layer(s)").arg(internal_clipboard_->layers.size()));
        return;
    }
    PixelBuffer pixels;
    PointI32 origin;
    if (internal_clipboard_ && internal_clipboard_->holds_pixels()) {
        // Copied rather than moved, so the same content can be pasted again. The stored origin
        // goes with it.
        pixels = internal_clipboard_->pixels;
        origin = internal_clipboard_->origin;
    } else {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Without a clipboard object a null image is used, so that case and a clipboard without an
        // image end in the same message.
        QImage const image = clipboard != nullptr ? clipboard->image(QClipboard::Clipboard) : QImage();
        if (image.isNull()) {
            services_.show_status(WindowTexts::tr("Clipboard does not contain an image"));
            return;
        }
        try {
            pixels = pixels_from_image_rgba(image);
        } catch (std::bad_alloc const&) {
            services_.show_status(WindowTexts::tr("Not enough memory to paste the image."));
            return;
        }
        // An image from the system clipboard carries no position in this document, so it is
        // centred by the two sizes.
        origin = centered_paste_origin(
            services_.document().width(), services_.document().height(), pixels.width(), pixels.height());
    }
    // Comes after the last early return, so a paste that was refused leaves no undo step.
    services_.push_undo_snapshot(WindowTexts::tr("Paste"));
    add_pasted_pixel_layer(services_.document(), std::move(pixels), origin);
    // Triggering the action switches to Move in the same way as the user's own command. Only when
    // no such action exists are the window's current tool and the canvas's tool set here, both by
    // hand so that they agree.
    if (QAction* move = hooks_.action_for_command(QStringLiteral("tools.move"))) {
        move->trigger();
    } else {
        hooks_.set_current_tool(CanvasTool::Move);
        if (canvas != nullptr) {
            canvas->set_tool(CanvasTool::Move);
        }
    }
    services_.refresh_layer_list();
    services_.refresh_layer_controls();
    if (canvas != nullptr) {
        canvas->document_changed();
    }
    services_.show_status(WindowTexts::tr("Pasted as new layer"));
}

} // namespace velmor::ui
