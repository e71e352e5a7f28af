// The document palette's entry edits, presets, extraction and palette files.
// Outside palette mode they edit the indexed palette an image was read with.

#include "ui/main_window/palette/palette_workbench.h"
#include "ui/main_window/window_services.h"

#include "core/model/document.h"
#include "core/palette/indexed_palette_sync.h"
#include "core/palette/palette_entries.h"
#include "core/palette/palette_remap.h"
#include "core/presets/builtin_palette_presets.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/palette/palette_image.h"
#include "ui/main_window/palette/palette_command_support.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/panels/palette/palette_panel.h"
#include "ui/shell/color/color_picker.h"
#include "ui/shell/color/color_picker_palettes.h"
#include "ui/shell/color/palette_file_prompts.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/settings/app_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace velmor::ui {

namespace {

// Shared by every document in the process, so two palette records never get the same revision by
// both counting from their own start. It begins at 1, which makes 1 the first revision handed out.
std::atomic<std::uint64_t> palette_revision_counter{1};

// The smallest of the three depths used here that can number `count` entries: 4 colours give 2
// bits, 5 give 4, 16 still give 4, and 17 or more give 8. One or two colours also give 2 bits.
std::uint16_t indexed_bits_for(std::size_t count)
{
    return count < 5 ? 2 : count < 17 ? 4 : 8;
}

// Six ASCII hexadecimal digits after trimming and one optional "#".
std::optional<RgbColor> hex_color_from_text(QString text)
{
    // Trimming comes before the "#" test, so text copied with a newline or spaces around it still
    // parses. " #1a2B3c " becomes "1a2B3c" and then the colour 26, 43, 60; the short form "#fff"
    // fails the length test below.
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('#'))) {
        text.remove(0, 1);
    }
    if (text.size() != 6) {
        return std::nullopt;
    }
    // Each character is tested against the ASCII ranges here because the QColor string constructor
    // reports a bad string only through an invalid colour, which the conversion to RgbColor would
    // turn into a plain black.
    for (QChar const c : text) {
        bool const hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex) {
            return std::nullopt;
        }
    }
    return palette_rgb_of(QColor(QLatin1Char('#') + text));
}

// Returns the entry marked transparent in the indexed palette, or -1 for none. The mark is kept
// only there, never in the palette mode record, so commands that rebuild the colour list read it
// here and pass it on.
std::int32_t marked_transparent_index(Document const* doc)
{
    return doc != nullptr && doc->indexed_palette() ? doc->indexed_palette()->transparent_index : -1;
}

} // namespace

// The window is the QObject parent and so deletes the workbench. The window and its services are
// held by reference and must outlive it, while the hooks are moved in and owned.
PaletteWorkbench::PaletteWorkbench(QWidget& window, WindowServices& services, PaletteWindowServices hooks)
    : QObject(&window)
    , window_(window)
    , window_services_(services)
    , services_(std::move(hooks))
{
    // A single-shot timer that is started again counts from zero, so a burst of edits leads to one
    // check 400 ms after the last of them instead of one check per edit.
    compliance_timer_ = new QTimer(this);
    compliance_timer_->setObjectName(QStringLiteral("paletteComplianceTimer"));
    compliance_timer_->setSingleShot(true);
    compliance_timer_->setInterval(400);
    connect(compliance_timer_, &QTimer::timeout, this, [this] { run_palette_compliance_check(); });
}

// Thread-safe through the atomic add, which returns the value before the increment. Code that
// changes the palette record's colours or replaces the record takes a fresh number here, so a
// changed palette can be told from the earlier one.
std::uint64_t PaletteWorkbench::next_palette_revision()
{
    return palette_revision_counter.fetch_add(1);
}

// Null when no document is open. The commands fetch the pointer again after a modal dialog or an
// undo snapshot instead of holding on to the earlier one.
Document* PaletteWorkbench::document() const
{
    return window_services_.has_active_document() ? &window_services_.document() : nullptr;
}

