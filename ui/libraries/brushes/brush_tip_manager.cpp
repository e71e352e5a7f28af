/*
 * Runs the modal dialog in which the user sorts, edits, imports, defines and deletes brush tips.
 * The tree shows the library's entries by folder, and the selected rows, turned into tip ids,
 * decide what the fields and buttons act on. The dialog does not listen to the library's
 * changed(), so an action that alters names, folders or the set of tips rebuilds the tree itself.
 * Rebuilding silences the tree's signals, and the details are therefore refreshed by hand
 * afterwards. Edits go to the library at once; closing the dialog takes nothing back.
 */
#include "ui/libraries/brushes/brush_tip_manager.h"

#include "ui/libraries/brushes/abr_import_summary.h"
#include "ui/libraries/brushes/brush_dynamics_panel.h"
#include "ui/libraries/brushes/brush_stroke_preview.h"
#include "ui/libraries/brushes/brush_tip_images.h"
#include "ui/libraries/brushes/brush_tip_library.h"
#include "ui/libraries/shared/manager_widgets.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/input_dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {
namespace {

// Every text of the manager is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct BrushTipManagerText {
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::BrushTipManager)
};

// Marks a row as a folder. Qt::UserRole holds the folder's name on such a row and the tip's id on
// the others, so this flag must be looked at before that value is used.
constexpr int folder_role = Qt::UserRole + 1;

bool is_folder_item(QTreeWidgetItem const* item)
{
    return item != nullptr && item->data(0, folder_role).toBool();
}

// Empty for null and for folder rows, so a folder's name is never taken for a tip id.
QString brush_tip_item_id(QTreeWidgetItem const* item)
{
    return item == nullptr || is_folder_item(item) ? QString() : item->data(0, Qt::UserRole).toString();
}

// A tip of 64 by 48 pixels named Chalk gives "Chalk (64×48)", with " • dynamics" after it when it
// has some.
QString tip_tool_tip(BrushTipEntry const& entry)
{
    QString text
        = BrushTipManagerText::tr("%1 (%2×%3)").arg(entry.name).arg(entry.size.width()).arg(entry.size.height());
    if (brush_tip_entry_has_dynamics(entry)) {
        text += BrushTipManagerText::tr(" • dynamics");
    }
    return text;
}

// The dialog's widgets and the few actions they share.
struct Manager {
    // Held by reference: the library must outlive the dialog.
    BrushTipLibrary& library;
    // May be empty; the button for defining a tip is disabled then.
    std::function<QImage()> define_source;
    // Takes the id of the chosen tip. May be empty: a double click then does nothing, and the Use
    // button only closes the dialog.
    std::function<void(QString const&)> use;
    QDialog* dialog = nullptr;
    QTreeWidget* tree = nullptr;
    BrushStrokePreview* preview = nullptr;
    QLineEdit* name_edit = nullptr;
    QLineEdit* folder_edit = nullptr;
    QSpinBox* spacing_spin = nullptr;
    QPushButton* dynamics_button = nullptr;
    QLabel* size_label = nullptr;
    QPushButton* duplicate_button = nullptr;
    QPushButton* delete_button = nullptr;
    QPushButton* use_button = nullptr;
    // Names of the folders the user has closed. Clearing the tree loses that state, so it is noted
    // here before a rebuild and put back after.
    QSet<QString> collapsed_folders;

