#include "ui/libraries/gradients/gradient_manager.h"

#include "ui/libraries/gradients/gradient_library.h"
#include "ui/libraries/shared/manager_widgets.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace velmor::ui {
namespace {

constexpr int id_role = Qt::UserRole;
constexpr int path_role = Qt::UserRole + 1;

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct GradientManagerText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

void collect_ids(QTreeWidgetItem* item, QList<QString>& ids)
{
    QString const id = item->data(0, id_role).toString();
    if (!id.isEmpty() && !ids.contains(id)) {
        ids << id;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        collect_ids(item->child(i), ids);
    }
}

QList<QString> selected_gradient_ids(QTreeWidget* tree)
{
    QList<QString> ids;
    for (QTreeWidgetItem* item : tree->selectedItems()) {
        collect_ids(item, ids);
    }
    return ids;
}

// The open or closed state of every folder as the user left it, so a
// refresh keeps what was closed closed and what was open open.
void note_folder_states(QTreeWidgetItem* item, QSet<QString>& expanded)
{
    if (item->data(0, id_role).toString().isEmpty()) {
        QString const path = item->data(0, path_role).toString();
        if (item->isExpanded()) {
            expanded.insert(path);
        } else {
            expanded.remove(path);
        }
    }
    for (int i = 0; i < item->childCount(); ++i) {
        note_folder_states(item->child(i), expanded);
    }
}

} // namespace

