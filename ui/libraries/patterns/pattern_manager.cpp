/*
 * Builds and runs a modal dialog that shows the pattern library as a tree of folders and patterns,
 * with a preview and editable details beside it. The library holds the data: a handler reads the
 * selection as storage ids, asks the library for the change, then rebuilds the tree and refreshes
 * the details from the library's entries. The lambdas share the widgets and three local variables
 * by reference, which works because the function stays in exec() until the dialog closes.
 * Rebuilding runs with the tree's signals blocked, so a details refresh has to follow it.
 */
#include "ui/libraries/patterns/pattern_manager.h"

#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/patterns/pattern_preview.h"
#include "ui/libraries/shared/manager_widgets.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmor::ui {
namespace {

// 256 is Qt::UserRole, the first role Qt leaves to applications. Pattern rows carry their storage
// id under storage_role, and folder rows are told apart by a true value under folder_role.
constexpr int storage_role = 256;
constexpr int folder_role = 257;

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct PatternManagerText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

// Gives an empty string for a null item or a folder row, so callers need just one test. The folder
// flag is looked at first, so whatever a folder row holds under storage_role is never taken for a
// pattern id.
QString storage_id_of(QTreeWidgetItem const* item)
{
    if (item == nullptr || item->data(0, folder_role).toBool()) {
        return {};
    }
    return item->data(0, storage_role).toString();
}

// Turns the selected rows into distinct storage ids, with a folder standing for the patterns
// directly inside it. When a folder holding a and b is selected together with a itself, the result
// has a and b once each; without the duplicate test, a would be counted and processed twice.
QList<QString> selected_pattern_storage_ids(QTreeWidget* tree)
{
    QList<QString> ids;
    auto take = [&](QTreeWidgetItem const* item) {
        QString const id = storage_id_of(item);
        if (!id.isEmpty() && !ids.contains(id)) {
            ids << id;
        }
    };
    for (QTreeWidgetItem* item : tree->selectedItems()) {
        if (item->data(0, folder_role).toBool()) {
            for (int i = 0; i < item->childCount(); ++i) {
                take(item->child(i));
            }
        } else {
            take(item);
        }
    }
    return ids;
}

// Lists each format in lower and upper case, such as "*.png *.PNG", because file name filters can
// be case-sensitive on some platforms. Patterns that come out equal are listed once, and the
// spaces suit Qt's file filter syntax.
QString image_name_patterns()
{
    QStringList patterns;
    for (QByteArray const& format : QImageReader::supportedImageFormats()) {
        for (QString const& pattern : {QStringLiteral("*.") + QString::fromLatin1(format).toLower(),
                 QStringLiteral("*.") + QString::fromLatin1(format).toUpper()}) {
            if (!patterns.contains(pattern)) {
                patterns << pattern;
            }
        }
    }
    return patterns.join(QLatin1Char(' '));
}

} // namespace