    // Builds all rows anew from the library and makes one current. The tree is blocked meanwhile,
    // so no selection signal arrives and the caller must run update_brush_tip_details() next. Item
    // pointers taken before the call are dead after it.
    void populate_brush_tip_tree(QString const& select_id)
    {
        QSignalBlocker const blocker(tree);
        tree->clear();
        QMap<QString, QTreeWidgetItem*> folders;
        // The map finds a folder's row by name but sorts by key; this list keeps the folders in
        // the order in which the library's entries first name them.
        QList<QTreeWidgetItem*> folder_order;
        QTreeWidgetItem* remembered = nullptr;
        for (BrushTipEntry const& entry : library.entries()) {
            QTreeWidgetItem* parent = nullptr;
            if (!entry.folder.isEmpty()) {
                parent = folders.value(entry.folder);
                if (parent == nullptr) {
                    // A folder has no record of its own: its row is made when the first tip naming
                    // it comes up, so an emptied folder vanishes at the next rebuild.
                    parent = new QTreeWidgetItem(tree);
                    parent->setData(0, folder_role, true);
                    parent->setData(0, Qt::UserRole, entry.folder);
                    QFont font = parent->font(0);
                    font.setWeight(QFont::Bold);
                    parent->setFont(0, font);
                    folders.insert(entry.folder, parent);
                    folder_order << parent;
                }
            }
            auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            item->setText(0, entry.name);
            item->setIcon(0, QIcon(brush_tip_thumbnail_with_badge(entry)));
            item->setSizeHint(0, QSize(0, 46));
            item->setData(0, Qt::UserRole, entry.id);
            item->setToolTip(0, tip_tool_tip(entry));
            if (entry.id == select_id) {
                remembered = item;
            }
        }
        // Has to wait until all tips are placed, since the label shows their number, as in
        // "Pencils (12)". The plain name stays in Qt::UserRole for lookups.
        for (QTreeWidgetItem* folder : folder_order) {
            QString const name = folder->data(0, Qt::UserRole).toString();
            folder->setText(0, BrushTipManagerText::tr("%1 (%2)").arg(name).arg(folder->childCount()));
            folder->setExpanded(!collapsed_folders.contains(name));
        }
        // The wanted tip wins, and its folder is opened even if the user had closed it. When the
        // id is empty or unknown, the first row is taken, or the first tip inside it if that row
        // is an open folder. An empty library leaves no current row.
        QTreeWidgetItem* current = remembered;
        if (current != nullptr) {
            if (current->parent() != nullptr) {
                current->parent()->setExpanded(true);
            }
        } else if (tree->topLevelItemCount() > 0) {
            current = tree->topLevelItem(0);
            if (is_folder_item(current) && current->childCount() > 0 && current->isExpanded()) {
                current = current->child(0);
            }
        }
        if (current != nullptr) {
            tree->setCurrentItem(current);
            tree->scrollToItem(current);
        }
    }

    // Turns the selected rows into tip ids, where a folder stands for all its tips. An id is
    // listed once even if both its folder and its own row are selected: a folder with a and b,
    // plus the row of b, gives two ids, not three.
    QStringList selected_brush_tip_ids() const
    {
        QStringList ids;
        auto add = [&](QString const& id) {
            if (!id.isEmpty() && !ids.contains(id)) {
                ids << id;
            }
        };
        for (QTreeWidgetItem* item : tree->selectedItems()) {
            if (is_folder_item(item)) {
                for (int i = 0; i < item->childCount(); ++i) {
                    add(brush_tip_item_id(item->child(i)));
                }
            } else {
                add(brush_tip_item_id(item));
            }
        }
        return ids;
    }

    void show_in_preview(BrushTipEntry const& entry)
    {
        preview->set_spacing(entry.spacing);
        preview->set_dynamics(entry.dynamics, entry.base_angle_degrees, entry.base_roundness);
        // Null when the PNG can no longer be read; the preview then gets the same value as with
        // nothing selected.
        preview->set_tip(library.tip(entry.id));
    }

