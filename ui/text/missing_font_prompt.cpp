/*
 * Builds a modal warning that lists the missing families and reports whether the user chose to go
 * on.
 */
#include "ui/text/missing_font_prompt.h"

#include "ui/shell/dialogs/dialog_position.h"

#include <QMessageBox>
#include <QPushButton>

namespace velmor::ui {

bool confirm_missing_psd_text_fonts(QWidget* parent, QStringList const& missing)
{
    if (missing.isEmpty()) {
        return true;
    }
    QMessageBox box(parent);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setObjectName(QStringLiteral("missingPsdTextFontMessageBox"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QObject::tr("Missing Font"));
    // Family names come from the file: shown, never read as markup.
    box.setTextFormat(Qt::PlainText);
    if (missing.size() == 1) {
        box.setText(QObject::tr("Velmor can't locate the font \"%1\". Editing this PSD raster preview will "
                                "substitute another font. Continue?")
                        .arg(missing.constFirst()));
    } else {
        // The names are joined in the order given, with repeats kept.
        box.setText(QObject::tr("Velmor can't locate these fonts: %1. Editing this PSD raster preview will "
                                "substitute other fonts. Continue?")
                        .arg(missing.join(QStringLiteral(", "))));
    }
    // The box owns the button, and the pointer is kept so the result can be compared with it while
    // the box still exists.
    QPushButton* continue_button = box.addButton(QObject::tr("Continue"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(continue_button);
    // Escape and the window's close button then count as a click on Cancel, so the comparison at
    // the end gives false.
    box.setEscapeButton(QMessageBox::Cancel);
    exec_dialog(box);
    return box.clickedButton() == continue_button;
}

} // namespace velmor::ui
