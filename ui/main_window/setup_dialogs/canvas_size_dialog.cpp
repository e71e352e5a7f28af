/*
 * Builds a modal form for a new canvas size, runs it and turns the final control values into a
 * request; the document is only read. The controls are made first and their change handlers
 * connected last, all sharing two locals: pointers to the live controls, and a snapshot of the
 * document plus the chosen colour. The size line and the final request use the same two sum
 * functions, so they agree. The extension colour lives in the snapshot because the picker can
 * return one that the combo does not list.
 */
#include "ui/main_window/setup_dialogs/canvas_size_dialog.h"

#include "ui/main_window/setup_dialogs/image_data_size.h"
#include "ui/main_window/setup_dialogs/size_rounding.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/icons/app_icons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace velmor::ui {
namespace {

// Every selector is prefixed with the dialog's object name, so the colours reach this dialog and
// its descendants and leave the parent window alone. The name must equal the one passed to
// setObjectName below, or none of the rules match.
QString canvas_size_style()
{
    QString const root = QStringLiteral("QDialog#velmorCanvasSizeDialog");
    struct Rule {
        char const* selector;
        char const* properties;
    };
    // Order matters where selectors tie in specificity, since the later rule wins. QWidget matches
    // every control and so comes first, which lets QLabel or QSpinBox override it. The anchor's
    // checked rule follows its hover rule, so the chosen anchor keeps its checked look under the
    // pointer. Keep the array length in step with the list: a missing entry would be filled with
    // null pointers.
    static constexpr std::array<Rule, 16> rules{{
        {"QWidget", "background: #555555; color: #ffffff;"},
        {"QLabel", "background: transparent; color: #ffffff; font-size: 11px;"},
        {"QLabel[sectionLabel=\"true\"]", "font-weight: 700;"},
        {"QFrame#canvasSizeSeparator", "background: #727272; color: #727272; min-height: 1px; max-height: 1px; border: 0;"},
        {"QSpinBox", "background: #4f4f4f; border: 1px solid #767676; border-radius: 3px; color: #ffffff; min-height: 22px; padding: 0 8px;"},
        {"QComboBox", "background: #4f4f4f; border: 1px solid #767676; border-radius: 3px; color: #ffffff; min-height: 22px; padding: 0 8px;"},
        {"QSpinBox:focus", "border-color: #9abbe7; background: #4a4a4a;"},
        {"QComboBox:focus", "border-color: #9abbe7; background: #4a4a4a;"},
        {"QComboBox::drop-down", "border: 0; width: 22px;"},
        {"QCheckBox", "background: transparent; color: #ffffff; font-size: 11px; spacing: 7px;"},
        {"QCheckBox::indicator", "width: 11px; height: 11px; background: #5a5a5a; border: 1px solid #8a8a8a;"},
        {"QCheckBox::indicator:checked", "background: #2f75bd; border-color: #9abbe7; image: url(:/velmor/icons/checkmark.svg);"},
        {"QToolButton#canvasSizeAnchorButton", "background: #5c5c5c; border: 1px solid #777777; border-radius: 0; min-width: 22px; max-width: 22px; min-height: 22px; max-height: 22px; padding: 0;"},
        {"QToolButton#canvasSizeAnchorButton:hover", "background: #656565; border-color: #9a9a9a;"},
        {"QToolButton#canvasSizeAnchorButton:checked", "background: #4a4a4a; border-color: #c8c8c8;"},
        {"QPushButton", "background: #555555; border: 1px solid #8c8c8c; border-radius: 13px; color: #ffffff; min-width: 70px; min-height: 24px; padding: 0 14px; font-size: 11px; font-weight: 700;"},
    }};
    QString sheet = root + QStringLiteral(" { background: #555555; color: #ffffff; }");
    for (Rule const& rule : rules) {
        // One arg call with three strings substitutes them in a single pass, so a percent sign
        // inside a selector or property would not be taken for a placeholder.
        sheet += QStringLiteral("%1 %2 { %3 }").arg(root, QLatin1String(rule.selector), QLatin1String(rule.properties));
    }
    sheet += root + QStringLiteral(" QPushButton:hover { background: #606060; border-color: #b7b7b7; }");
    // Two object names outrank the single one in the hover rule, so OK keeps its own border while
    // the pointer is over it and takes just the hover background.
    sheet += root + QStringLiteral(" QPushButton#canvasSizeOkButton { border-color: #2d8cff; border-width: 2px; }");
    return sheet;
}

// This sheet is set on the swatch itself, and Qt prefers a widget's own sheet to an inherited one,
// so the 49 px width beats the 70 px minimum of the dialog's QPushButton rule. Alpha is dropped;
// the Gray entry gives rgb(128, 128, 128).
QString swatch_style(QColor const& color)
{
    return QStringLiteral(
        "QPushButton#canvasSizeExtensionColorSwatch { background: rgb(%1, %2, %3); border: 1px solid #9a9a9a;"
        " border-radius: 3px; padding: 0; min-width: 49px; max-width: 49px; min-height: 24px; max-height: 24px; }"
        " QPushButton#canvasSizeExtensionColorSwatch:hover { border-color: #c8c8c8; }")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

// Non-owning pointers, null until request_canvas_size fills them. The controls belong to the
// dialog's widget tree, so the pointers are valid just while the dialog exists. The helpers below
// dereference them unchecked.
struct CanvasSizeWidgets {
    QLabel* new_size = nullptr;
    QSpinBox* width = nullptr;
    QSpinBox* height = nullptr;
    QCheckBox* relative = nullptr;
    QButtonGroup* anchors = nullptr;
    QComboBox* color = nullptr;
    QPushButton* swatch = nullptr;
};

// Size and format are taken once, when the dialog opens, and then stay fixed as the base for
// relative values. The handlers change extension_color alone.
struct CanvasSizeState {
    int document_width = 1;
    int document_height = 1;
    PixelFormat format;
    QColor extension_color = Qt::white;
};

// The spin box holds the full width in absolute mode and the difference in relative mode. For an
// 800 px document, 1000 absolute and 200 relative both give 1000, and -200 relative gives 600.
int new_width(CanvasSizeWidgets const& widgets, CanvasSizeState const& state)
{
    return widgets.width->value() + (widgets.relative->isChecked() ? state.document_width : 0);
}

int new_height(CanvasSizeWidgets const& widgets, CanvasSizeState const& state)
{
    return widgets.height->value() + (widgets.relative->isChecked() ? state.document_height : 0);
}

// Reads the controls afresh instead of taking a value from a signal, so the width, height and
// relative handlers can share it. The spin boxes and the check box must exist before the first
// call.
void refresh_new_size(CanvasSizeWidgets const& widgets, CanvasSizeState const& state)
{
    widgets.new_size->setText(
        QObject::tr("New Size: %1")
            .arg(format_image_data_size(new_width(widgets, state), new_height(widgets, state), state.format)));
}

QLabel* section_label(QString const& text, QWidget* parent, char const* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // The bold rule in the style sheet selects on this property. It is set at creation because Qt
    // does not restyle an already polished widget when a dynamic property changes.
    label->setProperty("sectionLabel", true);
    return label;
}

// The grid is made without a parent, so the caller has to add it to another layout, which then
// takes ownership.
QGridLayout* size_grid(int right_margin, int vertical_spacing, int first_column)
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, right_margin, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(vertical_spacing);
    grid->setColumnMinimumWidth(0, first_column);
    return grid;
}

} // namespace