    // Sets the fields, buttons and preview for one of three cases: a single tip, several tips, or
    // none. Name, dynamics, duplicating and using need exactly one tip; folder, spacing and
    // deleting work on several.
    void update_brush_tip_details()
    {
        QStringList const ids = selected_brush_tip_ids();
        // Also null when the one selected id is no longer in the library, so the code below tests
        // this pointer and not the count.
        BrushTipEntry const* single = ids.size() == 1 ? library.find_entry(ids.front()) : nullptr;
        bool const any = !ids.isEmpty();
        name_edit->setEnabled(single != nullptr);
        folder_edit->setEnabled(any);
        spacing_spin->setEnabled(any);
        dynamics_button->setEnabled(single != nullptr);
        duplicate_button->setEnabled(single != nullptr);
        delete_button->setEnabled(any);
        use_button->setEnabled(single != nullptr);
        if (single != nullptr) {
            {
                QSignalBlocker const a(name_edit);
                QSignalBlocker const b(folder_edit);
                // Without the blocker, setValue() would fire valueChanged, and merely selecting a
                // tip would write its spacing back to the library.
                QSignalBlocker const c(spacing_spin);
                name_edit->setText(single->name);
                folder_edit->setText(single->folder);
                // The library stores a fraction and the box shows whole percent: 0.25 becomes 25.
                // The clamp matches the box's range, so 0.004, which rounds to 0, shows as 1.
                spacing_spin->setValue(int(std::clamp<long>(std::lround(single->spacing * 100.0), 1, 1000)));
            }
            size_label->setText(
                BrushTipManagerText::tr("%1 × %2 px").arg(single->size.width()).arg(single->size.height()));
            show_in_preview(*single);
        } else if (any) {
            // For several tips the first id stands in for all: its folder fills the field and its
            // stroke the preview. The spacing box keeps the value it had.
            BrushTipEntry const* first = library.find_entry(ids.front());
            {
                QSignalBlocker const a(name_edit);
                QSignalBlocker const b(folder_edit);
                name_edit->clear();
                folder_edit->setText(first != nullptr ? first->folder : QString());
            }
            size_label->setText(BrushTipManagerText::tr("%n brush tip(s) selected", nullptr, int(ids.size())));
            if (first != nullptr) {
                show_in_preview(*first);
            }
        } else {
            QSignalBlocker const a(name_edit);
            QSignalBlocker const b(folder_edit);
            name_edit->clear();
            folder_edit->clear();
            size_label->clear();
            preview->set_dynamics(BrushDynamics{}, 0.0, 100.0);
            preview->set_tip(nullptr);
        }
    }

