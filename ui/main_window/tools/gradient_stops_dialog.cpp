/*
 * Runs the gradient stops dialog, and turns library gradients into stop lists and stop lists into
 * a button style. The table is the single store of the stops being edited: the bar editor, the
 * buttons and the colour chooser all write to its cells, and refresh_stop_preview then reads the
 * rows back and hands them to the editor. Beside the cells, one flag records whether the stops
 * still stand for the foreground and background pair; edits clear it and the reset button sets it.
 * On acceptance the rows become the result, unless that flag is set.
 */
#include "ui/main_window/tools/gradient_stops_dialog.h"

#include "core/adjust/style_gradient_sampling.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/layer_style/gradient_stops_editor_widget.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "ui/libraries/gradients/gradient_manager.h"
#include "ui/shell/color/color_dialogs.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Each location and alpha cell remembers the exact value it was filled with
// and the text it showed then: while the text is unchanged the exact value is
// read back, so opening and accepting the dialog never rounds custom stops to
// whole percent.
constexpr int exact_value_role = Qt::UserRole + 1;
constexpr int exact_text_role = Qt::UserRole + 2;

constexpr Qt::Alignment number_alignment = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment color_alignment = Qt::AlignLeft | Qt::AlignVCenter;

// Rounds to the nearest whole percent for display, so 0.333 shows as 33 while the cell's data
// keeps the exact float.
int percent_of_location(float location)
{
    return static_cast<int>(std::lround(static_cast<double>(location) * 100.0));
}

// Alpha 128 is 50.2 percent and shows as 50, which typed afresh would read back as 127; the exact
// value kept in the cell avoids that shift.
int percent_of_alpha(int alpha)
{
    return static_cast<int>(std::lround(alpha * 100.0 / 255.0));
}

// The alpha a typed percentage stands for; out-of-range text is clamped.
std::uint8_t alpha_of_percent(int percent)
{
    // Clamping comes first so that the quotient fits a byte: 150 gives 255, and 50 gives 12750 /
    // 100 = 127.
    return static_cast<std::uint8_t>(std::clamp(percent, 0, 100) * 255 / 100);
}

// Ignores any alpha inside rgb, because the colour column holds opaque colours and alpha has a
// column of its own.
EditColor stop_color(QColor const& rgb, std::uint8_t alpha)
{
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
        static_cast<std::uint8_t>(rgb.blue()), alpha};
}

QString upper_hex_name(QColor const& color)
{
    return color.name(QColor::HexRgb).toUpper();
}

class GradientStopTableDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override
    {
        // The colour cell's background is the stop's colour, so the selection
        // shows as an outline instead of a highlight that would cover it.
        QStyleOptionViewItem copy(option);
        bool const selected = copy.state.testFlag(QStyle::State_Selected);
        copy.state &= ~QStyle::State_Selected;
        copy.showDecorationSelected = false;
        QStyledItemDelegate::paint(painter, copy, index);
        if (selected) {
            painter->save();
            QPen pen(QColor(0x63, 0xa6, 0xff), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
            // A cosmetic pen stays two pixels wide whatever the painter's scale.
            pen.setCosmetic(true);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // The inset keeps the whole pen width inside the cell: in a cell 100 wide starting at
            // 0, the right edge is drawn at 98 and covers 97 to 99.
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
            painter->restore();
        }
    }
};

// Working state of one open dialog. It lives on the stack of request_gradient_stops_dialog while
// the handlers hold a pointer to it, and its widgets belong to the dialog through Qt's parent
// chain. Stops are addressed by table row, which need not follow location order: rows are sorted
// when loaded, but edits do not re-sort them.
struct StopsDialog {
    QDialog* dialog = nullptr;
    QTableWidget* table = nullptr;
    GradientStopsEditorWidget* editor = nullptr;
    QPushButton* remove_button = nullptr;
    QColor foreground;
    QColor background;
    // Tells the itemChanged handler that code is filling the cells, so that the flag below is left
    // alone.
    bool loading = false;
    // While true, accepting the dialog returns this flag and no stops.
    bool use_foreground_background = false;

