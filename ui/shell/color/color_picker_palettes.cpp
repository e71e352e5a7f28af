/*
 * Fills the palette combo, shows the chosen palette in the swatch grid and loads, saves or edits
 * palettes. Each real combo row carries a key as its user data, and that key, not the translated
 * text, decides what the row means. A choice runs from the combo through palette_choice_changed to
 * refresh_palette_grid, which looks up the colours for the current key. The document palette lives
 * in one static object shared by the pickers and is pushed to the live ones when published, while
 * a loaded file palette belongs to a single picker.
 */
#include "ui/shell/color/color_picker_palettes.h"

#include "core/presets/builtin_palette_presets.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/shell/color/color_mime.h"
#include "ui/shell/color/color_picker_private.h"
#include "ui/shell/color/color_picker_widgets.h"
#include "ui/shell/color/palette_file_prompts.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>

namespace velmor::ui {

namespace {

// These keys are also the values stored under last_choice_key, so a renamed key no longer matches
// earlier settings and select_initial_palette falls back to row 0.
QString const basic_key = QStringLiteral("basic");
QString const current_key = QStringLiteral("current");
QString const file_key = QStringLiteral("file");
QString const load_key = QStringLiteral("load");
QString const save_key = QStringLiteral("save");
QString const last_choice_key = QStringLiteral("palettes/lastPaletteChoice");
QString const last_file_key = QStringLiteral("palettes/lastPaletteFile");

// Shared by every picker for the life of the program.
struct DocumentPalette {
    std::vector<QColor> colors;
    bool palette_mode = false;
    // May be empty; "Current palette" is then read-only, as palette_choice_is_editable tests it.
    std::function<void(int, QColor)> editor;
};

// The static is built on first use, so a palette can be published before any picker exists and is
// found by select_initial_palette later.
DocumentPalette& document_palette()
{
    static DocumentPalette palette;
    return palette;
}

QColor opaque(RgbColor const& c)
{
    return QColor(c.r, c.g, c.b);
}

// Gives -1 when no row has the key, for instance "file" before a palette file was loaded.
int row_with_key(QComboBox const* combo, QString const& key)
{
    return combo->findData(key, Qt::UserRole, Qt::MatchExactly);
}

} // namespace

void VelmorColorPickerPrivate::populate_palette_combo()
{
    // Clearing the combo and adding its first item both move the current index, which would
    // otherwise be announced as a choice.
    QSignalBlocker const block(palette_combo);
    palette_combo->clear();
    // The order is fixed: row 0 is the fallback choice, set_current_palette_row_enabled addresses
    // row 1 by number, and the file row is later inserted at 2.
    palette_combo->addItem(QString(), basic_key);
    palette_combo->addItem(QString(), current_key);
    for (BuiltinPalettePreset const& preset : builtin_palette_presets()) {
        palette_combo->addItem(QString(), QString::fromUtf8(preset.id));
    }
    palette_combo->insertSeparator(palette_combo->count());
    palette_combo->addItem(QString(), load_key);
    palette_combo->addItem(QString(), save_key);
    retranslate_palette_combo();
    set_current_palette_row_enabled();
}

// Each row's text from its key, in the language in force: the combo is made
// once and follows a language switch.
void VelmorColorPickerPrivate::retranslate_palette_combo()
{
    QSignalBlocker const block(palette_combo);
    for (int row = 0; row < palette_combo->count(); ++row) {
        QString const key = palette_combo->itemData(row, Qt::UserRole).toString();
        QString text;
        if (key == basic_key) {
            text = VelmorColorPicker::tr("Basic colors");
        } else if (key == current_key) {
            text = VelmorColorPicker::tr("Current palette");
        } else if (key == load_key) {
            text = VelmorColorPicker::tr("Load Palette File...");
        } else if (key == save_key) {
            text = VelmorColorPicker::tr("Save Palette As...");
        } else if (key == file_key) {
            text = VelmorColorPicker::tr("File: %1").arg(file_palette_name);
        } else {
            // The preset name is looked up at run time; tr returns it unchanged when the
            // translation has no entry for it.
            for (BuiltinPalettePreset const& preset : builtin_palette_presets()) {
                if (key == QLatin1String(preset.id)) {
                    text = VelmorColorPicker::tr(preset.name);
                }
            }
        }
        // The separator row has no key and must keep its empty text.
        if (!key.isEmpty()) {
            palette_combo->setItemText(row, text);
        }
    }
}

void VelmorColorPickerPrivate::set_current_palette_row_enabled()
{
    if (auto* model = qobject_cast<QStandardItemModel*>(palette_combo->model())) {
        if (QStandardItem* item = model->item(1)) {
            item->setEnabled(!document_palette().colors.empty());
        }
    }
}

QString VelmorColorPickerPrivate::current_palette_choice() const
{
    return palette_combo->currentData(Qt::UserRole).toString();
}

// A document in palette mode with colours wins over the stored choice. Otherwise the stored key is
// used, provided its palette can still be shown; if not, "basic" is.
void VelmorColorPickerPrivate::select_initial_palette()
{
    DocumentPalette const& document = document_palette();
    QString choice = basic_key;
    if (document.palette_mode && !document.colors.empty()) {
        choice = current_key;
    } else {
        QString const stored = app_settings().value(last_choice_key).toString();
        if (!stored.isEmpty()) {
            choice = stored;
        }
        if (choice == file_key) {
            std::optional<LoadedPaletteFile> const file
                = read_palette_file_quietly(app_settings().value(last_file_key).toString());
            if (file) {
                // The order matters: the row's text uses the adopted file name, and the row must
                // exist before row_with_key looks for it below.
                adopt_loaded_palette_file(*file);
                ensure_file_palette_row();
            } else {
                choice = basic_key;
            }
        }
        if (choice == current_key && document.colors.empty()) {
            choice = basic_key;
        }
    }
    // A stored preset id that is no longer built in gives -1 here and ends at row 0.
    int row = row_with_key(palette_combo, choice);
    // The action rows are never a shown palette, even when stored by hand.
    if (row < 0 || choice == load_key || choice == save_key) {
        row = 0;
    }
    {
        // Blocked so that the opening selection does not reach palette_choice_changed, which would
        // overwrite the stored choice.
        QSignalBlocker const block(palette_combo);
        palette_combo->setCurrentIndex(row);
    }
    // Read back from the combo rather than taken from `choice`, so a fallback to row 0 is
    // remembered as "basic".
    last_palette_choice = current_palette_choice();
    refresh_palette_grid();
}

void VelmorColorPickerPrivate::palette_choice_changed(int row)
{
    // Empty for the separator and for row -1, which the combo reports when nothing is selected.
    QString const key = palette_combo->itemData(row, Qt::UserRole).toString();
    if (key.isEmpty()) {
        return;
    }
    if (key == load_key) {
        // The prompt waits for the event loop, so the combo finishes handling the selection first.
        // With `owner` as context the call is dropped if the picker dies meanwhile.
        // last_palette_choice stays untouched, so the action can return to it.
        QTimer::singleShot(0, owner, [this] { run_load_palette_file_action(); });
        return;
    }
    if (key == save_key) {
        QTimer::singleShot(0, owner, [this] { run_save_palette_file_action(); });
        return;
    }
    last_palette_choice = key;
    app_settings().setValue(last_choice_key, key);
    // The selected index belongs to the previous palette and would mark an unrelated swatch in the
    // new one.
    clear_palette_grid_selection();
    refresh_palette_grid();
}

void VelmorColorPickerPrivate::clear_palette_grid_selection()
{
    if (palette_grid->selected_swatch() != -1) {
        palette_grid->set_selected_swatch(-1);
    }
}

// A key that is neither fixed nor a known preset id yields the basic colours, so the grid has
// something to show.
std::vector<QColor> VelmorColorPickerPrivate::colors_for_palette_choice(QString const& key) const
{
    if (key == basic_key) {
        return basic_palette_colors();
    }
    if (key == current_key) {
        return document_palette().colors;
    }
    if (key == file_key) {
        return file_palette_colors;
    }
    // Must be a named variable: the string_view below points into its bytes.
    QByteArray const id = key.toUtf8();
    BuiltinPalettePreset const* preset = find_builtin_palette_preset(std::string_view(id.constData(), id.size()));
    if (preset == nullptr) {
        return basic_palette_colors();
    }
    std::vector<QColor> colors;
    for (RgbColor const& c : preset->color_span()) {
        colors.push_back(opaque(c));
    }
    return colors;
}

void VelmorColorPickerPrivate::refresh_palette_grid()
{
    palette_grid->set_colors(colors_for_palette_choice(current_palette_choice()));
    palette_grid->set_hovered_swatch(-1);
    // A selection that still fits is kept, so editing an entry does not lose it. Index 40 is
    // dropped when the new palette has 32 colours.
    if (palette_grid->selected_swatch() >= static_cast<int>(palette_grid->colors().size())) {
        palette_grid->set_selected_swatch(-1);
    }
    update_palette_grid_layout(*palette_grid);
    palette_grid->update();
}

bool VelmorColorPickerPrivate::palette_choice_is_editable(QString const& key) const
{
    if (key == current_key) {
        return static_cast<bool>(document_palette().editor) && !document_palette().colors.empty();
    }
    if (key == file_key) {
        return !file_palette_colors.empty();
    }
    return false;
}

bool VelmorColorPickerPrivate::palette_grid_accepts_color_drops() const
{
    return palette_choice_is_editable(current_palette_choice());
}

// Changes one entry of the shown palette. A file palette changes only in this picker's memory;
// writing it to disk takes the save action.
void VelmorColorPickerPrivate::write_palette_entry(int index, QColor requested)
{
    QString const key = current_palette_choice();
    if (!palette_choice_is_editable(key) || !requested.isValid()) {
        return;
    }
    QColor const entry = normalized_picker_color(requested);
    if (key == file_key) {
        if (index >= 0 && index < static_cast<int>(file_palette_colors.size())) {
            file_palette_colors[static_cast<std::size_t>(index)] = entry;
            refresh_palette_grid();
        }
        return;
    }
    // The editor changes the document and publishes the palette again, which
    // refreshes the grid; a copy guards against it replacing itself.
    auto const editor = document_palette().editor;
    editor(index, entry);
}

void VelmorColorPickerPrivate::adopt_loaded_palette_file(LoadedPaletteFile const& file)
{
    file_palette_colors.clear();
    for (RgbColor const& c : file.colors) {
        file_palette_colors.push_back(opaque(c));
    }
    file_palette_name = file.file_name;
}

int VelmorColorPickerPrivate::ensure_file_palette_row()
{
    int row = row_with_key(palette_combo, file_key);
    if (row < 0) {
        // Inserting above the current row shifts its index, which the combo would announce
        // although the choice is the same.
        QSignalBlocker const block(palette_combo);
        palette_combo->insertItem(2, QString(), file_key);
        row = 2;
    }
    palette_combo->setItemText(row, VelmorColorPicker::tr("File: %1").arg(file_palette_name));
    return row;
}

// Leaves the action row after a prompt. The grid needs no refresh, because choosing an action row
// never changed its colours.
void VelmorColorPickerPrivate::restore_last_real_palette_choice()
{
    QSignalBlocker const block(palette_combo);
    int const row = row_with_key(palette_combo, last_palette_choice);
    palette_combo->setCurrentIndex(row < 0 ? 0 : row);
}

void VelmorColorPickerPrivate::run_load_palette_file_action()
{
    std::optional<LoadedPaletteFile> const file = prompt_load_palette_file(owner);
    if (!file) {
        restore_last_real_palette_choice();
        return;
    }
    adopt_loaded_palette_file(*file);
    // The path is stored because only the key "file" is kept as the choice; the next picker reads
    // the file again from here.
    app_settings().setValue(last_file_key, file->path);
    int const row = ensure_file_palette_row();
    if (palette_combo->currentIndex() == row) {
        // Already on the file row (a second load while it shows): the choice
        // handler would not run, so refresh here.
        palette_choice_changed(row);
    } else {
        palette_combo->setCurrentIndex(row);
    }
}

void VelmorColorPickerPrivate::run_save_palette_file_action()
{
    // The combo may still stand on the save row, so the palette to save comes from
    // last_palette_choice.
    std::vector<QColor> const colors = colors_for_palette_choice(last_palette_choice);
    restore_last_real_palette_choice();
    if (colors.empty()) {
        return;
    }
    std::vector<RgbColor> entries;
    entries.reserve(colors.size());
    for (QColor const& c : colors) {
        entries.push_back(RgbColor{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())});
    }
    prompt_save_palette_file(owner, entries);
}