CanvasWidget* PaletteWorkbench::canvas() const
{
    return window_services_.has_active_document() ? window_services_.active_canvas() : nullptr;
}

void PaletteWorkbench::status(QString const& text) const
{
    window_services_.show_status(text);
}

void PaletteWorkbench::push_undo(QString const& label) const
{
    window_services_.push_undo_snapshot(label);
}


// The palette mode record wins over the indexed palette when a document has both. The result is a
// copy, so changing it changes no document; an empty list means no document or no palette.
std::vector<RgbColor> PaletteWorkbench::displayed_palette_colors() const
{
    Document const* doc = document();
    if (doc == nullptr) {
        return {};
    }
    if (doc->palette_editing()) {
        return doc->palette_editing()->colors;
    }
    if (doc->indexed_palette()) {
        return doc->indexed_palette()->colors;
    }
    return {};
}

// The sign is tested before the cast to an unsigned type. With no document or no palette the list
// is empty and every index is refused, so callers need no separate test for a missing palette.
bool PaletteWorkbench::valid_index(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < displayed_palette_colors().size();
}

void PaletteWorkbench::set_document_palette(
    std::vector<RgbColor> colors, QString const& undo_label, QString const& status_text)
{
    // A new palette as a whole: no entry of it was marked transparent.
    replace_document_palette(std::move(colors), -1, undo_label, status_text);
}

// The common path for whole-list changes: adding, removing, extracting, loading and presets all
// end here. It takes one undo snapshot, then writes either the palette mode record or the indexed
// palette. An empty list is ignored before the snapshot, so a refused call leaves no undo step.
// Pixels are not remapped here.
void PaletteWorkbench::replace_document_palette(std::vector<RgbColor> colors, std::int32_t transparent_index,
    QString const& undo_label, QString const& status_text)
{
    Document* doc = document();
    if (doc == nullptr || colors.empty()) {
        return;
    }
    // A list that is too long loses its tail, and this must come before the index test below,
    // which compares against the final size.
    if (colors.size() > max_palette_colors) {
        colors.resize(max_palette_colors);
    }
    // The mark must name an existing entry: with 4 colours, index 3 stays and index 4 becomes -1.
    if (transparent_index >= std::int32_t(colors.size())) {
        transparent_index = -1;
    }
    // The snapshot has to hold the old palette, so it is taken before the first write and after
    // the last reason to refuse. The document is then fetched again for the writes.
    push_undo(undo_label);
    doc = document();
    if (doc->palette_editing()) {
        doc->palette_editing()->colors = std::move(colors);
        doc->palette_editing()->revision = next_palette_revision();
        // In palette mode the indexed palette is optional. Its transparent mark is set before the
        // sync, so the sync already works with the new index.
        if (doc->indexed_palette()) {
            doc->indexed_palette()->transparent_index = transparent_index;
        }
        sync_document_indexed_palette(*doc);
        if (CanvasWidget* view = canvas()) {
            view->document_changed();
        }
        schedule_palette_compliance_check();
    } else {
        // The bit depth is worked out before the vector is moved from. In the braces below,
        // `colors` has already given up its contents.
        std::uint16_t const bits = indexed_bits_for(colors.size());
        // Outside palette mode the indexed palette is replaced as a whole, or created if the
        // document had none, so entry alphas of the former palette are not carried over.
        doc->indexed_palette() = IndexedPalette{std::move(colors), bits, transparent_index};
    }
    refresh_palette_panel();
    status(status_text);
}

// Called after each palette change. Outside palette mode it stops a check that is still waiting,
// so leaving the mode cancels the pending work.
void PaletteWorkbench::schedule_palette_compliance_check()
{
    Document const* doc = document();
    if (doc != nullptr && doc->palette_editing()) {
        compliance_timer_->start();
    } else {
        compliance_timer_->stop();
    }
}