    int rows() const { return table->rowCount(); }
    // The inner max keeps the upper bound at 0 for an empty table, as std::clamp needs ordered
    // bounds. A current row of -1, meaning no current cell, becomes 0, so the result is a real row
    // only when the table has rows.
    int clamped_row(int row) const { return std::clamp(row, 0, std::max(0, rows() - 1)); }

    std::vector<GradientStop> foreground_background_stops() const
    {
        return normalized_gradient_stops({{0.0f, stop_color(foreground, 255)}, {1.0f, stop_color(background, 255)}});
    }

    static QTableWidgetItem* number_item(int percent, QVariant exact)
    {
        auto* item = new QTableWidgetItem(QString::number(percent));
        item->setTextAlignment(number_alignment);
        item->setData(exact_value_role, exact);
        // The item's own text is stored because exact_value later compares it with what the cell
        // shows.
        item->setData(exact_text_role, item->text());
        return item;
    }

    // Callers block the table's signals first, since setItem would otherwise emit itemChanged for
    // a row that is only partly filled.
    void append_stop_row(GradientStop const& stop)
    {
        int const row = rows();
        table->insertRow(row);
        table->setItem(row, 0, number_item(percent_of_location(stop.location), QVariant(stop.location)));
        QColor const opaque(stop.color.r, stop.color.g, stop.color.b);
        auto* color = new QTableWidgetItem(upper_hex_name(opaque));
        color->setTextAlignment(color_alignment);
        color->setData(Qt::UserRole, opaque);
        table->setItem(row, 1, color);
        table->setItem(row, 2, number_item(percent_of_alpha(stop.color.a), QVariant(int(stop.color.a))));
        decorate_color_cell(row);
    }

    // Valid typed text wins over the stored colour, so "red" works as well as "#FF0000".
    // Unreadable text falls back to the colour last stored in the cell, and a missing item or
    // colour gives black.
    QColor row_color(int row) const
    {
        QTableWidgetItem const* item = table->item(row, 1);
        if (!item) {
            return Qt::black;
        }
        QColor const typed = QColor::fromString(item->text().trimmed());
        if (typed.isValid()) {
            return typed;
        }
        QColor const stored = item->data(Qt::UserRole).value<QColor>();
        return stored.isValid() ? stored : QColor(Qt::black);
    }

    // Returns the fallback for a missing cell or text that is not a whole number. The value is not
    // range checked, so callers clamp it.
    int row_number(int row, int column, int fallback) const
    {
        QTableWidgetItem const* item = table->item(row, column);
        if (!item) {
            return fallback;
        }
        bool ok = false;
        int const value = item->text().trimmed().toInt(&ok, 10);
        return ok ? value : fallback;
    }

    // The exact value the cell was filled with, while its text is unchanged.
    QVariant exact_value(int row, int column) const
    {
        QTableWidgetItem const* item = table->item(row, column);
        // An item created without the two roles has an empty remembered text, so a number written
        // into it counts as edited.
        if (!item || item->data(exact_text_role).toString() != item->text()) {
            return {};
        }
        return item->data(exact_value_role);
    }

    // Writes the colour back as opaque upper-case hex, which also replaces unreadable text with
    // the last good colour. Setting these properties emits itemChanged unless the caller has
    // blocked the table's signals.
    void decorate_color_cell(int row)
    {
        QTableWidgetItem* item = table->item(row, 1);
        if (!item) {
            return;
        }
        QColor const color = row_color(row);
        QColor const opaque(color.red(), color.green(), color.blue());
        item->setText(upper_hex_name(opaque));
        item->setData(Qt::UserRole, opaque);
        item->setBackground(opaque);
        // The weighted sum runs to 2550, so the limit lies near the middle: pure green reaches
        // 1530 and gets dark text, pure red only 765 and gets light text.
        bool const light = 3 * opaque.red() + 6 * opaque.green() + opaque.blue() > 1280;
        item->setForeground(light ? QColor(20, 24, 30) : QColor(245, 248, 252));
    }

