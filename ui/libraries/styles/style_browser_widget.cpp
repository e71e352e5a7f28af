#include "ui/libraries/styles/style_browser_widget.h"

#include "ui/libraries/shared/manager_widgets.h"
#include "ui/libraries/styles/style_library.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

namespace velmor::ui {
namespace {

constexpr int storage_role = 256;
constexpr int folder_role = 257;
constexpr int no_style_role = 258;

bool is_folder(QTreeWidgetItem const* item)
{
    return item->data(0, folder_role).toBool();
}

bool is_no_style(QTreeWidgetItem const* item)
{
    return item->data(0, no_style_role).toBool();
}

QString storage_id_of(QTreeWidgetItem const* item)
{
    if (item == nullptr || is_folder(item) || is_no_style(item)) {
        return {};
    }
    return item->data(0, storage_role).toString();
}

} // namespace

StyleBrowserWidget::StyleBrowserWidget(StyleLibrary* library, QWidget* parent)
    : QTreeWidget(parent)
    , library_(library)
{
    setObjectName(QStringLiteral("styleBrowserTree"));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setIconSize(QSize(icon_extent_, icon_extent_));
    setIndentation(14);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::customContextMenuRequested, this, &StyleBrowserWidget::show_context_menu);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (is_no_style(item)) {
            emit no_style_clicked();
        } else if (QString const id = storage_id_of(item); !id.isEmpty()) {
            emit style_clicked(id);
        }
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (QString const id = storage_id_of(item); !id.isEmpty()) {
            emit style_double_clicked(id);
        }
    });
    StyleLibrary* const given = library_;
    library_ = nullptr;
    set_library(given);
}

void StyleBrowserWidget::set_library(StyleLibrary* library)
{
    if (library == library_) {
        return;
    }
    if (library_ != nullptr) {
        disconnect(library_, &StyleLibrary::changed, this, nullptr);
    }
    library_ = library;
    if (library_ != nullptr) {
        connect(library_, &StyleLibrary::changed, this, [this] { reload(current_storage_id()); });
    }
}

void StyleBrowserWidget::set_icon_extent(int extent)
{
    icon_extent_ = std::max(extent, 16);
    setIconSize(QSize(icon_extent_, icon_extent_));
}

void StyleBrowserWidget::set_show_no_style_entry(bool show)
{
    show_no_style_entry_ = show;
}

void StyleBrowserWidget::reload(QString const& storage_id_to_select)
{
    collapsed_folders_ = collapsed_folder_rows(this, storage_role, folder_role);
    bool const was_blocked = blockSignals(true);
    clear();
    if (library_ != nullptr) {
        if (show_no_style_entry_) {
            auto* none = new QTreeWidgetItem(this);
            none->setText(0, tr("No Style (remove all effects)"));
            none->setToolTip(0, tr("Remove every effect from the layer"));
            none->setSizeHint(0, QSize(0, std::max(icon_extent_ / 2, 14) + 12));
            none->setData(0, no_style_role, true);
        }
        FolderRows folder_rows(this, storage_role, folder_role);
        QTreeWidgetItem* remembered = nullptr;
        for (StyleLibraryEntry const& entry : library_->entries()) {
            QTreeWidgetItem* folder_row = entry.folder.isEmpty() ? nullptr : folder_rows.row_for(entry.folder);
            auto* item = folder_row != nullptr ? new QTreeWidgetItem(folder_row) : new QTreeWidgetItem(this);
            QString const name = style_library_entry_display_name(entry);
            item->setText(0, name);
            item->setIcon(0, QIcon(entry.thumbnail));
            item->setToolTip(0, name);
            item->setSizeHint(0, QSize(0, icon_extent_ + 6));
            item->setData(0, storage_role, entry.storage_id);
            if (!storage_id_to_select.isEmpty() && entry.storage_id == storage_id_to_select) {
                remembered = item;
            }
        }
        folder_rows.finish(collapsed_folders_);
        if (remembered != nullptr) {
            if (QTreeWidgetItem* folder_row = remembered->parent()) {
                folder_row->setExpanded(true);
            }
            setCurrentItem(remembered);
            scrollToItem(remembered, QAbstractItemView::EnsureVisible);
        }
    }
    blockSignals(was_blocked);
}

QString StyleBrowserWidget::current_storage_id() const
{
    return storage_id_of(currentItem());
}

bool StyleBrowserWidget::current_is_no_style() const
{
    return currentItem() != nullptr && is_no_style(currentItem());
}

QStringList StyleBrowserWidget::selected_storage_ids() const
{
    QStringList ids;
    auto take = [&](QTreeWidgetItem const* item) {
        QString const id = storage_id_of(item);
        if (!id.isEmpty() && !ids.contains(id)) {
            ids << id;
        }
    };
    for (QTreeWidgetItem* item : selectedItems()) {
        if (is_folder(item)) {
            for (int i = 0; i < item->childCount(); ++i) {
                take(item->child(i));
            }
        } else {
            take(item);
        }
    }
    return ids;
}

QString StyleBrowserWidget::export_suggested_name() const
{
    for (QTreeWidgetItem* item : selectedItems()) {
        if (is_folder(item)) {
            return item->data(0, storage_role).toString();
        }
    }
    QStringList const ids = selected_storage_ids();
    if (ids.size() == 1 && library_ != nullptr) {
        if (StyleLibraryEntry const* entry = library_->find_entry(ids[0])) {
            return entry->folder.isEmpty() ? style_library_entry_display_name(*entry) : entry->folder;
        }
    }
    return tr("Styles");
}

void StyleBrowserWidget::export_selection()
{
    QStringList const ids = selected_storage_ids();
    if (library_ == nullptr || ids.isEmpty()) {
        return;
    }
    QString const path = QFileDialog::getSaveFileName(this, tr("Export Styles"),
        export_suggested_name() + QStringLiteral(".asl"), tr("Photoshop Styles (*.asl)"));
    if (path.isEmpty()) {
        return;
    }
    if (export_selection_to(path)) {
        show_information_message(this, tr("Export Styles"),
            tr("Exported %n style(s) to \"%1\".", nullptr, int(ids.size())).arg(QFileInfo(path).fileName()));
    }
}

bool StyleBrowserWidget::export_selection_to(QString const& path)
{
    QStringList const ids = selected_storage_ids();
    if (library_ == nullptr || ids.isEmpty()) {
        return false;
    }
    QString error;
    bool const written = library_->export_asl(ids, path, error);
    if (!written) {
        show_warning_message(this, tr("Export Styles"), error);
    }
    return written;
}

void StyleBrowserWidget::show_context_menu(QPoint const& pos)
{
    QTreeWidgetItem* item = itemAt(pos);
    if (item == nullptr || is_no_style(item)) {
        return;
    }
    if (!item->isSelected()) {
        setCurrentItem(item);
    }
    if (selected_storage_ids().isEmpty()) {
        return;
    }
    QMenu menu(this);
    QAction* action = menu.addAction(is_folder(item) ? tr("Export Folder to .asl\u2026") : tr("Export to .asl\u2026"));
    action->setObjectName(QStringLiteral("styleBrowserExportAction"));
    connect(action, &QAction::triggered, this, &StyleBrowserWidget::export_selection);
    menu.exec(viewport()->mapToGlobal(pos));
}

} // namespace velmor::ui
