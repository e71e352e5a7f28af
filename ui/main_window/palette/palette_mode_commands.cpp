// Entering and leaving palette mode, snapping layers to the palette, the
// adoption of an opened indexed image's palette, and the status bar's chip
// with the timed check that the layers keep to the palette.

#include "ui/main_window/palette/palette_workbench.h"
#include "ui/main_window/window_services.h"

#include "core/model/document.h"
#include "core/palette/indexed_palette_sync.h"
#include "core/palette/palette_entries.h"
#include "core/palette/palette_layers.h"
#include "core/palette/palette_lut.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/palette/palette_convert_dialog.h"
#include "ui/main_window/palette/palette_command_support.h"
#include "ui/shell/localization/japanese_word_joins.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/main_window/palette/palette_image.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/settings/app_settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <utility>

namespace velmor::ui {

namespace {

// Layer totals from this size on get the busy dialog while they are mapped.
constexpr std::uint64_t progress_dialog_pixels = 250'000;
// Larger documents are never checked: the check runs on the GUI thread.
constexpr std::int64_t compliance_check_limit = 4'000'000;

// Lets the busy dialog repaint during a conversion on the GUI thread. User input is held back, so
// no click or key can start another command while the layers are half converted.
void pump_events_without_input()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Closes and deletes the busy dialog however the conversion ends.
struct ConvertProgressCloser {
    // Stays null for small documents, and the destructor then does nothing.
    QProgressDialog* dialog = nullptr;
    ~ConvertProgressCloser()
    {
        if (dialog != nullptr) {
            // Events are processed once more between closing and deleting, so the window can
            // disappear from the screen before the object goes.
            dialog->close();
            pump_events_without_input();
            delete dialog;
        }
    }
};

} // namespace

// Enters palette mode: checks the layers, asks for the settings, takes a snapshot, installs the
// palette record and then maps the layers to it. Every refusal comes before the snapshot. A
// document already in palette mode can be converted again, with its present palette offered as the
// current one.
void PaletteWorkbench::convert_document_to_indexed()
{
    Document* doc = document();
    if (doc == nullptr) {
        return;
    }
    if (document_contains_smart_objects(*doc)) {
        status(WindowTexts::tr("Rasterize Smart Objects before changing palette pixels"));
        // Sets the mode controls back to the document's real mode, since nothing was converted.
        // The other early returns do the same.
        refresh_palette_panel();
        return;
    }
    std::optional<Palette> current;
    if (std::vector<RgbColor> displayed = displayed_palette_colors(); !displayed.empty()) {
        current = Palette{std::move(displayed), std::nullopt, {}};
    }
    // Flattened before the dialog opens, because the dialog works from this image. It also finds
    // layers that are not 8-bit RGB while nothing has changed yet.
    std::optional<PixelBuffer> image = try_flatten_covered_rgba8(*doc);
    if (!image) {
        status(WindowTexts::tr(palette_needs_8bit_layers_message));
        refresh_palette_panel();
        return;
    }
    std::optional<PaletteConvertSettings> const settings =
        request_palette_convert_settings(&window_, *image, current);
    // The dialog ran its own event loop, so the document is fetched again and may be gone.
    doc = document();
    if (!settings || doc == nullptr) {
        refresh_palette_panel();
        return;
    }

    // Declared outside the block so that it lives to the end of the method and closes the dialog
    // on any exit, an exception included.
    ConvertProgressCloser progress;
    if (palette_pixel_count(doc->layers()) >= progress_dialog_pixels) {
        // Equal minimum and maximum make this a busy indicator without a percentage. It has no
        // cancel button because the conversion has no point at which it could stop.
        progress.dialog = new QProgressDialog(WindowTexts::tr("Converting to palette..."), QString(), 0, 0, &window_);
        progress.dialog->setObjectName(QStringLiteral("paletteConvertProgressDialog"));
        progress.dialog->setWindowTitle(WindowTexts::tr("Convert to Indexed (Palette)"));
        progress.dialog->setWindowModality(Qt::WindowModal);
        progress.dialog->setMinimumDuration(0);
        progress.dialog->setCancelButton(nullptr);
        progress.dialog->setAutoClose(false);
        progress.dialog->setAutoReset(false);
        remember_dialog_position(*progress.dialog);
        progress.dialog->show();
        progress.dialog->raise();
        progress.dialog->activateWindow();
        pump_events_without_input();
    }

    push_undo(WindowTexts::tr("Convert to Indexed (Palette)"));
    doc = document();
    PaletteEditing record;
    record.colors = settings->palette.colors;
    if (record.colors.size() > max_palette_colors) {
        record.colors.resize(max_palette_colors);
    }
    // The setting is brought into 1 to 255 before it is narrowed to 8 bits: 0 becomes 1 and 300
    // becomes 255. Narrowing first would wrap 300 to 44.
    record.alpha_threshold = static_cast<std::uint8_t>(std::clamp(settings->alpha_threshold, 1, 255));
    record.revision = next_palette_revision();
    // Another palette marks none of its entries transparent; the same one
    // (its "Current palette") keeps the entry the file marked.
    if (doc->indexed_palette() && doc->indexed_palette()->colors != record.colors) {
        doc->indexed_palette()->transparent_index = -1;
    }
    doc->palette_editing() = std::move(record);
    // The record must be in the document before this call and before the lookup is built, since
    // both are given the document and not the record.
    sync_document_indexed_palette(*doc);
    PaletteLut lut;
    build_palette_editing_lut(lut, *doc);
    // Left empty when there is no dialog, so small documents are mapped without processing events
    // between layers.
    std::function<void()> between_layers;
    if (progress.dialog != nullptr) {
        between_layers = pump_events_without_input;
    }
    map_layers_to_palette(doc->layers(), lut, settings->dither, doc->palette_editing()->alpha_threshold, between_layers);

    // The layers have just been mapped, so the state is set without waiting for the timer. The
    // check scheduled below tests it again later.
    set_compliant(true);
    if (CanvasWidget* view = canvas()) {
        view->document_changed();
    }
    window_services_.refresh_layer_list();
    refresh_palette_panel();
    window_services_.refresh_document_info();
    schedule_palette_compliance_check();
    int const count = static_cast<int>(doc->palette_editing()->colors.size());
    status(WindowTexts::tr("Converted to indexed palette editing (%n color(s))", nullptr, count));
}

// Leaves palette mode. If some layers hold colours outside the palette, the person chooses whether
// to write the snapped colours into them or to keep the stored ones; otherwise no question is
// asked. Cancelling changes nothing and adds no undo step.
void PaletteWorkbench::convert_document_to_rgb()
{
    Document* doc = document();
    if (doc == nullptr || !doc->palette_editing()) {
        refresh_palette_panel();
        return;
    }
    PaletteLut lut;
    // The lookup and the threshold are copied out here because the record they come from is
    // removed further down.
    build_palette_editing_lut(lut, *doc);
    std::uint8_t const threshold = doc->palette_editing()->alpha_threshold;
    bool keep = false;
    // With no colours in the lookup there is nothing to snap to, so the question is skipped and
    // the pixels stay as they are.
    if (!lut.colors.empty() && !layers_are_palette_clean(doc->layers(), lut)) {
        QMessageBox box(&window_);
        box.setObjectName(QStringLiteral("convertToRgbKeepLookMessageBox"));
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(WindowTexts::tr("Convert to RGB Color"));
        box.setText(
            WindowTexts::tr("Some layers contain colors outside the palette, so the canvas shows them snapped to "
                            "it (filters, adjustments, pasting, and text can cause this)."));
        box.setInformativeText(WindowTexts::tr("Keep the palettized look by making those snapped colors permanent, or "
                                               "restore the layers' original colors?"));
        QPushButton* keep_button = box.addButton(WindowTexts::tr("Keep Palettized Look"), QMessageBox::AcceptRole);
        QPushButton* restore_button
            = box.addButton(WindowTexts::tr("Restore Original Colors"), QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(keep_button);
        exec_dialog(box);
        QAbstractButton* clicked = box.clickedButton();
        doc = document();
        // Only the two named buttons go on; Cancel or any other way of closing the box counts as a
        // cancel. The document is tested again because the box ran an event loop.
        if (doc == nullptr || !doc->palette_editing() || (clicked != keep_button && clicked != restore_button)) {
            refresh_palette_panel();
            return;
        }
        keep = clicked == keep_button;
        // Only keeping the look writes pixels, so Smart Objects block that answer alone. Restoring
        // the original colours is allowed with them present.
        if (keep && document_contains_smart_objects(*doc)) {
            status(WindowTexts::tr("Rasterize Smart Objects before changing palette pixels"));
            refresh_palette_panel();
            return;
        }
    }
    push_undo(WindowTexts::tr("Convert to RGB Color"));
    doc = document();
    if (keep) {
        // Undithered, so each pixel takes its own palette colour and no error is spread to its
        // neighbours.
        map_layers_to_palette(doc->layers(), lut, PaletteDither::none, threshold);
        window_services_.refresh_layer_list();
    }
    // Must run while the palette record still exists. After the reset, displayed_palette_colors
    // falls back to the indexed palette, if there is one.
    sync_document_indexed_palette(*doc);
    doc->palette_editing().reset();
    if (CanvasWidget* view = canvas()) {
        view->document_changed();
    }
    refresh_palette_panel();
    window_services_.refresh_document_info();
    // With the record gone this only stops a check that may still be waiting.
    schedule_palette_compliance_check();
    status(keep ? WindowTexts::tr("Converted to RGB color; the palettized look was kept")
                : WindowTexts::tr("Converted to RGB color; pixels are unchanged"));
}

// Writes the palette's colours into the layers for good, either into the active layer or into all
// of them. It stays in palette mode and changes no entry.
void PaletteWorkbench::snap_layers_to_palette(bool active_layer_only)
{
    Document* doc = document();
    CanvasWidget* view = canvas();
    if (doc == nullptr || view == nullptr || !doc->palette_editing()) {
        return;
    }
    PaletteSnapContext const* context = view->palette_snap_context();
    if (context == nullptr || context->lut == nullptr) {
        return;
    }
    Layer const* active = doc->active_layer_id() ? doc->find_layer(*doc->active_layer_id()) : nullptr;
    // For a single layer only its own tree is searched, so a Smart Object elsewhere in the
    // document does not block the command. No active layer is not a refusal.
    bool const refused = active_layer_only ? active != nullptr && layer_tree_contains_smart_object(*active)
                                           : document_contains_smart_objects(*doc);
    if (refused) {
        status(WindowTexts::tr("Rasterize Smart Objects before changing palette pixels"));
        return;
    }
    // The lookup belongs to the canvas and stays valid: the snapshot copies
    // the document, not the palette record's revision.
    PaletteLut const lut = *context->lut;
    push_undo(active_layer_only ? WindowTexts::tr("Snap layer to palette") : WindowTexts::tr("Snap image to palette"));
    doc = document();
    std::uint8_t const threshold = doc->palette_editing()->alpha_threshold;
    // The layer is looked up again in the document as it is after the snapshot; the `active`
    // pointer from before is not used for writing.
    if (active_layer_only) {
        Layer* layer = doc->active_layer_id() ? doc->find_layer(*doc->active_layer_id()) : nullptr;
        // Groups and adjustment layers are left out of the single-layer snap, as is a layer with
        // no width or with fewer than three channels.
        if (layer != nullptr && layer->kind() != LayerKind::group && layer->kind() != LayerKind::adjustment) {
            // Size and format are read through a const reference, so the writable accessor is
            // reached only for a layer that will really be changed.
            PixelBuffer const& pixels = std::as_const(*layer).pixels();
            if (pixels.width() >= 1 && pixels.format().channels >= 3) {
                apply_palette_to_pixels(layer->pixels(), lut, PaletteDither::none, threshold);
            }
        }
    } else {
        map_layers_to_palette(doc->layers(), lut, PaletteDither::none, threshold);
    }
    view->document_changed();
    window_services_.refresh_layer_list();
    refresh_palette_panel();
    schedule_palette_compliance_check();
    status(active_layer_only ? WindowTexts::tr("Layer snapped to the palette")
                             : WindowTexts::tr("Image snapped to the palette"));
}

// Offers palette mode for a document that has an indexed palette but is not yet in the mode. The
// stored choice can answer for the person: "never" returns, "always" skips the question, and
// anything else, including no stored value, asks. Adoption copies the palette without taking an
// undo snapshot or mapping the layers.
void PaletteWorkbench::maybe_offer_indexed_palette_adoption()
{
    Document* doc = document();
    if (doc == nullptr || doc->palette_editing() || !doc->indexed_palette() || doc->indexed_palette()->colors.empty()) {
        return;
    }
    QString const key = QStringLiteral("imports/adoptIndexedPalette");
    QString const choice = app_settings().value(key, QStringLiteral("ask")).toString();
    if (choice == QLatin1String("never")) {
        return;
    }
    if (choice != QLatin1String("always")) {
        int const count = static_cast<int>(doc->indexed_palette()->colors.size());
        QMessageBox box(&window_);
        box.setObjectName(QStringLiteral("adoptIndexedPaletteMessageBox"));
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(WindowTexts::tr("Indexed Image"));
        box.setText(WindowTexts::tr("This image uses a %n-color palette.", nullptr, count));
        box.setInformativeText(with_japanese_words_joined(
            WindowTexts::tr("Keep editing with the palette? Painting will snap to its colors; you can "
                            "switch back any time with Image > Mode > RGB Color.")));
        QPushButton* use = box.addButton(WindowTexts::tr("Use Palette"), QMessageBox::AcceptRole);
        box.addButton(WindowTexts::tr("Edit as RGB"), QMessageBox::RejectRole);
        auto* remember = new QCheckBox(WindowTexts::tr("Do this for every indexed image"), &box);
        box.setCheckBox(remember);
        exec_dialog(box);
        bool const adopt = box.clickedButton() == use;
        // The box applies to whichever answer was given: ticked with "Use Palette" it stores
        // "always", and with anything else it stores "never", after which the question no longer
        // appears.
        if (remember->isChecked()) {
            app_settings().setValue(key, adopt ? QStringLiteral("always") : QStringLiteral("never"));
        }
        doc = document();
        // The same conditions as at the top are tested again after the message box, since the
        // active document may have changed meanwhile.
        if (!adopt || doc == nullptr || doc->palette_editing() || !doc->indexed_palette()) {
            return;
        }
    }
    PaletteEditing record;
    // A copy, because the document keeps its indexed palette beside the new record.
    record.colors = doc->indexed_palette()->colors;
    if (record.colors.size() > max_palette_colors) {
        record.colors.resize(max_palette_colors);
    }
    // No settings dialog is shown on this path, so the threshold is fixed, unlike in
    // convert_document_to_indexed.
    record.alpha_threshold = 128;
    record.revision = next_palette_revision();
    doc->palette_editing() = std::move(record);
    sync_document_indexed_palette(*doc);
    // Assumed for now, as the layers have not been compared with the palette. The check scheduled
    // below corrects it if some colour lies outside.
    set_compliant(true);
    if (CanvasWidget* view = canvas()) {
        view->document_changed();
    }
    refresh_palette_panel();
    schedule_palette_compliance_check();
    status(WindowTexts::tr("Editing with the image's palette"));
}

// The chip is shown only in palette mode. Its suffix and tooltip follow the last known compliance
// state; the layers are not examined here, so the call is cheap enough for every panel refresh.
void PaletteWorkbench::refresh_palette_mode_chip()
{
    QToolButton* chip = services_.widgets ? services_.widgets().mode_chip : nullptr;
    if (chip == nullptr) {
        return;
    }
    Document const* doc = document();
    if (doc == nullptr || !doc->palette_editing()) {
        chip->hide();
        return;
    }
    int const count = static_cast<int>(doc->palette_editing()->colors.size());
    QString text = WindowTexts::tr("Palette: %n color(s)", nullptr, count);
    if (!compliant()) {
        text += WindowTexts::tr(" (off-palette)");
        chip->setToolTip(
            WindowTexts::tr("Some layers contain colors outside the palette (filters, layer styles, or text "
                            "can cause this). Use Image > Snap Image to Palette to fix them. Click to show "
                            "the Palette panel."));
    } else {
        chip->setToolTip(
            WindowTexts::tr("Painting is constrained to the document palette. Click to show the Palette panel."));
    }
    chip->setText(text);
    chip->show();
}

// Runs when the timer fires, which can be after the document was closed or left palette mode, so
// all conditions are tested again. It only reads the layers and never snaps them.
void PaletteWorkbench::run_palette_compliance_check()
{
    Document const* doc = document();
    CanvasWidget* view = canvas();
    if (doc == nullptr || view == nullptr || !doc->palette_editing()) {
        return;
    }
    // Stays true when the test cannot run, so a document over the size limit, or a canvas without
    // a lookup, is shown as keeping to the palette.
    bool clean = true;
    // The width is widened before the multiplication: 50000 by 50000 is 2.5 billion, too much for
    // a 32-bit int. A document of 2000 by 2000 is exactly at the limit and is still checked.
    if (static_cast<std::int64_t>(doc->width()) * doc->height() <= compliance_check_limit) {
        PaletteSnapContext const* context = view->palette_snap_context();
        if (context != nullptr && context->lut != nullptr) {
            clean = layers_are_palette_clean(doc->layers(), *context->lut);
        }
    }
    // The chip is rebuilt only when the answer changes. The new state is stored first because the
    // chip reads it.
    if (clean != compliant()) {
        set_compliant(clean);
        refresh_palette_mode_chip();
    }
}

} // namespace velmor::ui