    std::vector<GradientStop> stops_from_table() const
    {
        std::vector<GradientStop> stops;
        for (int row = 0; row < rows(); ++row) {
            GradientStop stop;
            QVariant const location = exact_value(row, 0);
            // An edited 37 becomes 0.37 and 140 is clamped to 1. Text that is no whole number
            // counts as 0 in the first row and as 100 in later rows.
            stop.location = location.isValid()
                ? location.toFloat()
                : std::clamp(static_cast<float>(row_number(row, 0, row == 0 ? 0 : 100)) / 100.0f, 0.0f, 1.0f);
            QVariant const alpha = exact_value(row, 2);
            stop.color = stop_color(row_color(row),
                alpha.isValid() ? static_cast<std::uint8_t>(alpha.toInt()) : alpha_of_percent(row_number(row, 2, 100)));
            stops.push_back(stop);
        }
        return stops;
    }

    // Called after each change to bring the colour cells, the bar editor and the remove button in
    // line with the table.
    void refresh_stop_preview()
    {
        // decorate_color_cell changes items; without the blocker each change would run the
        // itemChanged handler, which clears the flag and calls this method again.
        QSignalBlocker const blocker(table);
        for (int row = 0; row < rows(); ++row) {
            decorate_color_cell(row);
        }
        editor->set_stops(stops_from_table());
        editor->set_current_row(table->currentRow());
        // A gradient needs two stops, the same limit remove_row enforces.
        remove_button->setEnabled(rows() > 2);
    }

    // Replaces all rows but leaves use_foreground_background to the caller, because both a preset
    // and the foreground and background pair are loaded through here.
    void load_stops_into_table(std::vector<GradientStop> const& stops)
    {
        loading = true;
        {
            QSignalBlocker const blocker(table);
            table->setRowCount(0);
            for (GradientStop const& stop : normalized_gradient_stops(stops)) {
                append_stop_row(stop);
            }
            if (rows() > 0) {
                table->setCurrentCell(0, 0);
            }
            loading = false;
            refresh_stop_preview();
        }
    }