    // Must run while the old rows still exist, that is, before populate_brush_tip_tree(). The set
    // is built afresh, so folders opened since the last time drop out.
    void remember_collapsed_brush_tip_folders()
    {
        collapsed_folders.clear();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            if (is_folder_item(item) && !item->isExpanded()) {
                collapsed_folders.insert(item->data(0, Qt::UserRole).toString());
            }
        }
    }

    // The order matters: the open and closed folders are read from the old rows, then the tree is
    // replaced, then the details follow the new current row.
    void rebuild_with(QString const& id)
    {
        remember_collapsed_brush_tip_folders();
        populate_brush_tip_tree(id);
        update_brush_tip_details();
    }

    void delete_selected_brush_tips()
    {
        // Taken before the question, so what is deleted is exactly what the question counted.
        QStringList const ids = selected_brush_tip_ids();
        if (ids.isEmpty()) {
            return;
        }
        QString question;
        if (ids.size() == 1) {
            BrushTipEntry const* entry = library.find_entry(ids.front());
            question
                = BrushTipManagerText::tr("Delete brush tip \"%1\"?").arg(entry != nullptr ? entry->name : ids.front());
        } else {
            question = BrushTipManagerText::tr("Delete %n brush tip(s)?", nullptr, int(ids.size()));
        }
        if (show_question_message(dialog, BrushTipManagerText::tr("Delete Brush Tips"), question) != QMessageBox::Yes) {
            return;
        }
        remember_collapsed_brush_tip_folders();
        library.remove_tips(ids);
        // The selected tips are gone, so no id is passed and the selection falls to the top of the
        // tree.
        populate_brush_tip_tree(QString());
        update_brush_tip_details();
    }

    // Opens a second dialog over the manager for one tip. Changes are saved while it is open, and
    // its only button is Close, so there is no way to cancel them.
    void edit_dynamics()
    {
        QStringList const ids = selected_brush_tip_ids();
        BrushTipEntry const* entry = ids.size() == 1 ? library.find_entry(ids.front()) : nullptr;
        if (entry == nullptr) {
            return;
        }
        // The lambda and the rebuild work with this copy of the id and not with the entry pointer,
        // which is good only as long as the library's list stays put.
        QString const id = entry->id;
        QDialog editor(dialog);
        editor.setObjectName(QStringLiteral("brushTipManagerDynamicsDialog"));
        editor.setWindowTitle(BrushTipManagerText::tr("Brush Dynamics: %1").arg(entry->name));
        auto* layout = new QVBoxLayout(&editor);
        auto* panel = new BrushDynamicsPanel(&editor);
        panel->set_values(entry->dynamics, entry->base_angle_degrees, entry->base_roundness);
        layout->addWidget(panel);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &editor);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &editor, &QDialog::reject);
        layout->addWidget(buttons);
        // Collects quick edits into one write. Each edit starts the 200 ms again: edits at 0, 100
        // and 150 ms lead to a single save at about 350 ms, instead of a sidecar written for every
        // step of a drag.
        auto* timer = new QTimer(&editor);
        timer->setSingleShot(true);
        timer->setInterval(200);
        auto apply = [this, id, panel] {
            library.set_tip_dynamics(id, panel->dynamics(), panel->base_angle_degrees(), panel->base_roundness());
            preview->set_dynamics(panel->dynamics(), panel->base_angle_degrees(), panel->base_roundness());
        };
        QObject::connect(panel, &BrushDynamicsPanel::edited, timer, qOverload<>(&QTimer::start));
        QObject::connect(timer, &QTimer::timeout, &editor, apply);
        editor.exec();
        // Closing within 200 ms of the last edit leaves the timer running, and that edit would be
        // lost with the editor. The panel still exists here, so its values can be read.
        if (timer->isActive()) {
            timer->stop();
            apply();
        }
        // The row's tool tip says whether the tip has dynamics, so the tree has to be built again.
        rebuild_with(id);
    }

    void import_abr()
    {
        QString const path = QFileDialog::getOpenFileName(dialog, BrushTipManagerText::tr("Import Photoshop Brushes"),
            QString(), BrushTipManagerText::tr("Photoshop Brushes (*.abr)"));
        if (path.isEmpty()) {
            return;
        }
        // The import returns only the first new id, so the number of added tips comes from the
        // list's size: 30 before and 42 after make 12.
        int const before = int(library.entries().size());
        QString error;
        QList<QString> notes;
        QString const first = library.import_abr(path, error, notes);
        // An empty id means the import failed, and the text in error says why. The tree is left as
        // it is.
        if (first.isEmpty()) {
            show_warning_message(dialog, BrushTipManagerText::tr("Import Brushes"), error);
            return;
        }
        rebuild_with(first);
        // Without notes no box appears; the first imported tip becoming current is the sign of
        // success.
        if (!notes.isEmpty()) {
            QMessageBox box(QMessageBox::Information, BrushTipManagerText::tr("Import Brushes"),
                abr_import_summary(int(library.entries().size()) - before, notes), QMessageBox::Ok, dialog);
            set_message_details(box, QStringList(notes).join(QLatin1Char('\n')));
            exec_dialog(box);
        }
    }

    void define_from_selection()
    {
        // The button is disabled in this case as well; the check keeps an empty function from
        // being called, which would throw.
        if (!define_source) {
            return;
        }
        QImage const image = define_source();
        if (image.isNull()) {
            show_information_message(dialog, BrushTipManagerText::tr("Define Brush Tip"),
                BrushTipManagerText::tr("There is no image content to define a brush from."));
            return;
        }
        // Suggests a name by count: with 12 tips in the library it offers "Brush 13". Names need
        // not be unique, since tips are told apart by id.
        std::optional<QString> const answer = request_text_input(dialog, QStringLiteral("defineBrushTipDialog"),
            BrushTipManagerText::tr("Define Brush Tip"), BrushTipManagerText::tr("Name:"),
            BrushTipManagerText::tr("Brush %1").arg(library.entries().size() + 1));
        // Cancelling and entering only blanks end the same way, without a new tip.
        QString const name = answer.value_or(QString()).trimmed();
        if (name.isEmpty()) {
            return;
        }
        QString const id = library.add_tip(name, image, 0.25);
        if (id.isEmpty()) {
            show_warning_message(dialog, BrushTipManagerText::tr("Define Brush Tip"),
                BrushTipManagerText::tr("The selection is empty or too large to use as a brush tip."));
            return;
        }
        rebuild_with(id);
    }

    void restore_defaults()
    {
        QString const title = BrushTipManagerText::tr("Restore Default Brushes");
        // Bringing back deleted tips changes nothing of the person's; a
        // factory tip they edited goes back only when they say so.
        QStringList const edited = library.edited_default_tip_names();
        bool reset_edited = false;
        if (!edited.isEmpty()) {
            QMessageBox::StandardButton const answer = show_question_message(dialog, title,
                BrushTipManagerText::tr("You changed %n default brush tip(s): %1. Reset them to their factory "
                                        "settings as well?", nullptr, int(edited.size()))
                    .arg(edited.join(QStringLiteral(", "))),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No,
                QStringLiteral("restoreDefaultBrushesMessageBox"));
            // Cancel, or closing the box, stops here before the library has been touched. No still
            // restores deleted tips but leaves the edited ones alone.
            if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
                return;
            }
            reset_edited = answer == QMessageBox::Yes;
        }
        int const added = library.restore_default_tips(0);
        int const reset = reset_edited ? library.reset_default_tips_to_factory() : 0;
        if (added <= 0 && reset <= 0) {
            // Nothing was restored or reset. The first text fits when no edits were found or the
            // user agreed to reset them; the second tells a user who answered No that the edits
            // remain.
            show_information_message(dialog, title,
                edited.isEmpty() || reset_edited
                    ? BrushTipManagerText::tr("All default brush tips are already present with factory settings.")
                    : BrushTipManagerText::tr("All default brush tips are present; your changes to them were kept."));
            return;
        }
        // The tree still shows the rows from before the restore, so the selection can be read now.
        // Only the first selected tip is current again after the rebuild.
        QStringList const selected = selected_brush_tip_ids();
        rebuild_with(selected.isEmpty() ? QString() : selected.front());
        QStringList lines;
        if (added > 0) {
            lines << BrushTipManagerText::tr("Restored %n default brush tip(s).", nullptr, added);
        }
        if (reset > 0) {
            lines << BrushTipManagerText::tr("Reset %n default brush tip(s) to factory settings.", nullptr, reset);
        }
        show_information_message(
            dialog, BrushTipManagerText::tr("Restore Default Brushes"), lines.join(QLatin1Char('\n')));
    }

    // Makes a new tip with its own id and files from the decoded pixels of the selected one, in
    // the same folder and with the same spacing. Does nothing if the PNG cannot be read.
    void duplicate()
    {
        QStringList const ids = selected_brush_tip_ids();
        BrushTipEntry const* entry = ids.size() == 1 ? library.find_entry(ids.front()) : nullptr;
        if (entry == nullptr) {
            return;
        }
        auto const tip = library.tip(entry->id);
        if (!tip) {
            return;
        }
        // This call adds to the library's list and sorts it, so entry must not be used after it.
        QString const id = library.add_tip(BrushTipManagerText::tr("%1 Copy").arg(entry->name),
            coverage_image_from_brush_tip(*tip), entry->spacing, entry->folder);
        if (!id.isEmpty()) {
            rebuild_with(id);
        }
    }
};