// Brings the panel, the colour picker's document palette, the mode and snap controls and the
// status chip in line with the active document. Commands also call it when they refuse or are
// cancelled, because a clicked mode control may by then show a mode the document is not in.
void PaletteWorkbench::refresh_palette_panel()
{
    PaletteWindowWidgets const widgets = services_.widgets ? services_.widgets() : PaletteWindowWidgets{};
    if (widgets.panel == nullptr) {
        return;
    }
    std::vector<RgbColor> const palette = displayed_palette_colors();
    Document const* doc = document();
    // Only palette mode counts as editable here. An indexed palette that was merely read with the
    // image is still shown, but with the flag off.
    bool const editable = doc != nullptr && doc->palette_editing().has_value();
    widgets.panel->set_palette(palette, editable);

    std::vector<QColor> picker_colors;
    picker_colors.reserve(palette.size());
    for (RgbColor const color : palette) {
        picker_colors.push_back(palette_qcolor_of(color));
    }
    set_color_picker_document_palette(std::move(picker_colors), editable);

    refresh_palette_highlight();

    if (widgets.mode_rgb != nullptr && widgets.mode_indexed != nullptr) {
        // setChecked emits toggled when the state changes. The blockers keep this update, which
        // only mirrors the document, from reaching slots as if someone had chosen a mode; they end
        // with the block.
        QSignalBlocker const block_rgb(widgets.mode_rgb);
        QSignalBlocker const block_indexed(widgets.mode_indexed);
        widgets.mode_rgb->setChecked(!editable);
        widgets.mode_indexed->setChecked(editable);
    }
    if (widgets.snap_layer != nullptr && widgets.snap_image != nullptr) {
        widgets.snap_layer->setEnabled(editable);
        widgets.snap_image->setEnabled(editable);
    }
    refresh_palette_mode_chip();
}

// Gives the panel the canvas foreground in two ways: as a highlight, in palette mode only, and as
// the colour its selection follows, in either mode. Without a canvas both receive nothing.
void PaletteWorkbench::refresh_palette_highlight()
{
    PalettePanel* panel = services_.widgets ? services_.widgets().panel : nullptr;
    if (panel == nullptr) {
        return;
    }
    Document const* doc = document();
    CanvasWidget* view = canvas();
    std::optional<RgbColor> const foreground =
        view != nullptr ? std::optional<RgbColor>(palette_rgb_of(view->primary_color())) : std::nullopt;
    bool const editable = doc != nullptr && doc->palette_editing().has_value();
    panel->set_highlight_color(editable ? foreground : std::nullopt);
    // The selection of one document's palette means nothing in another's.
    bool const fresh = doc != shown_document_;
    // The pointer is remembered only to notice a change of document at the next call; nothing is
    // read through it.
    shown_document_ = doc;
    panel->follow_color(foreground, fresh);
}

// Works in two ways. With no `from`, both the foreground and background are handed back to be
// snapped again, as after a removal. With `from` and `to`, only a colour equal to `from` is
// replaced. Editing red to blue turns a red foreground blue and leaves a green background alone.
// It needs palette mode and must run after the palette has changed, or the snap would use the old
// entries.
void PaletteWorkbench::keep_colors_on_palette(std::optional<RgbColor> from, std::optional<RgbColor> to)
{
    CanvasWidget* view = canvas();
    Document const* doc = document();
    if (view == nullptr || doc == nullptr || !doc->palette_editing()) {
        return;
    }
    // The canvas snaps what it is given to the palette in this mode, so a
    // colour handed back again lands on its nearest entry.
    auto follow = [&](QColor const& present) -> std::optional<QColor> {
        if (!from) {
            return present;
        }
        if (palette_rgb_of(present) == *from && to) {
            return palette_qcolor_of(*to);
        }
        return std::nullopt;
    };
    if (std::optional<QColor> const background = follow(view->secondary_color()); background && services_.set_background) {
        services_.set_background(*background);
    }
    if (std::optional<QColor> const foreground = follow(view->primary_color()); foreground && services_.set_foreground) {
        services_.set_foreground(*foreground);
    }
}

