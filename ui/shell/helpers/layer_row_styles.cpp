/*
 * Brings Qt widgets in line with state held elsewhere: a smoothing value shown in a combo box, and
 * the selection, current item and group flag of a layer list shown in each row widget's colours
 * and name font. Both functions do nothing on a null widget.
 */
#include "ui/shell/helpers/layer_row_styles.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace velmor::ui {

void set_text_smoothing_combo_value(QComboBox* combo, int value)
{
    if (combo == nullptr) {
        return;
    }
    QSignalBlocker const blocker(combo);
    // 40 is looked up as 16 and -2 as 0; a value in between that no item carries gives -1 and
    // moves on to the fallbacks.
    int index = combo->findData(std::clamp(value, 0, 16), Qt::UserRole);
    if (index < 0) {
        index = combo->findData(3, Qt::UserRole);
    }
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

void restyle_layer_rows(QListWidget* list)
{
    if (list == nullptr) {
        return;
    }
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        QWidget* widget = list->itemWidget(item);
        if (widget == nullptr) {
            continue;
        }
        bool const group = item->data(Qt::UserRole + 2).toBool();
        bool const selected = item->isSelected();
        // Selection outranks the group flag, so a selected group looks like any other selected
        // row.
        QString const background = selected ? QStringLiteral("#3c4651") : group ? QStringLiteral("#292d31")
                                                                                : QStringLiteral("#242628");
        QString const border = selected ? QStringLiteral("#4f91ca") : QStringLiteral("#303338");
        QString const style
            = QStringLiteral("QWidget#layerRowWidget { background: %1; border-bottom: 1px solid %2; }")
                  .arg(background, border);
        // Setting a style sheet re-polishes the whole row: only when it differs.
        if (widget->styleSheet() != style) {
            widget->setStyleSheet(style);
        }
        if (auto* name = widget->findChild<QLabel*>(QStringLiteral("layerRowName"))) {
            // Bold follows the current item, not the selection: with three plain rows selected, at
            // most one name is bold.
            QFont::Weight const weight = list->currentItem() == item || group ? QFont::Bold : QFont::Normal;
            if (name->font().weight() != weight) {
                QFont font = name->font();
                font.setWeight(weight);
                name->setFont(font);
            }
        }
    }
}

} // namespace velmor::ui