QString request_pattern_manager(QWidget* parent, PatternLibrary& library, QString const& pattern_id,
    std::function<void(QString const&, PixelBuffer const&)> open_as_image)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("patternManagerDialog"));
    dialog.setWindowTitle(PatternManagerText::tr("Patterns"));
    dialog.setModal(true);

    auto* columns = new QHBoxLayout(&dialog);
    auto* tree = new QTreeWidget(&dialog);
    tree->setObjectName(QStringLiteral("patternManagerTree"));
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setIconSize(QSize(40, 40));
    tree->setIndentation(14);
    tree->setMinimumWidth(300);
    columns->addWidget(tree, 1);

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 2);
    auto* preview = new PatternPreview(&dialog);
    preview->setObjectName(QStringLiteral("patternManagerPreview"));
    preview->setMinimumSize(300, 180);
    preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    preview->setToolTip(PatternManagerText::tr("Drag to pan. Mouse wheel zooms. Double-click resets the view."));
    right->addWidget(preview, 1);

    auto* form = new QFormLayout;
    right->addLayout(form);
    auto* name_edit = new QLineEdit(&dialog);
    name_edit->setObjectName(QStringLiteral("patternManagerNameEdit"));
    form->addRow(PatternManagerText::tr("Name:"), name_edit);
    auto* folder_edit = new QLineEdit(&dialog);
    folder_edit->setObjectName(QStringLiteral("patternManagerFolderEdit"));
    folder_edit->setPlaceholderText(PatternManagerText::tr("No folder"));
    folder_edit->setToolTip(
        PatternManagerText::tr("Folder for the selected pattern(s); leave empty to remove them from folders"));
    form->addRow(PatternManagerText::tr("Folder:"), folder_edit);
    auto* size_label = new QLabel(&dialog);
    size_label->setObjectName(QStringLiteral("patternManagerSizeLabel"));
    form->addRow(PatternManagerText::tr("Size:"), size_label);

    auto* row = new QHBoxLayout;
    right->addLayout(row);
    auto button = [&](char const* text, char const* name, char const* tip) {
        return make_manager_button(&dialog, text, name, tip);
    };
    // QT_TRANSLATE_NOOP just marks the text for the translation tools and passes the literal on
    // unchanged. Its context has to stay "QObject", the same one PatternManagerText uses, for the
    // texts of this dialog to be found together.
    QPushButton* import_button = button(QT_TRANSLATE_NOOP("QObject", "Import\u2026"), "patternManagerImportButton",
        QT_TRANSLATE_NOOP("QObject", "Import Photoshop .pat pattern files or images"));
    QPushButton* open_button = button(QT_TRANSLATE_NOOP("QObject", "Open as Image"), "patternManagerOpenImageButton",
        QT_TRANSLATE_NOOP("QObject", "Open the selected pattern's texture as a new image"));
    open_button->setVisible(bool(open_as_image));
    QPushButton* duplicate_button
        = button(QT_TRANSLATE_NOOP("QObject", "Duplicate"), "patternManagerDuplicateButton", nullptr);
    QPushButton* delete_button = button(QT_TRANSLATE_NOOP("QObject", "Delete"), "patternManagerDeleteButton",
        QT_TRANSLATE_NOOP("QObject", "Delete the selected patterns or folders (Del)"));
    row->addWidget(import_button);
    row->addWidget(open_button);
    row->addStretch(1);
    row->addWidget(duplicate_button);
    row->addWidget(delete_button);
    QPushButton* restore_button
        = button(QT_TRANSLATE_NOOP("QObject", "Restore Default Patterns"), "patternManagerRestoreButton",
            QT_TRANSLATE_NOOP("QObject", "Bring back deleted built-in patterns and reset changed defaults"));
    right->addWidget(restore_button, 0, Qt::AlignLeft);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton* use_button = box->addButton(PatternManagerText::tr("Use Pattern"), QDialogButtonBox::AcceptRole);
    use_button->setObjectName(QStringLiteral("patternManagerUseButton"));
    right->addWidget(box);
    // Bound to the tree and its children, so the Delete key removes patterns only while the focus
    // is there. In the name and folder fields it keeps its usual meaning of deleting text.
    auto* delete_shortcut = new QShortcut(QKeySequence::Delete, tree);
    delete_shortcut->setContext(Qt::WidgetWithChildrenShortcut);

    // Stays empty unless use_selected_pattern fills it, so closing the dialog any other way
    // returns an empty id.
    QString result;
    // Storage ids already handed to open_as_image during this run of the dialog; each pattern can
    // be opened once per run.
    QSet<QString> opened;
    QSet<QString> collapsed;

    // Reads the state from the rows themselves, so it must run before the tree is cleared. After
    // that, the folders the user had closed could no longer be known.
    auto const remember_collapsed_pattern_folders
        = [&] { collapsed = collapsed_folder_rows(tree, storage_role, folder_role); };

    // Rebuilds all rows from the library and makes the row with storage id `select` current, or
    // the first pattern if `select` is empty or not found. All earlier item pointers are invalid
    // afterwards, which is why the handlers hold on to storage ids instead.
    auto const reload_pattern_tree = [&](QString const& select) {
        // Clearing and selecting would otherwise fire itemSelectionChanged and refresh the details
        // from a half-built tree. The price is that callers must refresh the details themselves.
        bool const was_blocked = tree->blockSignals(true);
        tree->clear();
        FolderRows folder_rows(tree, storage_role, folder_role);
        QTreeWidgetItem* remembered = nullptr;
        for (PatternLibraryEntry const& entry : library.entries()) {
            QTreeWidgetItem* folder_row = entry.folder.isEmpty() ? nullptr : folder_rows.row_for(entry.folder);
            auto* item = folder_row != nullptr ? new QTreeWidgetItem(folder_row) : new QTreeWidgetItem(tree);
            QString const display = pattern_library_entry_display_name(entry);
            item->setText(0, display);
            item->setIcon(0, QIcon(entry.thumbnail));
            item->setToolTip(0,
                PatternManagerText::tr("%1 (%2\u00d7%3)")
                    .arg(display)
                    .arg(entry.size.width())
                    .arg(entry.size.height()));
            item->setSizeHint(0, QSize(0, 46));
            item->setData(0, storage_role, entry.storage_id);
            if (!select.isEmpty() && entry.storage_id == select) {
                remembered = item;
            }
        }
        // The remembered collapsed state is passed in before the current row is chosen, so the
        // folder of that row can still be opened below.
        folder_rows.finish(collapsed);
        QTreeWidgetItem* current = remembered;
        // With nothing to restore, the first top-level row is taken, and if that is a folder, its
        // first pattern. An empty library leaves no current row.
        if (current == nullptr && tree->topLevelItemCount() > 0) {
            current = tree->topLevelItem(0);
            if (current->data(0, folder_role).toBool() && current->childCount() > 0) {
                current->setExpanded(true);
                current = current->child(0);
            }
        }
        if (current != nullptr) {
            // A current row inside a closed folder would be selected but invisible, so its folder
            // is opened even if the user had collapsed it.
            if (QTreeWidgetItem* folder_row = current->parent()) {
                folder_row->setExpanded(true);
            }
            tree->setCurrentItem(current, 0, QItemSelectionModel::ClearAndSelect);
            if (current == remembered) {
                tree->scrollToItem(current, QAbstractItemView::EnsureVisible);
            }
        }
        tree->blockSignals(was_blocked);
    };

    // Brings fields, buttons and preview in line with the selection, in three cases: nothing,
    // exactly one pattern, or several. The count is of patterns, not rows: a folder with three
    // patterns gives 3 and disables renaming, while a folder with one pattern behaves like that
    // pattern itself.
    auto const refresh_pattern_manager_details = [&] {
        QList<QString> const ids = selected_pattern_storage_ids(tree);
        qsizetype const n = ids.size();
        // Null also when the one selected id is no longer in the library, so the buttons that need
        // an entry are then disabled.
        PatternLibraryEntry const* single = n == 1 ? library.find_entry(ids[0]) : nullptr;
        name_edit->setEnabled(single != nullptr);
        duplicate_button->setEnabled(single != nullptr);
        use_button->setEnabled(single != nullptr);
        folder_edit->setEnabled(n > 0);
        delete_button->setEnabled(n > 0);
        open_button->setEnabled(single != nullptr && open_as_image && !opened.contains(single->storage_id));
        // The preview makes its own pixmap and keeps no pointer to the resource, so the local copy
        // may end with this lambda. A null entry or a missing resource clears the preview.
        auto show = [&](PatternLibraryEntry const* entry) {
            std::optional<PatternResource> const resource
                = entry != nullptr ? library.resource(entry->pattern_id) : std::nullopt;
            preview->set_pattern(resource ? &*resource : nullptr);
        };
        if (n == 0) {
            set_text_quietly(name_edit, QString());
            set_text_quietly(folder_edit, QString());
            size_label->clear();
            preview->set_pattern(nullptr);
            return;
        }
        if (single != nullptr) {
            set_text_quietly(name_edit, single->name);
            set_text_quietly(folder_edit, single->folder);
            size_label->setText(
                PatternManagerText::tr("%1 \u00d7 %2 px").arg(single->size.width()).arg(single->size.height()));
            show(single);
            return;
        }
        // With several patterns there is no common name to show, so that field is blank, while
        // folder and preview stand for the first id in the selection.
        PatternLibraryEntry const* first = library.find_entry(ids[0]);
        set_text_quietly(name_edit, QString());
        set_text_quietly(folder_edit, first != nullptr ? first->folder : QString());
        size_label->setText(PatternManagerText::tr("%n pattern(s) selected", nullptr, int(n)));
        show(first);
    };

    // The order matters: the collapsed folders are read from the old rows, the rows are replaced,
    // and the details are then filled from the new selection, since the reload itself sends no
    // selection signal.
    auto const rebuild = [&](QString const& select) {
        remember_collapsed_pattern_folders();
        reload_pattern_tree(select);
        refresh_pattern_manager_details();
    };
    auto const update_warning = [&] {
        show_manager_message(&dialog, QMessageBox::Warning, PatternManagerText::tr("Patterns"),
            PatternManagerText::tr(
                "Could not update the selected pattern. Check that the pattern library folder is writable."));
    };

    // The result is set just before the dialog is accepted. With no pattern, several patterns or
    // an unknown id, nothing happens and the dialog stays open.
    auto const use_selected_pattern = [&] {
        QList<QString> const ids = selected_pattern_storage_ids(tree);
        if (ids.size() == 1 && library.find_entry(ids[0]) != nullptr) {
            result = ids[0];
            dialog.accept();
        }
    };
    auto const delete_selection = [&] {
        QList<QString> const ids = selected_pattern_storage_ids(tree);
        if (ids.isEmpty()) {
            return;
        }
        QString question;
        if (ids.size() == 1) {
            PatternLibraryEntry const* entry = library.find_entry(ids[0]);
            question = PatternManagerText::tr("Delete pattern \"%1\"?").arg(entry != nullptr ? entry->name : ids[0]);
        } else {
            question = PatternManagerText::tr("Delete %n pattern(s)?", nullptr, int(ids.size()));
        }
        // Any answer other than Yes, including closing the question, leaves the library untouched.
        if (show_question_message(&dialog, PatternManagerText::tr("Delete Patterns"), question) != QMessageBox::Yes) {
            return;
        }
        remember_collapsed_pattern_folders();
        int const removed = library.remove_patterns(ids);
        reload_pattern_tree(QString());
        refresh_pattern_manager_details();
        // The library reports how many patterns it removed. With 3 selected and 2 removed, the
        // tree is already up to date when the warning about the 1 remaining appears.
        if (removed < ids.size()) {
            show_manager_message(&dialog, QMessageBox::Warning, PatternManagerText::tr("Delete Patterns"),
                PatternManagerText::tr(
                    "Could not delete %n pattern(s). Check that the pattern library folder is writable.", nullptr,
                    int(ids.size()) - removed));
        }
    };

    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, &dialog, refresh_pattern_manager_details);
    // The test is on the clicked row rather than the selection. Without it, double-clicking a
    // folder that holds a single pattern would choose that pattern, when the user meant to open or
    // close the folder.
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, &dialog, [&](QTreeWidgetItem* item) {
        if (!storage_id_of(item).isEmpty()) {
            use_selected_pattern();
        }
    });
    QObject::connect(delete_shortcut, &QShortcut::activated, &dialog, delete_selection);
    QObject::connect(delete_button, &QPushButton::clicked, &dialog, delete_selection);
    QObject::connect(open_button, &QPushButton::clicked, &dialog, [&] {
        QList<QString> const ids = selected_pattern_storage_ids(tree);
        if (ids.size() != 1 || !open_as_image || opened.contains(ids[0])) {
            return;
        }
        PatternLibraryEntry const* entry = library.find_entry(ids[0]);
        if (entry == nullptr) {
            return;
        }
        std::optional<PatternResource> const resource = library.resource_for_entry(ids[0]);
        if (!resource) {
            show_manager_message(&dialog, QMessageBox::Warning, PatternManagerText::tr("Patterns"),
                PatternManagerText::tr("Could not load the selected pattern's texture."));
            return;
        }
        // Recorded before the callback runs, so a second click arriving while it is still busy is
        // turned away by the test above. The refresh afterwards disables the button.
        opened.insert(ids[0]);
        open_as_image(pattern_library_entry_display_name(*entry), resource->pixels);
        refresh_pattern_manager_details();
    });
    // editingFinished comes on Return and also when the field loses focus. A blank name is
    // ignored, so the pattern keeps its stored one; a successful rename rebuilds the tree around
    // the same id so that its row shows the new name.
    QObject::connect(name_edit, &QLineEdit::editingFinished, &dialog, [&] {
        QList<QString> const ids = selected_pattern_storage_ids(tree);
        if (ids.size() != 1 || name_edit->text().trimmed().isEmpty()) {
            return;
        }
        if (library.rename_pattern(ids[0], name_edit->text())) {
            rebuild(ids[0]);
        } else {
            update_warning();
        }
    });
    QObject::connect(folder_edit, &QLineEdit::editingFinished, &dialog, [&] {
        QList<QString> const ids = selected_pattern_storage_ids(tree);
        if (ids.isEmpty()) {
            return;
        }
        // Success and failure are tracked apart because one pass can have both: if two of three
        // patterns move and one fails, the tree is rebuilt and the warning is shown as well. A
        // failure does not stop the remaining ids.
        bool any = false;
        bool failed = false;
        for (QString const& id : ids) {
            (library.set_pattern_folder(id, folder_edit->text()) ? any : failed) = true;
        }
        if (any) {
            // Selects the first id alone, so a selection of several patterns shrinks to one after
            // the move.
            rebuild(ids[0]);
        }
        if (failed) {
            update_warning();
        }
    });
    QObject::connect(duplicate_button, &QPushButton::clicked, &dialog, [&] {
        QList<QString> const ids = selected_pattern_storage_ids(tree);
        if (ids.size() != 1) {
            return;
        }
        // The returned id is that of the copy, and the rebuild selects it, ready to be renamed. An
        // empty id means the copy could not be made.
        QString const copy = library.duplicate_pattern(ids[0]);
        if (copy.isEmpty()) {
            update_warning();
        } else {
            rebuild(copy);
        }
    });
    QObject::connect(import_button, &QPushButton::clicked, &dialog, [&] {
        QString const images = image_name_patterns();
        // One arg() call fills all five places in a single pass, so a percent sign inside an
        // inserted text is not taken for a placeholder. %2 appears twice, giving the image
        // patterns both to the combined filter and to the one for images.
        QString const filter = PatternManagerText::tr("%1 (*.pat %2);;%3 (*.pat);;%4 (%2);;%5")
                                   .arg(PatternManagerText::tr("Patterns and Images"), images,
                                       PatternManagerText::tr("Photoshop Patterns"), PatternManagerText::tr("Images"),
                                       PatternManagerText::tr("All Files (*)"));
        QStringList const files
            = QFileDialog::getOpenFileNames(&dialog, PatternManagerText::tr("Import Patterns"), QString(), filter);
        if (files.isEmpty()) {
            return;
        }
        // The count shown later is the growth of the library, as the import calls return just one
        // id per file. Patterns that were recognised as already present therefore do not count.
        std::size_t const before = library.entries().size();
        QStringList messages;
        QString first;
        for (QString const& file : files) {
            QString error;
            QList<QString> warnings;
            // The suffix alone decides the reader, in any case: "Wood.PAT" goes to import_pat and
            // everything else is tried as an image.
            bool const pat = QFileInfo(file).suffix().compare(QStringLiteral("pat"), Qt::CaseInsensitive) == 0;
            QString const id
                = pat ? library.import_pat(file, error, warnings) : library.import_image(file, error, warnings);
            // A failed file adds its error and the loop goes on, so one bad file does not hold
            // back the others. Warnings are gathered from failed files too.
            if (id.isEmpty()) {
                messages << error;
            } else if (first.isEmpty()) {
                first = id;
            }
            messages << warnings;
        }
        // One usable file is enough for the import to count as done. The tree then moves to the
        // first id, and a message appears only if there is something to report; a clean import
        // stays silent.
        if (!first.isEmpty()) {
            rebuild(first);
            if (!messages.isEmpty()) {
                show_manager_message(&dialog, QMessageBox::Information, PatternManagerText::tr("Import Patterns"),
                    PatternManagerText::tr("Imported %n pattern(s).", nullptr, int(library.entries().size() - before)),
                    messages.join(QLatin1Char('\n')));
            }
        } else {
            show_manager_message(&dialog, QMessageBox::Warning, PatternManagerText::tr("Import Patterns"),
                messages.isEmpty() ? PatternManagerText::tr("No patterns could be imported.")
                                   : messages.join(QLatin1Char('\n')));
        }
    });
    QObject::connect(restore_button, &QPushButton::clicked, &dialog, [&] {
        int const restored = library.restore_default_patterns(0);
        int const reset = library.reset_default_patterns_to_factory();
        // Asked after both calls, so it describes the library as they left it. The counts alone
        // could not tell "nothing needed doing" from "nothing could be done".
        bool const complete = library.default_patterns_match_factory();
        if (restored != 0 || reset != 0) {
            rebuild(QString());
        }
        report_factory_restore(&dialog,
            {QT_TRANSLATE_NOOP("QObject", "Restore Default Patterns"),
                QT_TRANSLATE_NOOP("QObject", "Restored %n default pattern(s)."),
                QT_TRANSLATE_NOOP("QObject", "Reset %n default pattern(s) to factory settings."),
                QT_TRANSLATE_NOOP("QObject",
                    "Some default patterns could not be restored. Check that the pattern library folder is writable."),
                QT_TRANSLATE_NOOP("QObject", "All default patterns are already present with factory settings.")},
            restored, reset, complete);
    });
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Goes through use_selected_pattern rather than straight to accept(), as otherwise the dialog
    // would close with an empty result.
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, use_selected_pattern);

    // The caller names a pattern id, but rows are keyed by storage id, so it is translated first.
    // If no entry has that id, the first pattern is selected.
    PatternLibraryEntry const* start = library.find_entry_by_pattern_id(pattern_id);
    reload_pattern_tree(start != nullptr ? start->storage_id : QString());
    refresh_pattern_manager_details();
    dialog.resize(800, 520);
    keep_return_in_manager_fields(dialog);
    dialog.exec();
    return result;
}

} // namespace velmor::ui
