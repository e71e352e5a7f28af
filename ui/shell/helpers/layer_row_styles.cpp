#include "ui/shell/helpers/layer_row_styles.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace velmor::ui {

void set_text_smoothing_combo_value(QComboBox* combo, int value)
{
    if (combo == nullptr) {
        return;
    }
    QSignalBlocker const blocker(combo);
    int index = combo->findData(std::clamp(value, 0, 16), Qt::UserRole);
    if (index < 0) {
        index = combo->findData(3, Qt::UserRole);
    }
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

namespace {

// The three looks of a row, held once by the list: a row only names its look.
// A style sheet of a row's own would make every widget in it resolve its
// style again, which was most of the time a tab switch spent on its rows.
QString const row_look_rules = QStringLiteral(
    "QWidget#layerRowWidget { background: #242628; border-bottom: 1px solid #303338; }"
    " QWidget#layerRowWidget[layerRowLook=\"group\"] { background: #292d31; }"
    " QWidget#layerRowWidget[layerRowLook=\"selected\"] { background: #3c4651; border-bottom: 1px solid #4f91ca; }");

} // namespace

void restyle_layer_rows(QListWidget* list)
{
    if (list == nullptr) {
        return;
    }
    if (!list->styleSheet().contains(row_look_rules)) {
        list->setStyleSheet(list->styleSheet() + row_look_rules);
    }
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        QWidget* widget = list->itemWidget(item);
        if (widget == nullptr) {
            continue;
        }
        bool const group = item->data(Qt::UserRole + 2).toBool();
        QString const look = item->isSelected() ? QStringLiteral("selected")
            : group                             ? QStringLiteral("group")
                                                : QStringLiteral("plain");
        // A new look re-polishes the row alone, and only when it changed.
        if (widget->property("layerRowLook").toString() != look) {
            widget->setProperty("layerRowLook", look);
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
            widget->update();
        }
        if (auto* name = widget->findChild<QLabel*>(QStringLiteral("layerRowName"))) {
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