// Asks for the new colour in a modal dialog and leaves the change itself to
// apply_palette_entry_color. The dialog lives on the stack and owns its child widgets, so nothing
// needs deleting on the early returns.
void PaletteWorkbench::edit_palette_entry(int index)
{
    if (document() == nullptr || !valid_index(index)) {
        return;
    }
    RgbColor const present = displayed_palette_colors()[static_cast<std::size_t>(index)];
    QDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("paletteEntryDialog"));
    dialog.setWindowTitle(WindowTexts::tr("Edit Palette Color"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* picker = new VelmorColorPicker(palette_qcolor_of(present), &dialog);
    layout->addWidget(picker);
    auto* remap = new QCheckBox(WindowTexts::tr("Remap existing pixels"), &dialog);
    remap->setObjectName(QStringLiteral("paletteRemapCheck"));
    remap->setChecked(true);
    // Hidden outside palette mode, where the box still reads as checked. That does no harm,
    // because apply_palette_entry_color heeds the flag only in palette mode.
    remap->setVisible(document()->palette_editing().has_value());
    layout->addWidget(remap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    RgbColor const chosen = palette_rgb_of(picker->currentColor());
    // The index is tested again because the dialog ran its own event loop, and the palette may be
    // shorter than when it opened. An unchanged colour ends here without an undo step.
    if (chosen == present || !valid_index(index)) {
        return;
    }
    if (apply_palette_entry_color(index, chosen, remap->isChecked(), WindowTexts::tr("Edit palette entry"))) {
        status(WindowTexts::tr("Palette color updated"));
    }
}

// Changes one entry and, if asked, the pixels that have its colour. False means only that Smart
// Objects blocked the remap, with the reason already in the status bar. An invalid index or an
// equal colour returns true without a snapshot, so callers must not read true as proof of a
// change.
bool PaletteWorkbench::apply_palette_entry_color(int index, RgbColor color, bool remap, QString const& undo_label)
{
    Document* doc = document();
    if (doc == nullptr || !valid_index(index)) {
        return true;
    }
    auto const at = static_cast<std::size_t>(index);
    // The old colour is copied before it is overwritten, since both the pixel remap and the
    // foreground and background update below search for it.
    RgbColor const present = displayed_palette_colors()[at];
    if (present == color) {
        return true;
    }
    bool const palette_mode = doc->palette_editing().has_value();
    // Tested before the snapshot and the write, so a refusal leaves the document and its undo
    // history as they were. Without a remap no pixels change, and Smart Objects are no obstacle.
    if (remap && palette_mode && document_contains_smart_objects(*doc)) {
        status(WindowTexts::tr("Rasterize Smart Objects before changing palette pixels"));
        return false;
    }
    push_undo(undo_label);
    doc = document();
    if (palette_mode) {
        doc->palette_editing()->colors[at] = color;
        doc->palette_editing()->revision = next_palette_revision();
        sync_document_indexed_palette(*doc);
        if (remap) {
            // Pixels are found by their exact colour, not by an entry number, so pixels that
            // merely lie near the old colour keep their value.
            remap_document_exact_color(*doc, present, color);
        }
        if (CanvasWidget* view = canvas()) {
            view->document_changed();
        }
        window_services_.refresh_layer_list();
        // A foreground or background of the entry's colour stays on the entry.
        keep_colors_on_palette(present, color);
    } else if (doc->indexed_palette() && at < doc->indexed_palette()->colors.size()) {
        // Without palette mode only the stored indexed palette changes; the layers' pixels are
        // left alone even when `remap` is set.
        doc->indexed_palette()->colors[at] = color;
    }
    refresh_palette_panel();
    schedule_palette_compliance_check();
    return true;
}

// Exchanges two entries without touching pixels, since the set of colours stays the same. Equal or
// out-of-range indexes return before the snapshot.
void PaletteWorkbench::swap_palette_entries(int first, int second)
{
    Document* doc = document();
    if (doc == nullptr || first == second) {
        return;
    }
    // Picks the list the panel shows, in the same order as displayed_palette_colors, but as a
    // pointer that can be written through. It is called again after the snapshot, so the write
    // goes to the list of the document as it is then.
    auto target_of = [](Document& d) -> std::vector<RgbColor>* {
        if (d.palette_editing()) {
            return &d.palette_editing()->colors;
        }
        return d.indexed_palette() ? &d.indexed_palette()->colors : nullptr;
    };
    std::vector<RgbColor> const* target = target_of(*doc);
    auto inside = [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < target->size(); };
    if (target == nullptr || !inside(first) || !inside(second)) {
        return;
    }
    push_undo(WindowTexts::tr("Swap palette colors"));
    doc = document();
    std::vector<RgbColor>& colors = *target_of(*doc);
    std::swap(colors[static_cast<std::size_t>(first)], colors[static_cast<std::size_t>(second)]);
    // The transparent mark and each entry's alpha go with their entries.
    if (std::optional<IndexedPalette>& indexed = doc->indexed_palette()) {
        // With entries 2 and 5 swapped, a mark on 2 moves to 5 and a mark on 5 moves to 2. The
        // else matters: two separate tests would move the mark there and straight back.
        if (indexed->transparent_index == first) {
            indexed->transparent_index = second;
        } else if (indexed->transparent_index == second) {
            indexed->transparent_index = first;
        }
        // Works on a copy of the alphas, which is stored only if it reaches the larger index; a
        // shorter list is left as it is and no swap goes out of bounds.
        std::vector<std::uint8_t> alphas = palette_entry_alphas(*indexed);
        if (std::size_t(std::max(first, second)) < alphas.size()) {
            std::swap(alphas[std::size_t(first)], alphas[std::size_t(second)]);
            indexed->alphas = std::move(alphas);
            if (doc->palette_editing()) {
                // Its copy of the colours follows, so the sync below finds
                // each alpha beside its colour.
                std::swap(indexed->colors[std::size_t(first)], indexed->colors[std::size_t(second)]);
            }
        }
    }
    if (doc->palette_editing()) {
        // Only the palette mode record has a revision. It gets a new one although the colours are
        // the same, because their order has changed.
        doc->palette_editing()->revision = next_palette_revision();
        sync_document_indexed_palette(*doc);
    }
    refresh_palette_panel();
    status(WindowTexts::tr("Swapped palette indexes %1 and %2").arg(first).arg(second));
}

// QColor::name gives "#rrggbb", a form the paste command below accepts, so a colour can be copied
// from one entry and pasted onto another.
void PaletteWorkbench::copy_selected_palette_color()
{
    PalettePanel* panel = services_.widgets ? services_.widgets().panel : nullptr;
    if (panel == nullptr) {
        return;
    }
    if (std::optional<RgbColor> const color = panel->selected_color()) {
        QString const name = palette_qcolor_of(*color).name();
        QApplication::clipboard()->setText(name);
        status(WindowTexts::tr("Copied palette color %1").arg(name));
    }
}

void PaletteWorkbench::copy_palette_entry(int index)
{
    if (!valid_index(index)) {
        return;
    }
    QString const name = palette_qcolor_of(displayed_palette_colors()[static_cast<std::size_t>(index)]).name();
    QApplication::clipboard()->setText(name);
    status(WindowTexts::tr("Copied palette color %1").arg(name));
}

// Overwrites the selected entry; it never adds one. The clipboard is parsed before anything is
// changed, so unsuitable text costs only a status message. Pixels are always remapped in palette
// mode.
void PaletteWorkbench::paste_clipboard_color_to_palette()
{
    PalettePanel* panel = services_.widgets ? services_.widgets().panel : nullptr;
    if (panel == nullptr || panel->selected_index() < 0) {
        return;
    }
    int const index = panel->selected_index();
    std::optional<RgbColor> const color = hex_color_from_text(QApplication::clipboard()->text());
    if (!color) {
        status(WindowTexts::tr("The clipboard does not contain a color (expected #RRGGBB)"));
        return;
    }
    // A refusal keeps its own message rather than a report of success.
    if (!apply_palette_entry_color(index, *color, true, WindowTexts::tr("Paste palette color"))) {
        return;
    }
    status(WindowTexts::tr("Pasted %1 into palette index %2").arg(palette_qcolor_of(*color).name()).arg(index));
}

// Appends the foreground to the displayed palette. With no palette yet the list starts empty, and
// outside palette mode this creates an indexed palette with a single entry.
void PaletteWorkbench::add_palette_entry_from_foreground()
{
    CanvasWidget* view = canvas();
    if (document() == nullptr || view == nullptr) {
        return;
    }
    std::vector<RgbColor> colors = displayed_palette_colors();
    // In palette mode the canvas holds the foreground snapped to the
    // palette; the colour to add is the one the person chose.
    bool const palette_mode = document()->palette_editing().has_value();
    RgbColor const foreground =
        palette_rgb_of(palette_mode ? view->requested_primary_color() : view->primary_color());
    // A duplicate is refused before the size test, so a full palette that already holds the colour
    // reports that instead of being full. With a palette of black and white and red requested, the
    // canvas would offer one of those two, and this test would refuse it.
    if (std::find(colors.begin(), colors.end(), foreground) != colors.end()) {
        status(WindowTexts::tr("The foreground color is already in the palette"));
        return;
    }
    if (colors.size() >= max_palette_colors) {
        status(WindowTexts::tr("The palette is full (256 colors)"));
        return;
    }
    colors.push_back(foreground);
    // An entry added at the end shifts no other, so the transparent index can be passed on
    // unchanged.
    replace_document_palette(std::move(colors), marked_transparent_index(document()),
        WindowTexts::tr("Add palette color"), WindowTexts::tr("Added the foreground color to the palette"));
    // Must follow the palette change: handed over earlier, the colour would be snapped to the old
    // entries, as the new one was not yet among them.
    if (palette_mode && services_.set_foreground) {
        services_.set_foreground(palette_qcolor_of(foreground));
    }
}

// Drops one entry and closes the gap. The last colour is refused with a message here, since
// replace_document_palette would ignore an empty list silently.
void PaletteWorkbench::remove_palette_entry(int index)
{
    if (document() == nullptr || !valid_index(index)) {
        return;
    }
    std::vector<RgbColor> colors = displayed_palette_colors();
    if (colors.size() == 1) {
        status(WindowTexts::tr("A palette needs at least one color"));
        return;
    }
    colors.erase(colors.begin() + index);
    // Later entries move down one place, and the transparent mark with them.
    std::int32_t transparent = marked_transparent_index(document());
    // With entry 5 marked, removing 2 moves the mark to 4, removing 5 clears it and removing 7
    // leaves it. No mark (-1) stays -1, as it is below any valid index.
    transparent = transparent == index ? -1 : transparent > index ? transparent - 1 : transparent;
    replace_document_palette(std::move(colors), transparent, WindowTexts::tr("Remove palette color"),
        WindowTexts::tr("Removed the palette color"));
    // A foreground or background of the removed colour takes the nearest
    // colour that is left.
    keep_colors_on_palette(std::nullopt, std::nullopt);
}

// Takes the palette from the distinct colours of the visible image, in key order. Each outcome
// that cannot give a palette has its own message and ends before the document changes: layers that
// cannot be flattened, no covered pixels, and too many colours.
void PaletteWorkbench::extract_palette_from_image()
{
    Document const* doc = document();
    if (doc == nullptr) {
        return;
    }
    // Only covered pixels count: the flatten is black where nothing draws,
    // which is no colour of the image.
    std::optional<std::vector<RgbColor>> const found = distinct_covered_colors(*doc, max_palette_colors + 1);
    if (!found) {
        status(WindowTexts::tr(palette_needs_8bit_layers_message));
        return;
    }
    std::vector<RgbColor> const& colors = *found;
    if (colors.empty()) {
        status(WindowTexts::tr("The image has no visible pixels to take colors from."));
        return;
    }
    if (colors.size() > max_palette_colors) {
        status(WindowTexts::tr(
            "The image has more than 256 colors. Use Image > Mode > Indexed (Palette) to optimize it down."));
        return;
    }
    int const count = static_cast<int>(colors.size());
    set_document_palette(colors, WindowTexts::tr("Extract palette"),
        WindowTexts::tr("Extracted %n color(s) from the image", nullptr, count));
}

// No result from the prompt means nothing is loaded, and the document keeps its palette. A loaded
// list goes through set_document_palette, which cuts it to the permitted size and clears the
// transparent mark.
void PaletteWorkbench::load_palette_from_file()
{
    if (std::optional<LoadedPaletteFile> const file = prompt_load_palette_file(&window_)) {
        set_document_palette(
            file->colors, WindowTexts::tr("Load palette"), WindowTexts::tr("Loaded palette %1").arg(file->file_name));
    }
}

// Saves the palette on display, so it works in and out of palette mode. An empty palette returns
// before any prompt appears.
void PaletteWorkbench::save_palette_to_file()
{
    std::vector<RgbColor> const palette = displayed_palette_colors();
    if (palette.empty()) {
        return;
    }
    if (std::optional<QString> const name = prompt_save_palette_file(&window_, palette)) {
        status(WindowTexts::tr("Saved palette %1").arg(*name));
    }
}

// The choice is written to the settings only after the document and the preset have been found, so
// an unknown id is never remembered.
void PaletteWorkbench::set_builtin_palette(QString const& preset_id)
{
    if (document() == nullptr) {
        return;
    }
    // Kept in a named variable because the string_view made from it only points into its bytes and
    // would dangle if it referred to a temporary.
    QByteArray const id = preset_id.toUtf8();
    BuiltinPalettePreset const* preset = find_builtin_palette_preset(std::string_view(id.constData(), id.size()));
    if (preset == nullptr) {
        return;
    }
    app_settings().setValue(QStringLiteral("palettes/lastPaletteChoice"), preset_id);
    std::span<RgbColor const> const colors = preset->color_span();
    set_document_palette(std::vector<RgbColor>(colors.begin(), colors.end()), WindowTexts::tr("Set palette"),
        WindowTexts::tr("Palette set to %1").arg(QString::fromUtf8(preset->name)));
}

// Makes an entry the foreground colour without changing the palette or adding an undo step. It
// needs a canvas as well as a valid index.
void PaletteWorkbench::foreground_from_palette_entry(int index)
{
    if (canvas() == nullptr || !valid_index(index)) {
        return;
    }
    QColor const color = palette_qcolor_of(displayed_palette_colors()[static_cast<std::size_t>(index)]);
    if (services_.set_foreground) {
        services_.set_foreground(color);
    }
    refresh_palette_panel();
    status(WindowTexts::tr("Foreground: palette index %1 (%2)").arg(index).arg(color.name()));
}

// The order of the test matters: apply_palette_entry_color returns true for an invalid index, so
// the index is checked first to keep a stale one from being reported as set.
void PaletteWorkbench::edit_entry_from_color_picker(int index, QColor const& color)
{
    if (!valid_index(index)
        || !apply_palette_entry_color(index, palette_rgb_of(color), true, WindowTexts::tr("Edit palette entry"))) {
        return;
    }
    status(WindowTexts::tr("Palette index %1 set to %2").arg(index).arg(color.name()));
}

} // namespace velmor::ui