    // Shared by the colour chooser and the bar editor. A row outside the table or an invalid
    // colour changes nothing, not even the flag.
    void set_row_color(int row, QColor const& color)
    {
        if (row < 0 || row >= rows() || !color.isValid()) {
            return;
        }
        QTableWidgetItem* item = table->item(row, 1);
        {
            QSignalBlocker const blocker(table);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(color_alignment);
                table->setItem(row, 1, item);
            }
            QColor const opaque(color.red(), color.green(), color.blue());
            item->setText(upper_hex_name(opaque));
            item->setData(Qt::UserRole, opaque);
        }
        use_foreground_background = false;
        refresh_stop_preview();
    }

    void choose_row_color()
    {
        if (rows() == 0) {
            return;
        }
        // The row is fixed before the chooser opens, so later colours go to the same row even if
        // the current cell moves.
        int const row = clamped_row(table->currentRow());
        QColor const before = row_color(row);
        bool const flag_before = use_foreground_background;
        // The callback writes colours into the row while the chooser is open, so the table and bar
        // show them before the choice is final.
        std::optional<QColor> const chosen = request_velmor_color(dialog, before,
            QObject::tr("Choose Gradient Stop Color"), [this, row](QColor color) { set_row_color(row, color); });
        if (chosen) {
            set_row_color(row, *chosen);
        } else {
            // Undoes the colours previewed meanwhile. set_row_color clears the flag, so the flag
            // can only be restored after it; otherwise a cancelled choice would still turn the
            // pair into custom stops.
            set_row_color(row, before);
            use_foreground_background = flag_before;
            refresh_stop_preview();
        }
    }

    void make_current(int row, int column)
    {
        table->setCurrentCell(row, column);
    }

    void add_stop()
    {
        int const base = clamped_row(table->currentRow());
        GradientStop stop;
        if (rows() > 0) {
            stop.color = stop_color(row_color(base), alpha_of_percent(row_number(base, 2, 100)));
            // Places the new stop ten points after the current one, so 25 leads to 0.35 and 95
            // stops at 1. It starts from the shown percentage, not from the exact location.
            stop.location = static_cast<float>(std::clamp(row_number(base, 0, 50) + 10, 0, 100)) / 100.0f;
        } else {
            stop.color = {0, 0, 0, 255};
            stop.location = 0.5f;
        }
        append_new_stop(stop);
    }

    // Adds the stop as the last row whatever its location, makes it current and returns its row,
    // which the bar editor receives as the answer to its add request.
    int append_new_stop(GradientStop const& stop)
    {
        {
            QSignalBlocker const blocker(table);
            append_stop_row(stop);
        }
        int const row = rows() - 1;
        make_current(row, 0);
        use_foreground_background = false;
        refresh_stop_preview();
        return row;
    }

    void remove_row(int row)
    {
        // Refuses to go below two stops, so the rule holds for requests from the bar editor too
        // and not just for the disabled button.
        if (row < 0 || row >= rows() || rows() <= 2) {
            return;
        }
        table->removeRow(row);
        // The row that moved up becomes current, or the new last row when the last was removed:
        // removing row 2 of three selects row 1.
        make_current(std::min(row, rows() - 1), 0);
        use_foreground_background = false;
        refresh_stop_preview();
    }

    // Changes only the text, which is enough to retire the exact value: a stop loaded as 0.333 and
    // shown as 33 reads as 0.4 after a drag to 40.
    void drag_stop(int row, int percent)
    {
        if (row < 0 || row >= rows()) {
            return;
        }
        {
            QSignalBlocker const blocker(table);
            QTableWidgetItem* item = table->item(row, 0);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(number_alignment);
                table->setItem(row, 0, item);
            }
            item->setText(QString::number(std::clamp(percent, 0, 100)));
        }
        use_foreground_background = false;
        refresh_stop_preview();
    }

    void pick_preset(GradientLibrary& library)
    {
        QString const id = request_gradient_manager(dialog, library, QString(), std::nullopt);
        GradientLibraryEntry const* entry = id.isEmpty() ? nullptr : library.find_entry(id);
        // An empty or unknown id leaves the stops and the flag as they were.
        if (!entry) {
            return;
        }
        load_stops_into_table(gradient_preset_stops(entry->definition, foreground, background));
        // Loading does not touch the flag; left set, it would make OK drop the preset's stops.
        use_foreground_background = false;
    }
};

