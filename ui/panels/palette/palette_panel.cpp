/*
 * Builds the Palette dock's controls around a swatch grid and turns the user's actions on them
 * into signals, changing no palette itself. Colors enter through set_palette, which keeps a copy
 * for the readout, gives another to the grid and then decides which widgets show. The selection
 * lives in the grid alone: the panel reads it through selected_index, and the grid calls back into
 * update_selection_readout when it moves. A request such as removing an entry therefore shows its
 * effect here once set_palette is called with the new colors.
 */
#include "ui/panels/palette/palette_panel.h"

#include "core/palette/palette_lut.h"
#include "core/presets/builtin_palette_presets.h"
#include "ui/panels/palette/palette_swatch_grid.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <unordered_set>

namespace velmor::ui {

namespace {

// Must match the class's own translation context. The QT_TR_NOOP texts in the constructor are
// collected under the class name, so a lookup under another name would not find them.
constexpr char panel_context[] = "velmor::ui::PalettePanel";

// Texts and tips are source texts of the panel's context, bound so that the
// window's retranslation after a language change reaches them.
void bind_panel_text(QObject* object, char const* text, char const* tip)
{
    // Either part may be null and is then left unbound: the "+" button binds only its tip and sets
    // its label itself, while the empty hint binds only a text.
    if (text != nullptr) {
        bind_translated_text(object, text, panel_context);
    }
    if (tip != nullptr) {
        bind_translated_tooltip(object, tip, panel_context);
    }
    apply_bound_translation(object);
}

QToolButton* new_tool_button(QWidget* parent, char const* text, char const* object_name, char const* tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(object_name));
    bind_panel_text(button, text, tip);
    button->setAutoRaise(true);
    // A click on one of these buttons leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Stops at the first key already in the set: for #000000, #ffffff, #000000 the third insert fails
// and the answer is true. Colors count as equal when palette_color_key gives them the same key.
bool palette_has_duplicates(std::vector<RgbColor> const& colors)
{
    std::unordered_set<std::uint32_t> keys;
    for (RgbColor const color : colors) {
        if (!keys.insert(palette_color_key(color)).second) {
            return true;
        }
    }
    return false;
}

} // namespace

PalettePanel::PalettePanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("palettePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto* first_row = new QHBoxLayout;
    first_row->setSpacing(4);
    preset_combo_ = new QComboBox(this);
    preset_combo_->setObjectName(QStringLiteral("palettePresetCombo"));
    bind_panel_text(preset_combo_, nullptr, QT_TR_NOOP("Load a built-in palette"));
    // Item 0 is a heading with no id. The items after it carry the preset's id as their data,
    // which the activated handler reads back.
    preset_combo_->addItem(tr("Presets..."), QString());
    for (BuiltinPalettePreset const& preset : builtin_palette_presets()) {
        // Platform and palette names, the same in every language.
        preset_combo_->addItem(QString::fromUtf8(preset.name), QString::fromLatin1(preset.id));
    }
    first_row->addWidget(preset_combo_, 1);
    QToolButton* load = new_tool_button(this, QT_TR_NOOP("Load"), "paletteLoadButton",
        QT_TR_NOOP("Load a palette file (.pal, .gpl, .hex, .act, .aco, .ase, indexed .bmp)"));
    QToolButton* save
        = new_tool_button(this, QT_TR_NOOP("Save"), "paletteSaveButton", QT_TR_NOOP("Save the palette to a file"));
    first_row->addWidget(load);
    first_row->addWidget(save);
    layout->addLayout(first_row);

    auto* second_row = new QHBoxLayout;
    second_row->setSpacing(4);
    QToolButton* extract = new_tool_button(
        this, QT_TR_NOOP("Extract"), "paletteExtractButton", QT_TR_NOOP("Build the palette from the image's colors"));
    QToolButton* add = new_tool_button(this, nullptr, "paletteAddButton", QT_TR_NOOP("Add the foreground color"));
    add->setText(QStringLiteral("+"));
    remove_button_ = new_tool_button(this, nullptr, "paletteRemoveButton", QT_TR_NOOP("Remove the selected color"));
    remove_button_->setText(QStringLiteral("-"));
    count_label_ = new QLabel(this);
    count_label_->setObjectName(QStringLiteral("paletteCountLabel"));
    copy_button_ = new_tool_button(this, QT_TR_NOOP("Copy"), "paletteCopyHexButton",
        QT_TR_NOOP("Copy the selected color's hex code to the clipboard"));
    second_row->addWidget(extract);
    second_row->addWidget(add);
    second_row->addWidget(remove_button_);
    second_row->addStretch();
    second_row->addWidget(copy_button_);
    layout->addLayout(second_row);
    // The readout has a line of its own under the buttons, wrapped where the
    // column is narrow ("Index 0: #000000 (duplicates)"), so the buttons
    // and the presets box keep their room.
    count_label_->setWordWrap(true);
    // Ignoring the label's width hint keeps a long readout from widening the column; the text
    // wraps into whatever width the column has.
    count_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(count_label_);

    grid_ = new PaletteSwatchGrid(this);
    // Runs when a click, a drop or follow_color moves the selection. The grid's set_colors does
    // not call it and reports a move through its return value instead.
    grid_->set_selection_changed_callback([this] { update_selection_readout(); });
    layout->addWidget(grid_);

    empty_hint_ = new QLabel(this);
    bind_panel_text(empty_hint_,
        QT_TR_NOOP("No palette. Pick a preset, load a palette file, or extract one from the image."), nullptr);
    empty_hint_->setObjectName(QStringLiteral("paletteEmptyHint"));
    empty_hint_->setWordWrap(true);
    layout->addWidget(empty_hint_);

    convert_button_ = new QPushButton(this);
    convert_button_->setObjectName(QStringLiteral("paletteConvertButton"));
    bind_panel_text(convert_button_, QT_TR_NOOP("Convert to Indexed (Palette)..."),
        QT_TR_NOOP("Constrain painting to this palette"));
    layout->addWidget(convert_button_);
    layout->addStretch();

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so going
    // back to item 0 does not run this handler again. The reset makes the box work like a menu
    // that keeps showing its heading. Choosing the heading gives an empty id and emits nothing.
    connect(preset_combo_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        QString const id = preset_combo_->itemData(index).toString();
        preset_combo_->setCurrentIndex(0);
        if (!id.isEmpty()) {
            emit preset_requested(id);
        }
    });
    connect(load, &QToolButton::clicked, this, [this] { emit load_from_file_requested(); });
    connect(save, &QToolButton::clicked, this, [this] { emit save_to_file_requested(); });
    connect(extract, &QToolButton::clicked, this, [this] { emit extract_from_image_requested(); });
    connect(add, &QToolButton::clicked, this, [this] { emit add_from_foreground_requested(); });
    connect(remove_button_, &QToolButton::clicked, this, [this] {
        if (selected_index() >= 0) {
            emit remove_entry_requested(selected_index());
        }
    });
    connect(copy_button_, &QToolButton::clicked, this, [this] {
        if (selected_index() >= 0) {
            emit copy_color_requested(selected_index());
        }
    });
    connect(convert_button_, &QPushButton::clicked, this, [this] { emit convert_requested(); });
    // The grid sends this signal because its constructor sets Qt::CustomContextMenu; the point
    // arrives in the grid's coordinates, as entry_at expects.
    connect(grid_, &QWidget::customContextMenuRequested, this, &PalettePanel::show_grid_context_menu);

