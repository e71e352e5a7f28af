#include "ui/libraries/shared/manager_widgets.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace velmor::ui {

QPushButton* make_manager_button(QWidget* parent, char const* text, char const* object_name, char const* tool_tip)
{
    auto* button = new QPushButton(QCoreApplication::translate("QObject", text), parent);
    button->setObjectName(QLatin1String(object_name));
    if (tool_tip != nullptr) {
        button->setToolTip(QCoreApplication::translate("QObject", tool_tip));
    }
    return button;
}

void show_manager_message(QWidget* parent, QMessageBox::Icon icon, QString const& title, QString const& text,
    QString const& details)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    if (!details.isEmpty()) {
        set_message_details(box, details);
    }
    exec_dialog(box);
}

namespace {

// A field takes Return as the end of an edit; the toolkit then hands the key
// on to the dialog, whose default button takes it.
bool is_text_field(QWidget const* widget, QWidget const* dialog)
{
    for (; widget != nullptr && widget != dialog; widget = widget->parentWidget()) {
        if (qobject_cast<QLineEdit const*>(widget) != nullptr || qobject_cast<QAbstractSpinBox const*>(widget) != nullptr) {
            return true;
        }
        if (auto const* combo = qobject_cast<QComboBox const*>(widget); combo != nullptr && combo->isEditable()) {
            return true;
        }
    }
    return false;
}

class ReturnInFieldsFilter final : public QObject {
public:
    explicit ReturnInFieldsFilter(QDialog* dialog)
        : QObject(dialog)
        , dialog_(dialog)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::KeyPress) {
            auto const* key = static_cast<QKeyEvent const*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && is_text_field(QApplication::focusWidget(), dialog_)) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* dialog_;
};

} // namespace

void keep_return_in_manager_fields(QDialog& dialog)
{
    dialog.installEventFilter(new ReturnInFieldsFilter(&dialog));
}

void set_text_quietly(QLineEdit* edit, QString const& text)
{
    bool const was_blocked = edit->blockSignals(true);
    edit->setText(text);
    edit->blockSignals(was_blocked);
}

FolderRows::FolderRows(QTreeWidget* tree, int folder_name_role, int is_folder_role)
    : tree_(tree)
    , name_role_(folder_name_role)
    , flag_role_(is_folder_role)
{
}

QTreeWidgetItem* FolderRows::row_for(QString const& folder)
{
    auto found = std::find_if(rows_.begin(), rows_.end(),
        [&](QTreeWidgetItem* row) { return row->data(0, name_role_).toString() == folder; });
    if (found != rows_.end()) {
        return *found;
    }
    auto* row = new QTreeWidgetItem(tree_);
    row->setData(0, name_role_, folder);
    row->setData(0, flag_role_, true);
    QFont font = row->font(0);
    font.setWeight(QFont::Bold);
    row->setFont(0, font);
    rows_ << row;
    return row;
}

void FolderRows::finish(QSet<QString> const& collapsed)
{
    for (QTreeWidgetItem* row : rows_) {
        QString const folder = row->data(0, name_role_).toString();
        row->setText(0, QCoreApplication::translate("QObject", "%1 (%2)").arg(folder).arg(row->childCount()));
        row->setExpanded(!collapsed.contains(folder));
    }
}

QSet<QString> collapsed_folder_rows(QTreeWidget* tree, int folder_name_role, int is_folder_role)
{
    QSet<QString> collapsed;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->data(0, is_folder_role).toBool() && !item->isExpanded()) {
            collapsed.insert(item->data(0, folder_name_role).toString());
        }
    }
    return collapsed;
}

void report_factory_restore(QWidget* parent, FactoryRestoreTexts const& texts, int restored, int reset,
    bool complete)
{
    auto tr_n = [](char const* text, int n) { return QCoreApplication::translate("QObject", text, nullptr, n); };
    QString const title = tr_n(texts.title, -1);
    QString const incomplete = tr_n(texts.incomplete, -1);
    if (restored == 0 && reset == 0) {
        show_manager_message(parent, complete ? QMessageBox::Information : QMessageBox::Warning, title,
            complete ? tr_n(texts.none, -1) : incomplete);
        return;
    }
    QStringList lines;
    if (restored > 0) {
        lines << tr_n(texts.restored, restored);
    }
    if (reset > 0) {
        lines << tr_n(texts.reset, reset);
    }
    if (!complete) {
        lines << incomplete;
    }
    show_manager_message(parent, complete ? QMessageBox::Information : QMessageBox::Warning, title,
        lines.join(QLatin1Char('\n')));
}

} // namespace velmor::ui