// Makes the button without a parent; the layout it is put into hands it to the dialog.
QPushButton* make_button(QString const& text, char const* name, QString const& tool_tip = {})
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    if (!tool_tip.isEmpty()) {
        button->setToolTip(tool_tip);
    }
    return button;
}

} // namespace

// Builds the dialog, connects it and blocks until it is closed. The manager state is a local
// variable that the handlers capture by reference, which works because they run while exec() has
// not returned.
void request_brush_tip_manager(QWidget* parent, BrushTipLibrary& library, QString const& current_tip_id,
    std::function<QImage()> define_source, std::function<void(QString const&)> use)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("brushTipManagerDialog"));
    dialog.setWindowTitle(BrushTipManagerText::tr("Brush Tips"));
    dialog.setModal(true);
    // Filled by position: the first three members of Manager must stay in this order. The widget
    // pointers are null until they are set below.
    Manager m{library, std::move(define_source), std::move(use)};
    m.dialog = &dialog;

    auto* layout = new QHBoxLayout(&dialog);
    m.tree = new QTreeWidget;
    m.tree->setObjectName(QStringLiteral("brushTipManagerTree"));
    m.tree->setHeaderHidden(true);
    // Ctrl and Shift select several rows, which is why the handlers work on lists of ids.
    m.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m.tree->setIconSize(QSize(40, 40));
    m.tree->setIndentation(14);
    m.tree->setMinimumWidth(320);
    layout->addWidget(m.tree, 1);

    auto* side = new QVBoxLayout;
    layout->addLayout(side, 2);
    // Files the library could not read at its last load: said once, without
    // stopping the user, and never by changing the files.
    if (!library.load_warnings().isEmpty()) {
        auto* notice = new QLabel(library.load_warnings().join(QLatin1Char('\n')));
        notice->setObjectName(QStringLiteral("brushTipManagerLoadNotice"));
        notice->setWordWrap(true);
        notice->setStyleSheet(QStringLiteral("color: #e0b050;"));
        side->addWidget(notice);
    }
    m.preview = new BrushStrokePreview;
    m.preview->setObjectName(QStringLiteral("brushTipStrokePreview"));
    m.preview->setMinimumSize(320, 130);
    m.preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    side->addWidget(m.preview);

    auto* form = new QFormLayout;
    m.name_edit = new QLineEdit;
    m.name_edit->setObjectName(QStringLiteral("brushTipNameEdit"));
    m.folder_edit = new QLineEdit;
    m.folder_edit->setObjectName(QStringLiteral("brushTipFolderEdit"));
    m.folder_edit->setPlaceholderText(BrushTipManagerText::tr("No folder"));
    m.folder_edit->setToolTip(
        BrushTipManagerText::tr("Folder for the selected brush tip(s); leave empty to remove them from folders"));
    m.spacing_spin = new QSpinBox;
    m.spacing_spin->setObjectName(QStringLiteral("brushTipSpacingSpin"));
    // The same limits as the clamp in update_brush_tip_details(): 1 to 1000 percent, or 0.01 to
    // 10.0 in the library.
    m.spacing_spin->setRange(1, 1000);
    m.spacing_spin->setSuffix(QStringLiteral("%"));
    // Set before valueChanged is connected, so this starting value reaches no tip.
    m.spacing_spin->setValue(25);
    m.spacing_spin->setMinimumWidth(120);
    m.spacing_spin->setToolTip(BrushTipManagerText::tr("Distance between stamps as a percentage of the brush size"));
    m.dynamics_button = make_button(BrushTipManagerText::tr("Edit Dynamics…"), "brushTipManagerDynamicsButton",
        BrushTipManagerText::tr(
            "Tip shape, shape dynamics, scattering, and opacity jitter for the selected brush tip"));
    m.size_label = new QLabel;
    m.size_label->setObjectName(QStringLiteral("brushTipSizeLabel"));
    form->addRow(BrushTipManagerText::tr("Name:"), m.name_edit);
    form->addRow(BrushTipManagerText::tr("Folder:"), m.folder_edit);
    form->addRow(BrushTipManagerText::tr("Spacing:"), m.spacing_spin);
    form->addRow(BrushTipManagerText::tr("Dynamics:"), m.dynamics_button);
    form->addRow(BrushTipManagerText::tr("Size:"), m.size_label);
    side->addLayout(form);

    auto* actions = new QHBoxLayout;
    auto* import_button = make_button(BrushTipManagerText::tr("Import .abr…"), "brushTipManagerImportButton");
    auto* define_button = make_button(BrushTipManagerText::tr("Define from Selection"), "brushTipManagerDefineButton",
        BrushTipManagerText::tr(
            "Create a brush tip from the current selection (or the whole image): dark pixels paint, light pixels "
            "stay clear"));
    m.duplicate_button = make_button(BrushTipManagerText::tr("Duplicate"), "brushTipManagerDuplicateButton");
    m.delete_button = make_button(BrushTipManagerText::tr("Delete"), "brushTipManagerDeleteButton",
        BrushTipManagerText::tr("Delete the selected brush tips or folders (Del)"));
    actions->addWidget(import_button);
    actions->addWidget(define_button);
    actions->addStretch(1);
    actions->addWidget(m.duplicate_button);
    actions->addWidget(m.delete_button);
    side->addLayout(actions);
    auto* restore_row = new QHBoxLayout;
    auto* restore_button = make_button(BrushTipManagerText::tr("Restore Default Brushes"),
        "brushTipManagerRestoreButton", BrushTipManagerText::tr("Bring back any deleted built-in brush tips"));
    restore_row->addWidget(restore_button);
    restore_row->addStretch(1);
    side->addLayout(restore_row);
    side->addStretch(1);
    // Close has the reject role and the Use button the accept role; the box's two signals at the
    // end of the connections tell them apart.
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close);
    m.use_button = box->addButton(BrushTipManagerText::tr("Use Brush"), QDialogButtonBox::AcceptRole);
    m.use_button->setObjectName(QStringLiteral("brushTipManagerUseButton"));
    side->addWidget(box);

    // Rebuilds block the tree's signals, so this runs for selection changes made in the tree
    // itself and not for each row a rebuild replaces.
    QObject::connect(m.tree, &QTreeWidget::itemSelectionChanged, &dialog, [&m] { m.update_brush_tip_details(); });
    QObject::connect(m.tree, &QTreeWidget::itemDoubleClicked, &dialog, [&m](QTreeWidgetItem* item) {
        QString const id = brush_tip_item_id(item);
        // A double click on a folder gives an empty id and so leaves the dialog open.
        if (!id.isEmpty() && m.use) {
            m.use(id);
            m.dialog->accept();
        }
    });
    auto* shortcut = new QShortcut(QKeySequence::Delete, m.tree);
    // Limits the key to the tree. In the name and folder fields, Delete still removes a character
    // and not the selected tips.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &dialog, [&m] { m.delete_selected_brush_tips(); });
    QObject::connect(m.delete_button, &QPushButton::clicked, &dialog, [&m] { m.delete_selected_brush_tips(); });
    // Sent on Return and when the field loses focus. A blank name is ignored, and the tip keeps
    // the one it has.
    QObject::connect(m.name_edit, &QLineEdit::editingFinished, &dialog, [&m] {
        QStringList const ids = m.selected_brush_tip_ids();
        if (ids.size() != 1 || m.name_edit->text().trimmed().isEmpty() || m.library.find_entry(ids.front()) == nullptr) {
            return;
        }
        if (m.library.rename_tip(ids.front(), m.name_edit->text())) {
            // The new name can move the tip in the sorted list, so the tree is rebuilt with the
            // same tip current.
            m.rebuild_with(ids.front());
        }
    });
    QObject::connect(m.folder_edit, &QLineEdit::editingFinished, &dialog, [&m] {
        QStringList const ids = m.selected_brush_tip_ids();
        if (ids.isEmpty()) {
            return;
        }
        bool any = false;
        for (QString const& id : ids) {
            // The library call stands on the left so that it runs for every id. With any in front,
            // the || would skip all tips after the first success.
            any = m.library.set_tip_folder(id, m.folder_edit->text()) || any;
        }
        if (any) {
            // Tips can change folders here, and folders can appear or vanish. Only the first tip
            // is selected afterwards.
            m.rebuild_with(ids.front());
        }
    });
    // Arrives for each step of the box and writes the sidecar of each selected tip. The tree is
    // not rebuilt: no row shows the spacing, and a selection of several tips survives while the
    // user keeps stepping.
    QObject::connect(m.spacing_spin, &QSpinBox::valueChanged, &dialog, [&m](int value) {
        QStringList const ids = m.selected_brush_tip_ids();
        if (ids.isEmpty()) {
            return;
        }
        for (QString const& id : ids) {
            m.library.set_tip_spacing(id, value / 100.0);
        }
        // The box shows 25 for a stored 0.25. The preview gets the fraction directly, without
        // looking the tip up again.
        m.preview->set_spacing(value / 100.0);
    });
    QObject::connect(m.dynamics_button, &QPushButton::clicked, &dialog, [&m] { m.edit_dynamics(); });
    QObject::connect(import_button, &QPushButton::clicked, &dialog, [&m] { m.import_abr(); });
    QObject::connect(define_button, &QPushButton::clicked, &dialog, [&m] { m.define_from_selection(); });
    QObject::connect(restore_button, &QPushButton::clicked, &dialog, [&m] { m.restore_defaults(); });
    QObject::connect(m.duplicate_button, &QPushButton::clicked, &dialog, [&m] { m.duplicate(); });
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, [&m] {
        QStringList const ids = m.selected_brush_tip_ids();
        // With several tips or none selected, nothing is handed to the caller, but the dialog
        // closes all the same.
        if (ids.size() == 1 && m.use) {
            m.use(ids.front());
        }
        m.dialog->accept();
    });

    define_button->setEnabled(bool(m.define_source));
    // Comes after all widgets exist, since the details touch each of them. Filling the tree sends
    // no signal, so the first refresh is called by hand. If the caller's current id is not in the
    // library, the top of the tree is chosen.
    m.populate_brush_tip_tree(current_tip_id);
    m.update_brush_tip_details();
    dialog.setStyleSheet(dialog.styleSheet() + dialog_spinbox_button_style());
    dialog.resize(820, 520);
    keep_return_in_manager_fields(dialog);
    dialog.exec();
}

} // namespace velmor::ui