// The text arrives as a variable, so callers mark their literals with QT_TRANSLATE_NOOP for the
// translation tools to find.
QPushButton* add_button(QHBoxLayout* row, QWidget* parent, char const* text, char const* object_name)
{
    auto* button = new QPushButton(QObject::tr(text), parent);
    button->setObjectName(QString::fromLatin1(object_name));
    // Buttons in a QDialog are auto-default, so Enter could otherwise press one of these instead
    // of OK.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

std::vector<GradientStop> gradient_preset_stops(GradientDefinition definition, QColor foreground, QColor background)
{
    // The definition is a copy, so replacing its colours leaves the library's entry unchanged.
    for (StyleGradientColorStop& stop : definition.color_stops) {
        QColor const* replacement = stop.kind == StyleGradientStopKind::foreground ? &foreground
            : stop.kind == StyleGradientStopKind::background                     ? &background
                                                                                  : nullptr;
        if (replacement) {
            stop.color = {static_cast<std::uint8_t>(replacement->red()), static_cast<std::uint8_t>(replacement->green()),
                static_cast<std::uint8_t>(replacement->blue())};
        }
        stop.kind = StyleGradientStopKind::user_color;
    }
    LayerStyleGradient const gradient = to_layer_style_gradient(definition);
    // These are steps, not stops: 32 steps give 33 stops, at 0, 1/32 and so on up to exactly 1.
    int const samples = definition.form == LayerStyleGradientForm::noise ? 64 : 32;
    std::vector<GradientStop> stops;
    stops.reserve(static_cast<std::size_t>(samples) + 1);
    for (int i = 0; i <= samples; ++i) {
        float const t = static_cast<float>(i) / static_cast<float>(samples);
        RgbColor const color = gradient_color(gradient, t);
        // An opacity of 0.5 gives 127.5 and rounds to 128; the clamp keeps the value within a byte
        // for the cast below.
        long const alpha = std::clamp<long>(std::lround(gradient_stop_opacity(gradient, t) * 255.0f), 0, 255);
        stops.push_back({t, {color.r, color.g, color.b, static_cast<std::uint8_t>(alpha)}});
    }
    return stops;
}

QString gradient_preview_button_style(std::vector<GradientStop> const& stops, int opacity_percent, bool reverse)
{
    double const factor = std::clamp(opacity_percent, 0, 100) / 100.0;
    QStringList parts;
    for (GradientStop const& stop : normalized_gradient_stops(stops)) {
        // A stop at 0.25 moves to 0.75 when reversed; the list itself keeps its order.
        double const position = reverse ? 1.0 - stop.location : stop.location;
        // An alpha of 200 at 50 percent opacity becomes 100.
        long const alpha = std::clamp<long>(std::lround(stop.color.a * factor), 0, 255);
        parts.append(QStringLiteral("stop:%1 rgba(%2, %3, %4, %5)")
                         .arg(QString::number(position, 'f', 3))
                         .arg(stop.color.r)
                         .arg(stop.color.g)
                         .arg(stop.color.b)
                         .arg(alpha));
    }
    return QStringLiteral("QPushButton { background: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, %1); "
                          "border: 1px solid #747b86; border-radius: 2px; min-width: 78px; min-height: 22px; "
                          "padding: 0; }QPushButton:hover { border: 2px solid #63a6ff; }")
        .arg(parts.join(QStringLiteral(", ")));
}

std::optional<GradientStopsDialogResult> request_gradient_stops_dialog(QWidget* parent,
    std::vector<GradientStop> const& stops, bool uses_foreground_background, QColor foreground, QColor background,
    GradientLibrary* library)
{
    // On the heap: the parent window may close while the dialog waits, and
    // takes its children with it.
    auto* owned = new QDialog(parent);
    // Becomes null when the dialog is destroyed, which is how the code after the wait learns of
    // it.
    QPointer<QDialog> const alive(owned);
    QDialog& dialog = *owned;
    dialog.setObjectName(QStringLiteral("gradientStopsDialog"));
    dialog.resize(560, 430);
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content = install_dark_dialog_chrome(dialog, outer, QObject::tr("Edit Gradient Stops"));

    StopsDialog state;
    state.dialog = &dialog;
    state.foreground = foreground;
    state.background = background;

    state.editor = new GradientStopsEditorWidget(&dialog);
    state.editor->setObjectName(QStringLiteral("gradientStopsPreview"));
    content->addWidget(state.editor);

    state.table = new QTableWidget(0, 3, &dialog);
    state.table->setObjectName(QStringLiteral("gradientStopsTable"));
    state.table->setHorizontalHeaderLabels({QObject::tr("Location %"), QObject::tr("Color"), QObject::tr("Alpha %")});
    state.table->verticalHeader()->hide();
    state.table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    state.table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    state.table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    state.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    state.table->setSelectionMode(QAbstractItemView::SingleSelection);
    state.table->setItemDelegate(new GradientStopTableDelegate(state.table));
    state.table->setMinimumHeight(180);
    content->addWidget(state.table, 1);

    auto* buttons_row = new QWidget(&dialog);
    auto* buttons = new QHBoxLayout(buttons_row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    QPushButton* preset
        = add_button(buttons, buttons_row, QT_TRANSLATE_NOOP("QObject", "Preset..."), "gradientPresetButton");
    preset->setEnabled(library != nullptr);
    QPushButton* choose = add_button(
        buttons, buttons_row, QT_TRANSLATE_NOOP("QObject", "Choose Color..."), "gradientChooseStopColorButton");
    QPushButton* add
        = add_button(buttons, buttons_row, QT_TRANSLATE_NOOP("QObject", "Add Stop"), "gradientAddStopButton");
    state.remove_button
        = add_button(buttons, buttons_row, QT_TRANSLATE_NOOP("QObject", "Remove Stop"), "gradientRemoveStopButton");
    buttons->addStretch(1);
    QPushButton* reset
        = add_button(buttons, buttons_row, QT_TRANSLATE_NOOP("QObject", "Reset to FG/BG"), "gradientResetStopsButton");
    content->addWidget(buttons_row);

    state.use_foreground_background = uses_foreground_background;
    state.loading = false;
    // Loading ends in refresh_stop_preview, so the editor, table and remove button must exist by
    // now. The handlers are connected afterwards and do not see this first fill.
    state.load_stops_into_table(uses_foreground_background ? state.foreground_background_stops() : stops);

    StopsDialog* s = &state;
    // Reached by edits typed into a cell, since the methods that write items block the table's
    // signals.
    QObject::connect(state.table, &QTableWidget::itemChanged, &dialog, [s](QTableWidgetItem*) {
        if (!s->loading) {
            s->use_foreground_background = false;
        }
        s->refresh_stop_preview();
    });
    QObject::connect(state.table, &QTableWidget::currentCellChanged, &dialog,
        [s](int, int, int, int) { s->refresh_stop_preview(); });
    QObject::connect(state.table, &QTableWidget::cellDoubleClicked, &dialog, [s](int row, int column) {
        if (column == 1) {
            // Makes the clicked row current first, because choose_row_color works on the current
            // row.
            s->make_current(s->clamped_row(row), 1);
            s->choose_row_color();
        }
    });
    QObject::connect(choose, &QPushButton::clicked, &dialog, [s] { s->choose_row_color(); });
    QObject::connect(add, &QPushButton::clicked, &dialog, [s] { s->add_stop(); });
    QObject::connect(state.remove_button, &QPushButton::clicked, &dialog,
        [s] { s->remove_row(s->clamped_row(s->table->currentRow())); });
    QObject::connect(reset, &QPushButton::clicked, &dialog, [s] {
        s->load_stops_into_table(s->foreground_background_stops());
        // Set after loading, as the load leaves the flag unchanged.
        s->use_foreground_background = true;
    });
    if (library) {
        QObject::connect(preset, &QPushButton::clicked, &dialog, [s, library] { s->pick_preset(*library); });
    }
    // Keeps a row index from the bar editor from selecting a cell the table does not have.
    auto inside = [s](int row) { return row >= 0 && row < s->rows(); };
    state.editor->stop_selected = [s, inside](int row) {
        if (inside(row)) {
            s->make_current(row, 0);
        }
    };
    state.editor->current_stop_clicked = [s, inside](int row) {
        if (inside(row)) {
            s->make_current(row, 1);
            s->choose_row_color();
        }
    };
    state.editor->stop_location_changed = [s](int row, int percent) { s->drag_stop(row, percent); };
    state.editor->stop_color_picked = [s](int row, QColor color) { s->set_row_color(row, color); };
    state.editor->stop_add_requested = [s](GradientStop stop) { return s->append_new_stop(stop); };
    state.editor->stop_remove_requested = [s](int row) { s->remove_row(row); };

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    content->addWidget(box);

    remember_dialog_position(dialog);
    int const code = run_non_modal_dialog(dialog);
    // The table and editor went with the dialog, so state's pointers must not be used from here
    // on.
    if (!alive) {
        return std::nullopt;
    }
    std::optional<GradientStopsDialogResult> result;
    if (code == QDialog::Accepted) {
        result.emplace();
        result->use_foreground_background = state.use_foreground_background;
        // With the flag set the stops stay empty, and the caller goes by the flag alone.
        if (!result->use_foreground_background) {
            result->stops = normalized_gradient_stops(state.stops_from_table());
        }
    }
    // Deleted while state still exists, because the handlers connected to the dialog's widgets
    // point to it.
    delete owned;
    return result;
}

} // namespace velmor::ui
