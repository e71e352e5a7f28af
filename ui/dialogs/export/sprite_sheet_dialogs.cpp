/*
 * Builds the sprite sheet import and export option dialogs inside the dark dialog chrome. Both
 * follow one order: sprite_dialog_layouts installs the chrome and an empty form, rows are added to
 * the form, and sprite_dialog_buttons puts the buttons beneath it. The import dialog also recounts
 * the grid on each change and allows OK only while at least one cell fits. The options are read
 * from the widgets after acceptance, while the dialog on the stack still keeps them alive.
 */
#include "ui/dialogs/export/sprite_sheet_dialogs.h"

#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct SpriteSheetText {
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::SpriteSheetDialogs)
};

// Neither pointer is owned here; the layouts belong to the dialog and must not be used after it is
// gone.
struct SpriteDialogLayouts {
    QVBoxLayout* content = nullptr;
    QFormLayout* form = nullptr;
};

SpriteDialogLayouts sprite_dialog_layouts(QDialog& dialog, QString const& title)
{
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content = install_dark_dialog_chrome(dialog, outer, title, DialogChromeCloseMode::Close);
    content->setSpacing(10);
    // Created without a parent; addLayout below hands it over to the content layout.
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    content->addLayout(form);
    dialog.resize(340, 200);
    return {content, form};
}

QSpinBox* sprite_dialog_spin(QDialog& dialog, char const* name, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox(&dialog);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setValue(value);
    configure_dialog_spinbox(box, 88);
    return box;
}

QDialogButtonBox* sprite_dialog_buttons(QDialog& dialog, SpriteDialogLayouts const& layouts)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The form already sits in the content layout, so the buttons come below it, even below rows
    // added to the form later.
    layouts.content->addWidget(buttons);
    return buttons;
}

} // namespace

std::optional<SpriteSheetExportOptions> prompt_sprite_sheet_export_options(QWidget* parent, int frame_count)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("spriteSheetExportDialog"));
    SpriteDialogLayouts const layouts = sprite_dialog_layouts(dialog, SpriteSheetText::tr("Export Sprite Sheet"));
    QFormLayout* form = layouts.form;
    auto* summary
        = new QLabel(SpriteSheetText::tr("%1 frames, one per visible top-level layer").arg(frame_count), &dialog);
    summary->setWordWrap(true);
    // As wide as its one line, up to a limit: the dialog does not ask its rows
    // for the height a width needs, so a sentence wrapped by a narrow dialog
    // kept the height of one line and lost the rest.
    summary->ensurePolished();
    // Polishing first applies the style's font, so the text is measured in the font it will be
    // drawn with.
    summary->setMinimumWidth(std::min(summary->fontMetrics().horizontalAdvance(summary->text()) + 2, 480));
    form->addRow(summary);
    // Starts with a roughly square grid: 10 frames have a root of 3.16, which rounds up to 4
    // columns and so gives 3 rows. Zero frames count as one, and very large counts stop at 64.
    int const square = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(frame_count, 1)))));
    // The range does not depend on the frame count; compose_sprite_sheet cuts a larger column
    // number down to the frames there are.
    QSpinBox* columns = sprite_dialog_spin(dialog, "spriteSheetColumnsSpin", 1, 64, std::clamp(square, 1, 64));
    QSpinBox* padding = sprite_dialog_spin(dialog, "spriteSheetPaddingSpin", 0, 64, 0);
    padding->setSuffix(QStringLiteral(" px"));
    auto* transparent = new QCheckBox(SpriteSheetText::tr("Transparent background"), &dialog);
    transparent->setObjectName(QStringLiteral("spriteSheetTransparentCheck"));
    transparent->setChecked(true);
    form->addRow(SpriteSheetText::tr("Columns:"), columns);
    form->addRow(SpriteSheetText::tr("Padding:"), padding);
    form->addRow(transparent);
    sprite_dialog_buttons(dialog, layouts);
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return SpriteSheetExportOptions{columns->value(), padding->value(), transparent->isChecked()};
}

std::optional<SpriteSheetImportOptions> prompt_sprite_sheet_import_options(QWidget* parent, QSize image_size)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("spriteSheetImportDialog"));
    SpriteDialogLayouts const layouts = sprite_dialog_layouts(dialog, SpriteSheetText::tr("Sprite Sheet to Layers"));
    QFormLayout* form = layouts.form;
    // Each side has its own bound, so a cell can't be set larger than the image. An invalid size
    // such as -1 becomes 1 to keep the range valid, and an image 20 pixels wide starts with a cell
    // width of 20 instead of 32.
    int const widest = std::max(1, image_size.width());
    int const tallest = std::max(1, image_size.height());
    QSpinBox* width = sprite_dialog_spin(dialog, "spriteSheetCellWidthSpin", 1, widest, std::min(32, widest));
    QSpinBox* height = sprite_dialog_spin(dialog, "spriteSheetCellHeightSpin", 1, tallest, std::min(32, tallest));
    // Margin and spacing are not bound to the image size, so a large margin can leave no room for
    // a cell; recount then disables OK.
    QSpinBox* margin = sprite_dialog_spin(dialog, "spriteSheetMarginSpin", 0, 1024, 0);
    QSpinBox* spacing = sprite_dialog_spin(dialog, "spriteSheetSpacingSpin", 0, 1024, 0);
    form->addRow(SpriteSheetText::tr("Cell width:"), width);
    form->addRow(SpriteSheetText::tr("Cell height:"), height);
    form->addRow(SpriteSheetText::tr("Margin:"), margin);
    form->addRow(SpriteSheetText::tr("Spacing:"), spacing);
    auto* count = new QLabel(&dialog);
    count->setObjectName(QStringLiteral("spriteSheetCountLabel"));
    form->addRow(count);
    QPushButton* ok = sprite_dialog_buttons(dialog, layouts)->button(QDialogButtonBox::Ok);
    // Captures the widget pointers by value, so each call returns what the boxes hold at that
    // moment; it serves both the live count and the final result.
    auto read = [=] {
        return SpriteSheetImportOptions{width->value(), height->value(), margin->value(), spacing->value()};
    };
    auto recount = [=] {
        // Only sizes go in, not pixels, so cells that slice_sprite_sheet skips as fully
        // transparent are still counted; the import may yield fewer layers than the label says.
        SpriteSheetGrid const grid = count_sprite_sheet_cells(image_size.width(), image_size.height(), read());
        // The cast comes before the multiplication, so the product is formed in 64 bits.
        count->setText(SpriteSheetText::tr("%1 x %2 = %3 cells")
                           .arg(grid.columns)
                           .arg(grid.rows)
                           .arg(static_cast<long long>(grid.columns) * grid.rows));
        ok->setEnabled(grid.columns > 0 && grid.rows > 0);
    };
    for (QSpinBox* box : {width, height, margin, spacing}) {
        // The dialog is the context object, so the connections end with it.
        QObject::connect(box, &QSpinBox::valueChanged, &dialog, recount);
    }
    // The boxes got their values before they were connected, so without this call the label would
    // be blank and OK unchecked against the grid until the first edit.
    recount();
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return read();
}

} // namespace velmor::ui