    // Has to come last, since it touches the grid, the labels and the buttons made above. It puts
    // the panel in its empty state: hint visible, grid and convert button hidden.
    set_palette({}, false);
}

void PalettePanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        preset_combo_->setItemText(0, tr("Presets..."));
        update_selection_readout();
        // Needed besides the readout update, which returns before fitting when the palette is
        // empty, just when the translated hint is the text on show.
        fit_wrapped_labels();
    }
    QWidget::changeEvent(event);
}

void PalettePanel::resizeEvent(QResizeEvent* event)
{
    // The base class goes first; the labels are then measured against their current widths.
    QWidget::resizeEvent(event);
    fit_wrapped_labels();
}

// The dock column does not ask its panels for the height a width needs, so
// the wrapped hint and readout would keep the height of one line and lose the rest.
void PalettePanel::fit_wrapped_labels()
{
    for (QLabel* label : {empty_hint_, count_label_}) {
        // A label that has no width yet is measured against the panel's contents instead.
        int const width = label->width() > 0 ? label->width() : contentsRect().width();
        // An empty text needs no height, so the minimum left by an earlier, longer text is
        // released. heightForWidth answers -1 when height does not depend on width, and the check
        // below then leaves the minimum alone.
        int const needed = label->text().isEmpty() ? 0 : label->heightForWidth(width);
        // Only a changed height is written: a new minimum makes the layout run again, which can
        // resize the panel and lead back here.
        if (needed >= 0 && label->minimumHeight() != needed) {
            label->setMinimumHeight(needed);
        }
    }
}

