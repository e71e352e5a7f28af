/*
 * Runs the open and save dialogs and hands back the chosen paths. Each getter builds a
 * `QFileDialog` on the stack, has `configure_file_dialog` set its modes, size and starting place,
 * and then runs it through `run_file_dialog`; the save path also swaps the name field for a combo
 * box in between. The adjustments to the toolkit's own widgets find them by object name or type
 * and do nothing when they aren't there, as with a platform dialog. Column fitting is therefore
 * tried twice, at configuration and again once the dialog's event loop runs.
 */
#include "ui/shell/dialogs/file_dialogs.h"

#include "ui/shell/dialogs/dialog_position.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

namespace velmor::ui {

namespace {

// Puts `to` in the place of `from`, searching nested layouts depth first, and tells whether it was
// found. The flag keeps each `replaceWidget` call to its own level; the loop goes into the levels
// below.
bool replace_in_layout(QLayout* layout, QWidget* from, QWidget* to)
{
    if (layout == nullptr) {
        return false;
    }
    if (QLayoutItem* old = layout->replaceWidget(from, to, Qt::FindDirectChildrenOnly)) {
        // The layout hands back the item that held the old widget, and the caller has to delete
        // it; the widget itself lives on.
        delete old;
        return true;
    }
    for (int i = 0; i < layout->count(); ++i) {
        // Items that hold a widget or a spacer have no layout and give null, which the check at
        // the top turns into false.
        if (replace_in_layout(layout->itemAt(i)->layout(), from, to)) {
            return true;
        }
    }
    return false;
}

// Splits the path into folder and name: "/work/pics/a.png" opens "/work/pics" and selects "a.png".
// The file needn't exist, as a save may create it; when the folder doesn't exist, the dialog stays
// where it is and only the name is set.
void go_to_path(QFileDialog& dialog, QString const& path)
{
    QFileInfo const info(path);
    if (info.absoluteDir().exists()) {
        dialog.setDirectory(info.absolutePath());
    }
    if (!info.fileName().isEmpty()) {
        dialog.selectFile(info.fileName());
    }
}

// The places on the left ("Computer" and the home folder) are as wide as
// their names, up to a third of the dialog's first width.
void fit_places(QFileDialog& dialog)
{
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (places == nullptr) {
        return;
    }
    int const scroll = places->verticalScrollBar()->isVisible() ? places->verticalScrollBar()->width() : 0;
    int const needed = places->sizeHintForColumn(0) + 2 * places->frameWidth() + scroll;
    places->setMinimumWidth(std::min(needed, 250));
}

// The toolkit's own dialog gives the size, type and date columns fixed widths
// that cut "Photoshop image" and a full date; they take the width their
// texts need each time a folder has been read, and the name column the rest.
void fit_detail_columns(QFileDialog& dialog)
{
    // Runs before the guard below, so the second call measures the places again, by then with the
    // scroll bar's real visibility.
    fit_places(dialog);
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (list == nullptr || model == nullptr || list->property("velmor.fitsDetailColumns").toBool()) {
        return;
    }
    // Marks the list so that the later call doesn't connect the model a second time.
    list->setProperty("velmor.fitsDetailColumns", true);
    auto const fit = [list] {
        int others = 0;
        // Column 0, the name, is left out and sized last from what remains.
        for (int column = 1; column < list->model()->columnCount(); ++column) {
            list->resizeColumnToContents(column);
            others += list->header()->sectionSize(column);
        }
        // The name column takes what is left, once the list has its width.
        if (list->isVisible()) {
            // With a viewport of 500 and other columns taking 320, the name gets 180; if they took
            // 420, it would still get 150 and the list would scroll sideways.
            list->header()->resizeSection(0, std::max(list->viewport()->width() - others, 150));
        }
    };
    // With the list as context, the connection ends when the list is destroyed, so the captured
    // pointer isn't used after that.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, list, fit);
    fit();
}

int run_file_dialog(QFileDialog& dialog)
{
    remember_dialog_position(dialog);
    // Without a platform dialog the toolkit may build its widgets only when
    // the dialog is first shown.
    QTimer::singleShot(0, &dialog, [&dialog] { fit_detail_columns(dialog); });
    return dialog.exec();
}

} // namespace

void configure_file_dialog(QFileDialog& dialog, QString const& object_name, QString const& initial_path,
    QFileDialog::AcceptMode accept_mode, QFileDialog::FileMode file_mode, QString const* selected_filter)
{
    if (!object_name.isEmpty()) {
        dialog.setObjectName(object_name);
    }
    if (QGuiApplication::platformName().compare(QLatin1String("offscreen"), Qt::CaseInsensitive) == 0) {
        // This option decides which widgets exist, so it is set before the modes, the directory
        // and everything else that touches them.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    }
    dialog.setAcceptMode(accept_mode);
    dialog.setFileMode(file_mode);
    dialog.resize(760, 520);
    fit_detail_columns(dialog);
    if (!initial_path.isEmpty()) {
        QFileInfo const info(initial_path);
        // Saving splits the path into folder and name whether or not the file exists. Opening
        // looks at what is there: a folder is entered, an existing file is selected in its folder,
        // and a path that doesn't exist is passed on as a directory.
        if (accept_mode == QFileDialog::AcceptSave) {
            go_to_path(dialog, initial_path);
        } else if (info.isDir()) {
            dialog.setDirectory(info.absoluteFilePath());
        } else if (!info.exists()) {
            dialog.setDirectory(initial_path);
        } else {
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    if (selected_filter != nullptr && !selected_filter->isEmpty()) {
        dialog.selectNameFilter(*selected_filter);
    }
}

bool install_recent_file_name_combo(QFileDialog& dialog, QList<QString> const& recent_files)
{
    if (!dialog.testOption(QFileDialog::DontUseNativeDialog) || recent_files.isEmpty()) {
        return false;
    }
    QList<QString> paths;
    for (QString const& file : recent_files) {
        QString const path = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
        // Compared as absolute paths, so with "/work" as the current folder "a.png" and
        // "/work/a.png" make one entry. The first of them keeps its place in the list.
        if (!path.isEmpty() && !paths.contains(path)) {
            paths.append(path);
        }
    }
    auto* line_edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (paths.isEmpty() || line_edit == nullptr || line_edit->parentWidget() == nullptr) {
        return false;
    }
    QWidget* const holder = line_edit->parentWidget();
    auto* combo = new QComboBox(holder);
    combo->setObjectName(QStringLiteral("saveAsRecentFileNameCombo"));
    combo->setEditable(true);
    // Names typed by the user don't become entries of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizePolicy(line_edit->sizePolicy());
    for (QString const& path : paths) {
        combo->addItem(path, path);
        combo->setItemData(combo->count() - 1, path, Qt::ToolTipRole);
    }
    // The first entry added to an empty combo box becomes its current text. This puts the dialog's
    // own name back, so the dialog has to be given its initial file before this function runs.
    combo->setEditText(line_edit->text());
    // Nothing of the dialog has changed up to here, so on failure dropping the combo box leaves
    // the plain field working.
    if (!replace_in_layout(holder->layout(), line_edit, combo)) {
        delete combo;
        return false;
    }
    // The dialog keeps reading the name from its own field, so the two stay in step.
    line_edit->hide();
    QObject::connect(combo, &QComboBox::editTextChanged, line_edit, [line_edit](QString const& text) {
        // Ends the echo: a typed letter goes to the field, whose change comes back to the combo
        // box and finds the same text there. Setting it again would move the cursor while the user
        // types.
        if (line_edit->text() != text) {
            line_edit->setText(text);
        }
    });
    QObject::connect(line_edit, &QLineEdit::textChanged, combo, [combo](QString const& text) {
        if (combo->currentText() != text) {
            combo->setEditText(text);
        }
    });
    // `activated` comes only from a choice by the user, not from text set by code. The chosen full
    // path is split, and the bare name returns to the combo box through the hidden field.
    QObject::connect(combo, &QComboBox::activated, &dialog, [&dialog, combo](int index) {
        go_to_path(dialog, combo->itemData(index).toString());
    });
    return true;
}

static QList<QString> run_open_file_dialog(QWidget* parent, QString const& caption, QString const& initial_path,
    QString const& filter, QString* selected_filter, QString const& object_name, QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    configure_file_dialog(dialog, object_name, initial_path, QFileDialog::AcceptOpen, mode, selected_filter);
    // Returns before the caller's filter is written, which is what leaves it untouched on cancel.
    if (run_file_dialog(dialog) != QDialog::Accepted) {
        return {};
    }
    if (selected_filter != nullptr) {
        *selected_filter = dialog.selectedNameFilter();
    }
    return dialog.selectedFiles();
}

QString get_open_file_name(QWidget* parent, QString const& caption, QString const& initial_path,
    QString const& filter, QString* selected_filter, QString const& object_name)
{
    QList<QString> const files = run_open_file_dialog(
        parent, caption, initial_path, filter, selected_filter, object_name, QFileDialog::ExistingFile);
    return files.isEmpty() ? QString() : files.first();
}

QList<QString> get_open_file_names(QWidget* parent, QString const& caption, QString const& initial_path,
    QString const& filter, QString* selected_filter, QString const& object_name)
{
    return run_open_file_dialog(
        parent, caption, initial_path, filter, selected_filter, object_name, QFileDialog::ExistingFiles);
}

QString get_save_file_name(QWidget* parent, QString const& caption, QString const& initial_path,
    QString const& filter, QString* selected_filter, QString const& object_name, QList<QString> const& recent_files,
    QString const& default_suffix)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    configure_file_dialog(
        dialog, object_name, initial_path, QFileDialog::AcceptSave, QFileDialog::AnyFile, selected_filter);
    dialog.setDefaultSuffix(default_suffix);
    // Comes after the configuration because it copies the name set there. Its result isn't needed:
    // on false the dialog simply keeps its ordinary field.
    install_recent_file_name_combo(dialog, recent_files);
    if (run_file_dialog(dialog) != QDialog::Accepted) {
        return {};
    }
    if (selected_filter != nullptr) {
        *selected_filter = dialog.selectedNameFilter();
    }
    QStringList const files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace velmor::ui