void VelmorColorPickerPrivate::document_palette_changed(bool entered_palette_mode)
{
    set_current_palette_row_enabled();
    if (entered_palette_mode && !document_palette().colors.empty()) {
        {
            // Blocked, with last_palette_choice set by hand, so that a move caused by the document
            // does not replace the user's stored choice.
            QSignalBlocker const block(palette_combo);
            palette_combo->setCurrentIndex(row_with_key(palette_combo, current_key));
        }
        last_palette_choice = current_key;
        clear_palette_grid_selection();
    }
    if (current_palette_choice() == current_key) {
        refresh_palette_grid();
    }
}

void set_color_picker_document_palette(std::vector<QColor> colors, bool palette_mode)
{
    DocumentPalette& document = document_palette();
    // Must be computed before palette_mode is overwritten. Publishing again while the mode stays
    // on gives false, so a user who chose another palette is left there.
    bool const entered = !document.palette_mode && palette_mode;
    document.colors = std::move(colors);
    document.palette_mode = palette_mode;
    // A copy: a picker's reaction may create or destroy pickers.
    std::vector<VelmorColorPickerPrivate*> const pickers = live_color_pickers();
    for (VelmorColorPickerPrivate* picker : pickers) {
        // Looked up afresh in each round; a picker destroyed by an earlier reaction is only
        // compared by address, not used.
        auto const& live = live_color_pickers();
        if (std::find(live.begin(), live.end(), picker) != live.end()) {
            picker->document_palette_changed(entered);
        }
    }
}

void set_color_picker_document_palette_editor(std::function<void(int, QColor)> editor)
{
    // No picker needs telling, since editability is asked anew at each drag and write.
    document_palette().editor = std::move(editor);
}

} // namespace velmor::ui