std::optional<CanvasSizeRequest> request_canvas_size(QWidget* parent, Document const& document)
{
    // state and widgets are declared before the dialog and so destroyed after it. The handlers
    // capture both by reference and depend on that order.
    CanvasSizeState state;
    state.document_width = document.width();
    state.document_height = document.height();
    state.format = document.format();
    CanvasSizeWidgets widgets;

    // Being on the stack, the dialog frees its child widgets on each return path, cancel included.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("velmorCanvasSizeDialog"));
    dialog.setWindowTitle(QObject::tr("Canvas Size"));
    dialog.setStyleSheet(dialog.styleSheet() + canvas_size_style());
    dialog.resize(453, 377);

    auto* content = new QWidget(&dialog);
    content->setObjectName(QStringLiteral("canvasSizeContent"));
    auto* current
        = section_label(QObject::tr("Current Size: %1")
                            .arg(format_image_data_size(state.document_width, state.document_height, state.format)),
            &dialog, "canvasSizeCurrentSizeLabel");
    auto* current_grid = size_grid(0, 5, 52);
    current_grid->addWidget(new QLabel(QObject::tr("Width"), &dialog), 0, 0);
    current_grid->addWidget(new QLabel(QObject::tr("%1 px").arg(state.document_width), &dialog), 0, 1);
    current_grid->addWidget(new QLabel(QObject::tr("Height"), &dialog), 1, 0);
    current_grid->addWidget(new QLabel(QObject::tr("%1 px").arg(state.document_height), &dialog), 1, 1);
    auto* separator = new QFrame(&dialog);
    separator->setObjectName(QStringLiteral("canvasSizeSeparator"));
    separator->setFrameShape(QFrame::HLine);
    // Left empty here because the text depends on spin boxes that do not exist yet;
    // refresh_new_size fills it in before the dialog is shown.
    widgets.new_size = section_label(QString(), &dialog, "canvasSizeNewSizeLabel");

    auto make_spin = [&dialog](char const* name, int value) {
        auto* spin = new QSpinBox(&dialog);
        spin->setObjectName(QLatin1String(name));
        // The range has to come before the value. A new QSpinBox stops at 99, so setting 800 first
        // would leave 99.
        spin->setRange(1, max_document_side);
        spin->setValue(value);
        configure_dialog_spinbox(spin, 84);
        return spin;
    };
    auto make_unit = [&dialog](char const* name) {
        auto* combo = new QComboBox(&dialog);
        combo->setObjectName(QLatin1String(name));
        // Pixels is the one unit on offer, so the spin box values go into the request without
        // conversion.
        combo->addItem(QObject::tr("Pixels"));
        combo->setMinimumWidth(160);
        return combo;
    };
    widgets.width = make_spin("canvasSizeWidthSpin", state.document_width);
    widgets.height = make_spin("canvasSizeHeightSpin", state.document_height);
    QComboBox* width_unit = make_unit("canvasSizeWidthUnitCombo");
    QComboBox* height_unit = make_unit("canvasSizeHeightUnitCombo");
    auto* new_grid = size_grid(42, 7, 38);
    new_grid->addWidget(new QLabel(QObject::tr("Width"), &dialog), 0, 0, Qt::AlignVCenter);
    new_grid->addWidget(widgets.width, 0, 1);
    new_grid->addWidget(width_unit, 0, 2);
    new_grid->addWidget(new QLabel(QObject::tr("Height"), &dialog), 1, 0, Qt::AlignVCenter);
    new_grid->addWidget(widgets.height, 1, 1);
    new_grid->addWidget(height_unit, 1, 2);

    widgets.relative = new QCheckBox(QObject::tr("Relative to current dimension"), &dialog);
    widgets.relative->setObjectName(QStringLiteral("canvasSizeRelativeCheck"));
    auto* relative_row = new QHBoxLayout();
    relative_row->setContentsMargins(45, 7, 0, 0);
    relative_row->setSpacing(0);
    relative_row->addWidget(widgets.relative);
    relative_row->addStretch();

    struct AnchorEntry {
        CanvasAnchor anchor;
        char const* tip;
    };
    // Listed row by row, so index / 3 and index % 3 give the grid cell: entry 5, the right anchor,
    // lands in row 1, column 2. Reordering entries moves the buttons but not their meaning, since
    // the id comes from the enum.
    static constexpr std::array<AnchorEntry, 9> anchor_table{{
        {CanvasAnchor::top_left, "Anchor top left"},
        {CanvasAnchor::top, "Anchor top"},
        {CanvasAnchor::top_right, "Anchor top right"},
        {CanvasAnchor::left, "Anchor left"},
        {CanvasAnchor::center, "Anchor center"},
        {CanvasAnchor::right, "Anchor right"},
        {CanvasAnchor::bottom_left, "Anchor bottom left"},
        {CanvasAnchor::bottom, "Anchor bottom"},
        {CanvasAnchor::bottom_right, "Anchor bottom right"},
    }};
    auto* anchor_grid = new QWidget(&dialog);
    anchor_grid->setObjectName(QStringLiteral("canvasSizeAnchorGrid"));
    auto* anchor_layout = new QGridLayout(anchor_grid);
    anchor_layout->setContentsMargins(0, 0, 0, 0);
    anchor_layout->setSpacing(0);
    widgets.anchors = new QButtonGroup(&dialog);
    // In an exclusive group a click on the checked button does not uncheck it, so once the centre
    // is checked below one anchor stays selected.
    widgets.anchors->setExclusive(true);
    for (int index = 0; index < static_cast<int>(anchor_table.size()); ++index) {
        auto* button = new QToolButton(anchor_grid);
        button->setObjectName(QStringLiteral("canvasSizeAnchorButton"));
        button->setIcon(canvas_anchor_icon(anchor_table[index].anchor));
        button->setIconSize(QSize(18, 18));
        button->setToolTip(QObject::tr(anchor_table[index].tip));
        button->setCheckable(true);
        // The enum value doubles as the button id, so the checked id can be cast straight back to
        // an anchor. It must not be -1: QButtonGroup would then assign an id of its own, and
        // checkedId uses -1 for no selection.
        widgets.anchors->addButton(button, static_cast<int>(anchor_table[index].anchor));
        anchor_layout->addWidget(button, index / 3, index % 3);
        button->setChecked(anchor_table[index].anchor == CanvasAnchor::center);
    }
    auto* anchor_row = new QHBoxLayout();
    anchor_row->setContentsMargins(0, 4, 0, 0);
    anchor_row->setSpacing(10);
    anchor_row->addWidget(new QLabel(QObject::tr("Anchor"), &dialog), 0, Qt::AlignTop);
    anchor_row->addWidget(anchor_grid, 0, Qt::AlignLeft | Qt::AlignTop);
    anchor_row->addStretch();

    auto* color_label = new QLabel(QObject::tr("Canvas extension color"), &dialog);
    // At least the column the rows above line up on, wider where the words
    // (or their translation) need it: a fixed width cut "color".
    color_label->ensurePolished();
    // The size hint is read after polishing, so it reflects the 11 px font from the style sheet. A
    // hint of 140 gives a 140 px column, while a hint of 90 stays at 116.
    color_label->setMinimumWidth(std::max(116, color_label->sizeHint().width()));
    widgets.color = new QComboBox(&dialog);
    widgets.color->setObjectName(QStringLiteral("canvasSizeExtensionColorCombo"));
    // This entry must stay at index 0: the handler opens the picker for that index, and a picked
    // colour is stored here. Its white matches the starting colour in state.
    widgets.color->addItem(QObject::tr("Other..."), QColor(Qt::white));
    widgets.color->addItem(QObject::tr("White"), QColor(Qt::white));
    widgets.color->addItem(QObject::tr("Black"), QColor(Qt::black));
    widgets.color->addItem(QObject::tr("Gray"), QColor(128, 128, 128));
    widgets.color->setFixedWidth(154);
    widgets.color->setCurrentIndex(0);
    widgets.swatch = new QPushButton(&dialog);
    widgets.swatch->setObjectName(QStringLiteral("canvasSizeExtensionColorSwatch"));
    widgets.swatch->setAccessibleName(QObject::tr("Canvas extension color"));
    widgets.swatch->setToolTip(QObject::tr("Choose canvas extension color"));
    widgets.swatch->setCursor(Qt::PointingHandCursor);
    widgets.swatch->setFocusPolicy(Qt::StrongFocus);
    widgets.swatch->setFixedSize(49, 24);
    widgets.swatch->setStyleSheet(swatch_style(state.extension_color));
    auto* color_row = new QHBoxLayout();
    color_row->setContentsMargins(0, 6, 0, 0);
    color_row->setSpacing(8);
    color_row->addWidget(color_label, 0, Qt::AlignVCenter);
    color_row->addWidget(widgets.color);
    color_row->addWidget(widgets.swatch);

    // Installing the layouts on content moves the labels and fields from the dialog to content as
    // their parent. The style rules still match, because they select descendants at any depth.
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->setSpacing(7);
    content_layout->addWidget(current);
    content_layout->addLayout(current_grid);
    content_layout->addWidget(separator);
    content_layout->addWidget(widgets.new_size);
    content_layout->addLayout(new_grid);
    content_layout->addLayout(relative_row);
    content_layout->addLayout(anchor_row);
    content_layout->addLayout(color_row);
    content_layout->addStretch();

    auto* button_column = new QWidget(&dialog);
    button_column->setObjectName(QStringLiteral("canvasSizeButtonColumn"));
    auto* ok = new QPushButton(QObject::tr("OK"), button_column);
    ok->setObjectName(QStringLiteral("canvasSizeOkButton"));
    ok->setDefault(true);
    ok->setFixedSize(73, 28);
    auto* cancel = new QPushButton(QObject::tr("Cancel"), button_column);
    cancel->setObjectName(QStringLiteral("canvasSizeCancelButton"));
    cancel->setFixedSize(73, 28);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* button_layout = new QVBoxLayout(button_column);
    button_layout->setContentsMargins(0, 1, 0, 0);
    button_layout->setSpacing(9);
    button_layout->addWidget(ok);
    button_layout->addWidget(cancel);
    button_layout->addStretch();

    auto* layout = new QHBoxLayout(&dialog);
    layout->setContentsMargins(15, 17, 14, 14);
    layout->setSpacing(12);
    layout->addWidget(content, 1, Qt::AlignTop);
    layout->addWidget(button_column, 0, Qt::AlignTop);

    // The spin boxes got their values before any handler was connected, so the first text has to
    // be set by hand.
    refresh_new_size(widgets, state);
    QObject::connect(widgets.width, &QSpinBox::valueChanged, &dialog, [&widgets, &state](int) { refresh_new_size(widgets, state); });
    QObject::connect(widgets.height, &QSpinBox::valueChanged, &dialog, [&widgets, &state](int) { refresh_new_size(widgets, state); });
    // Switches what the spin boxes mean while keeping the size they stand for. An 800 px document
    // with 1000 entered shows 200 once relative is on, and 1000 again when it is turned off.
    QObject::connect(widgets.relative, &QCheckBox::toggled, &dialog, [&widgets, &state](bool relative) {
        // The check box already has its new state when toggled fires, so a signal sent halfway
        // would mix the modes. For a document 600 px high, a height still at 600 would count as
        // 1200 while the width was being converted.
        QSignalBlocker const width_blocker(widgets.width);
        QSignalBlocker const height_blocker(widgets.height);
        if (relative) {
            int const a = widgets.width->value();
            int const b = widgets.height->value();
            // These bounds keep the total between 1 and max_document_side. For an 800 px document
            // the lowest difference is -799, which leaves a width of 1.
            widgets.width->setRange(1 - state.document_width, max_document_side - state.document_width);
            widgets.height->setRange(1 - state.document_height, max_document_side - state.document_height);
            widgets.width->setValue(a - state.document_width);
            widgets.height->setValue(b - state.document_height);
        } else {
            // Both totals are worked out before the ranges change, because setRange clamps the
            // current value. With 800 as the base, -200 must become 600; read after the change it
            // would already have been raised to 1.
            int const a = widgets.width->value() + state.document_width;
            int const b = widgets.height->value() + state.document_height;
            widgets.width->setRange(1, max_document_side);
            widgets.height->setRange(1, max_document_side);
            widgets.width->setValue(std::clamp(a, 1, max_document_side));
            widgets.height->setValue(std::clamp(b, 1, max_document_side));
        }
        // The blocked spin boxes reported nothing, so the size line is refreshed here, once both
        // values are converted.
        refresh_new_size(widgets, state);
    });

    auto choose_color = [&widgets, &state, &dialog] {
        QColor const chosen
            = QColorDialog::getColor(state.extension_color, &dialog, QObject::tr("Canvas Extension Color"));
        // Cancelling the picker returns an invalid colour, and the previous one then stays in
        // force.
        if (chosen.isValid()) {
            state.extension_color = chosen;
            widgets.color->setItemData(0, chosen);
            // Shows the picked colour as Other..., whichever entry was current. A change made in
            // code does not emit activated, so the picker does not open again.
            widgets.color->setCurrentIndex(0);
        }
        widgets.swatch->setStyleSheet(swatch_style(state.extension_color));
    };
    // activated fires on a user's choice even when the entry is already current, so Other... can
    // be chosen repeatedly to reopen the picker.
    QObject::connect(widgets.color, &QComboBox::activated, &dialog, [&widgets, &state, choose_color](int index) {
        if (index == 0) {
            choose_color();
            return;
        }
        state.extension_color = widgets.color->itemData(index).value<QColor>();
        widgets.swatch->setStyleSheet(swatch_style(state.extension_color));
    });
    QObject::connect(widgets.swatch, &QPushButton::clicked, &dialog, choose_color);

    // With the width focused and selected, the first typed digits replace the current value.
    widgets.width->setFocus();
    widgets.width->selectAll();
    // Closing the window or pressing Escape counts as a rejection, just like Cancel.
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    CanvasSizeRequest request;
    // The request carries full sizes in both modes, so its reader need not know about the relative
    // check box.
    request.width = new_width(widgets, state);
    request.height = new_height(widgets, state);
    // checkedId gives -1 when no button is checked, and the centre is used then.
    int const anchor = widgets.anchors->checkedId();
    request.anchor = static_cast<CanvasAnchor>(anchor < 0 ? static_cast<int>(CanvasAnchor::center) : anchor);
    request.extension_color = state.extension_color;
    return request;
}

} // namespace velmor::ui
