#pragma once

#include <QList>
#include <QMessageBox>
#include <QSet>
#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmor::ui {

// The pieces the library managers and the style browser share.
// Texts are English source texts translated in the context "QObject".

QPushButton* make_manager_button(QWidget* parent, char const* text, char const* object_name,
    char const* tool_tip = nullptr);

// A box with one OK button and, when given, the details as its detailed text.
void show_manager_message(QWidget* parent, QMessageBox::Icon icon, QString const& title, QString const& text,
    QString const& details = {});

// Return in one of the manager's fields (a name, a folder, a spin box)
// confirms that field and leaves the manager open: the key stops at the
// dialog instead of pressing its default button ("Use …"), which would close
// it. On a button or in the list, Return still does what it does there.
void keep_return_in_manager_fields(QDialog& dialog);

// Sets the text without an editingFinished or textChanged of its own.
void set_text_quietly(QLineEdit* edit, QString const& text);

// Top-level bold rows of one stored folder name each, as the entries come:
// `row_for` finds or appends the row of a folder, `finish` labels each
// "%1 (%2)" with its child count and opens it unless the user had it closed.
class FolderRows {
public:
    FolderRows(QTreeWidget* tree, int folder_name_role, int is_folder_role);
    QTreeWidgetItem* row_for(QString const& folder);
    void finish(QSet<QString> const& collapsed);

private:
    QTreeWidget* tree_;
    int name_role_;
    int flag_role_;
    QList<QTreeWidgetItem*> rows_;
};

// The names of the top-level folder rows that are closed now.
QSet<QString> collapsed_folder_rows(QTreeWidget* tree, int folder_name_role, int is_folder_role);

// The report of a manager's restore command, counts in English source texts
// with %n: what was restored, what was reset, and the line for a set that is
// still incomplete; `none_text` when there was nothing to do.
struct FactoryRestoreTexts {
    char const* title;
    char const* restored;
    char const* reset;
    char const* incomplete;
    char const* none;
};
void report_factory_restore(QWidget* parent, FactoryRestoreTexts const& texts, int restored, int reset,
    bool complete);

} // namespace velmor::ui