QString request_gradient_manager(QWidget* parent, GradientLibrary& library, QString const& current_gradient_id,
    std::optional<GradientDefinition> current_gradient)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("gradientManagerDialog"));
    dialog.resize(820, 520);
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content = install_dark_dialog_chrome(dialog, outer, GradientManagerText::tr("Gradient Manager"));

    auto* body = new QHBoxLayout;
    content->addLayout(body, 1);
    auto* tree = new QTreeWidget(&dialog);
    tree->setObjectName(QStringLiteral("gradientManagerTree"));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setIconSize(QSize(112, 28));
    body->addWidget(tree, 1);

    auto* side = new QWidget(&dialog);
    auto* form = new QFormLayout(side);
    auto* preview = new QLabel(side);
    preview->setObjectName(QStringLiteral("gradientManagerPreview"));
    preview->setMinimumSize(320, 90);
    preview->setAlignment(Qt::AlignCenter);
    form->addRow(preview);
    auto* name_edit = new QLineEdit(side);
    name_edit->setObjectName(QStringLiteral("gradientManagerNameEdit"));
    form->addRow(GradientManagerText::tr("Name"), name_edit);
    auto* folder_edit = new QLineEdit(side);
    folder_edit->setObjectName(QStringLiteral("gradientManagerFolderEdit"));
    form->addRow(GradientManagerText::tr("Folder"), folder_edit);
    body->addWidget(side, 0);

    auto* buttons = new QHBoxLayout;
    content->addLayout(buttons, 0);
    auto button = [&](char const* text, char const* name) {
        auto* b = new QPushButton(GradientManagerText::tr(text), &dialog);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton* new_button = button(QT_TRANSLATE_NOOP("QObject", "New from Current"), "gradientManagerNewButton");
    new_button->setEnabled(current_gradient.has_value());
    QPushButton* import_button = button(QT_TRANSLATE_NOOP("QObject", "Import .grd..."), "gradientManagerImportButton");
    QPushButton* export_button = button(QT_TRANSLATE_NOOP("QObject", "Export..."), "gradientManagerExportButton");
    QPushButton* duplicate_button = button(QT_TRANSLATE_NOOP("QObject", "Duplicate"), "gradientManagerDuplicateButton");
    QPushButton* delete_button = button(QT_TRANSLATE_NOOP("QObject", "Delete"), "gradientManagerDeleteButton");
    QPushButton* restore_button
        = button(QT_TRANSLATE_NOOP("QObject", "Restore Default Gradients"), "gradientManagerRestoreButton");
    buttons->addStretch(1);
    QPushButton* use_button = button(QT_TRANSLATE_NOOP("QObject", "Use Gradient"), "gradientManagerUseButton");

    QSet<QString> expanded_paths;
    auto current_id = [&] {
        QTreeWidgetItem* item = tree->currentItem();
        return item != nullptr ? item->data(0, id_role).toString() : QString();
    };

    std::function<void(QString const&)> const refresh_gradient_tree = [&](QString const& make_current) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            note_folder_states(tree->topLevelItem(i), expanded_paths);
        }
        tree->clear();
        QMap<QString, QTreeWidgetItem*> folders;
        QTreeWidgetItem* remembered = nullptr;
        for (GradientLibraryEntry const& entry : library.entries()) {
            QTreeWidgetItem* parent_item = nullptr;
            QString path;
            for (QString const& component : entry.folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                path = path.isEmpty() ? component : path + QLatin1Char('/') + component;
                auto found = folders.find(path);
                if (found != folders.end()) {
                    parent_item = *found;
                    continue;
                }
                auto* folder_item = new QTreeWidgetItem;
                folder_item->setText(0, gradient_folder_display_name(component));
                folder_item->setData(0, path_role, path);
                if (parent_item != nullptr) {
                    parent_item->addChild(folder_item);
                } else {
                    tree->addTopLevelItem(folder_item);
                }
                folder_item->setExpanded(expanded_paths.contains(path));
                folders.insert(path, folder_item);
                parent_item = folder_item;
            }
            auto* item = new QTreeWidgetItem;
            item->setText(0, gradient_library_entry_display_name(entry));
            item->setData(0, id_role, entry.id);
            item->setIcon(0, QIcon(entry.thumbnail));
            if (parent_item != nullptr) {
                parent_item->addChild(item);
            } else {
                tree->addTopLevelItem(item);
            }
            if (!make_current.isEmpty() && entry.id == make_current) {
                remembered = item;
            }
        }
        if (remembered != nullptr) {
            if (QTreeWidgetItem* folder_item = remembered->parent()) {
                folder_item->setExpanded(true);
            }
            tree->setCurrentItem(remembered);
        } else if (tree->topLevelItemCount() > 0) {
            tree->setCurrentItem(tree->topLevelItem(0));
        }
    };

    auto const update_gradient_details = [&] {
        GradientLibraryEntry const* entry = library.find_entry(current_id());
        bool const has_entry = entry != nullptr;
        bool const has_selection = !selected_gradient_ids(tree).isEmpty();
        name_edit->setEnabled(has_entry);
        folder_edit->setEnabled(has_entry);
        duplicate_button->setEnabled(has_entry);
        use_button->setEnabled(has_entry);
        export_button->setEnabled(has_selection);
        delete_button->setEnabled(has_selection);
        if (has_entry) {
            name_edit->setText(entry->name);
            folder_edit->setText(entry->folder);
            preview->setPixmap(gradient_thumbnail(entry->definition, 320, 72));
        } else {
            name_edit->clear();
            folder_edit->clear();
            preview->clear();
        }
    };
    auto const refresh = [&](QString const& id) {
        refresh_gradient_tree(id);
        update_gradient_details();
    };

    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, &dialog, update_gradient_details);
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, &dialog, [&](QTreeWidgetItem* item) {
        if (!item->data(0, id_role).toString().isEmpty()) {
            dialog.accept();
        }
    });
    QObject::connect(name_edit, &QLineEdit::editingFinished, &dialog, [&] {
        QString const id = current_id();
        if (!id.isEmpty()) {
            library.rename_gradient(id, name_edit->text());
            refresh(id);
        }
    });
    QObject::connect(folder_edit, &QLineEdit::editingFinished, &dialog, [&] {
        QString const id = current_id();
        if (!id.isEmpty()) {
            library.set_gradient_folder(id, folder_edit->text());
            refresh(id);
        }
    });
    QObject::connect(new_button, &QPushButton::clicked, &dialog, [&] {
        bool ok = false;
        QString const name = QInputDialog::getText(&dialog, GradientManagerText::tr("New Gradient"),
            GradientManagerText::tr("Name"), QLineEdit::Normal, GradientManagerText::tr("New Gradient"), &ok);
        if (ok && current_gradient) {
            refresh(library.add_gradient(name, *current_gradient, folder_edit->text(), QString()));
        }
    });
    QObject::connect(duplicate_button, &QPushButton::clicked, &dialog,
        [&] { refresh(library.duplicate_gradient(current_id())); });
    QObject::connect(delete_button, &QPushButton::clicked, &dialog, [&] {
        library.remove_gradients(selected_gradient_ids(tree));
        refresh(QString());
    });
    QObject::connect(restore_button, &QPushButton::clicked, &dialog, [&] {
        library.restore_default_gradients(0);
        library.reset_default_gradients_to_factory();
        refresh(QString());
    });
    QObject::connect(import_button, &QPushButton::clicked, &dialog, [&] {
        QString const path = get_open_file_name(&dialog, GradientManagerText::tr("Import Photoshop Gradients"),
            QString(), GradientManagerText::tr("Photoshop Gradients (*.grd)"), nullptr,
            QStringLiteral("gradientManagerImportFileDialog"));
        if (path.isEmpty()) {
            return;
        }
        QString error;
        QList<QString> warnings;
        QString const first = library.import_grd(path, error, warnings);
        if (first.isEmpty()) {
            show_warning_message(&dialog, GradientManagerText::tr("Import Gradients"), error, QMessageBox::Ok);
            return;
        }
        refresh(first);
        if (!warnings.isEmpty()) {
            QMessageBox box(QMessageBox::Information, GradientManagerText::tr("Import Gradients"),
                GradientManagerText::tr("Imported gradients with warnings."), QMessageBox::Ok, &dialog);
            set_message_details(box, warnings.join(QLatin1Char('\n')));
            exec_dialog(box);
        }
    });
    QObject::connect(export_button, &QPushButton::clicked, &dialog, [&] {
        QString path = get_save_file_name(&dialog, GradientManagerText::tr("Export Photoshop Gradients"), QString(),
            GradientManagerText::tr("Photoshop Gradients (*.grd)"), nullptr,
            QStringLiteral("gradientManagerExportFileDialog"), {});
        if (path.isEmpty()) {
            return;
        }
        if (!path.endsWith(QStringLiteral(".grd"), Qt::CaseInsensitive)) {
            path += QStringLiteral(".grd");
            // The file dialog asked about the name as typed, not this one.
            if (QFileInfo::exists(path)
                && show_warning_message(&dialog, GradientManagerText::tr("Export Gradients"),
                       GradientManagerText::tr("\"%1\" already exists. Do you want to replace it?")
                           .arg(QFileInfo(path).fileName()),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                    != QMessageBox::Yes) {
                return;
            }
        }
        QString error;
        if (!library.export_grd(selected_gradient_ids(tree), path, error)) {
            show_warning_message(&dialog, GradientManagerText::tr("Export Gradients"), error, QMessageBox::Ok);
        }
    });
    QObject::connect(use_button, &QPushButton::clicked, &dialog, &QDialog::accept);

    refresh(current_gradient_id);
    keep_return_in_manager_fields(dialog);
    if (run_non_modal_dialog(dialog) == QDialog::Accepted && tree->currentItem() != nullptr) {
        return tree->currentItem()->data(0, id_role).toString();
    }
    return {};
}

} // namespace velmor::ui