void PalettePanel::set_palette(std::vector<RgbColor> const& colors, bool editable)
{
    editable_ = editable;
    // The colors and the duplicate flag are stored before the grid is touched, because
    // update_selection_readout reads both.
    colors_ = colors;
    has_duplicates_ = palette_has_duplicates(colors_);
    if (grid_->set_colors(colors_)) {
        update_selection_readout();
    }
    bool const empty = colors_.empty();
    grid_->setVisible(!empty);
    empty_hint_->setVisible(empty);
    // The last color cannot be removed from here: with one entry, 1 > 1 is false and the button is
    // disabled. The context menu applies the same limit.
    remove_button_->setEnabled(colors_.size() > 1);
    // Offered only when there are colors to convert to and the document is not in palette mode
    // already.
    convert_button_->setVisible(!empty && !editable_);
    // Runs even when the selected index stayed the same, since the color at that index, the number
    // of colors or the duplicate flag may have changed.
    update_selection_readout();
}

// Shows one of three states. An empty palette clears the text and hides the copy button; a
// selected entry gives its index and hex code, so (255, 128, 0) at index 3 reads "Index 3:
// #ff8000"; without a selection the number of colors is shown and copying is disabled.
void PalettePanel::update_selection_readout()
{
    if (colors_.empty()) {
        count_label_->setText(QString());
        count_label_->setToolTip(QString());
        copy_button_->hide();
        return;
    }
    copy_button_->show();
    int const index = selected_index();
    QString text;
    // The index comes from the grid, which has its own copy of the colors, so it is checked
    // against this list before use.
    if (index >= 0 && index < static_cast<int>(colors_.size())) {
        RgbColor const color = colors_[static_cast<std::size_t>(index)];
        copy_button_->setEnabled(true);
        text = tr("Index %1: %2").arg(index).arg(QColor(color.r, color.g, color.b).name());
    } else {
        copy_button_->setEnabled(false);
        // The count is passed as the number for %n, which lets a translation choose the right
        // plural form.
        text = tr("%n colors", nullptr, static_cast<int>(colors_.size()));
    }
    if (has_duplicates_) {
        text += tr(" (duplicates)");
        count_label_->setToolTip(tr("Two or more entries share the same color. Identical colors cannot be told apart "
                                    "in the artwork: exports and palette remaps always use the first matching index. "
                                    "Nudge one channel by 1 (for example #000000 and #010101) to control indexes "
                                    "separately."));
    } else {
        count_label_->setToolTip(QString());
    }
    count_label_->setText(text);
    count_label_->setVisible(!text.isEmpty());
    // A new text may wrap onto more or fewer lines, so the minimum heights are worked out again.
    fit_wrapped_labels();
}

void PalettePanel::set_highlight_color(std::optional<RgbColor> color)
{
    grid_->set_highlight_color(color);
}

// The readout is refreshed through the grid's callback, and so only if the selection really moves.
void PalettePanel::follow_color(std::optional<RgbColor> color, bool fresh)
{
    grid_->select_color(color, fresh);
}

int PalettePanel::selected_index() const
{
    return grid_->selected_index();
}

int PalettePanel::color_count() const
{
    return grid_->color_count();
}

// Index and color are both taken from the grid, so they belong to the same list. Without a valid
// selection the result is empty.
std::optional<RgbColor> PalettePanel::selected_color() const
{
    int const index = selected_index();
    if (index < 0 || index >= grid_->color_count()) {
        return std::nullopt;
    }
    return grid_->colors()[static_cast<std::size_t>(index)];
}

void PalettePanel::show_grid_context_menu(QPoint const& point)
{
    // popup() returns at once, so the menu must outlive this function; it lives on the heap and
    // deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The entry under the pointer decides what the menu offers, and its index is fixed in the
    // actions when the menu opens. On a gap the index is -1 and only adding a color remains.
    int const index = grid_->entry_at(point);
    if (index >= 0) {
        menu->addAction(tr("Edit Color..."), this, [this, index] { emit entry_edit_requested(index); });
        menu->addAction(tr("Copy Hex Code"), this, [this, index] { emit copy_color_requested(index); });
        QAction* remove = menu->addAction(tr("Remove Color"), this, [this, index] { emit remove_entry_requested(index); });
        remove->setEnabled(grid_->color_count() > 1);
        menu->addSeparator();
    }
    menu->addAction(tr("Add Foreground Color"), this, [this] { emit add_from_foreground_requested(); });
    menu->popup(grid_->mapToGlobal(point));
}

} // namespace velmor::ui
