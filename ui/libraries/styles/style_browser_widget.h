#pragma once

#include <QSet>
#include <QStringList>
#include <QTreeWidget>

namespace velmor::ui {

class StyleLibrary;

// The tree in which the user picks a saved layer style: an optional "No
// Style" row, the styles without a folder, and a bold row per folder, each
// style with its preview as icon. Rebuilds itself on every library change,
// keeping the current style and the folders the user collapsed. Its context
// menu exports the selected styles or folders to an ASL file.
class StyleBrowserWidget : public QTreeWidget {
    Q_OBJECT

public:
    explicit StyleBrowserWidget(StyleLibrary* library, QWidget* parent = nullptr);

    // Follows that library's changes from now on; the rows follow at the
    // next reload.
    void set_library(StyleLibrary* library);
    // Never below 16; row heights follow at the next reload.
    void set_icon_extent(int extent);
    int icon_extent() const { return icon_extent_; }
    void set_show_no_style_entry(bool show);
    void reload(QString const& storage_id_to_select);

    QString current_storage_id() const;
    bool current_is_no_style() const;
    // Folders count as all their styles; no id twice.
    QStringList selected_storage_ids() const;
    QString export_suggested_name() const;

    void export_selection();
    bool export_selection_to(QString const& path);
    void show_context_menu(QPoint const& pos);

signals:
    void style_clicked(QString storage_id);
    void style_double_clicked(QString storage_id);
    void no_style_clicked();

private:
    StyleLibrary* library_;
    int icon_extent_ = 48;
    bool show_no_style_entry_ = false;
    QSet<QString> collapsed_folders_; // closed when the last reload began
};

} // namespace velmor::ui
