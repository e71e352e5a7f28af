#pragma once

#include "ui/shell/hotkeys/hotkey_registry.h"

#include <QHash>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace velmor::ui {

class HotkeyCaptureEdit;

// The Preferences page that edits keyboard shortcuts. Every edit is staged in
// the page's own copy of the overrides and shown at once (effective
// shortcuts, conflicts); only commit() hands the copy to the registry, so a
// cancelled Preferences dialog changes nothing.
class HotkeyEditorPanel : public QWidget {
public:
    struct Row {
        HotkeyCommand const* command = nullptr; // null for a built-in row
        QWidget* widget = nullptr;
        QLabel* name_label = nullptr;
        QWidget* chips = nullptr;
        QHBoxLayout* chips_layout = nullptr;
        QToolButton* reset_button = nullptr;
        QLabel* note_label = nullptr;
        QFrame* panel = nullptr;
        QString label;
        QString search_text;
    };

    // A null menu bar lists every command under its category.
    HotkeyEditorPanel(HotkeyRegistry& registry, QMenuBar* menu_bar, QWidget* parent = nullptr);

    void commit();
    // Builds the rows again in the language in force.
    void retranslate();

    HotkeyOverrides const& staged_overrides() const { return staged_overrides_; }
    HotkeyResolution const& resolution() const { return resolution_; }
    std::vector<Row> const& rows() const { return rows_; }

    void refresh_rows();
    void filter_rows();
    QString category_display_name(QString const& category) const;
    QString display_label(QString const& id) const;
    Row* find_row(QString const& id);
    void begin_capture(QString const& id, int index);
    void end_capture_widget();
    void handle_capture_commit(QKeySequence sequence);
    void handle_capture_cancel();
    void handle_capture_clear();
    void assign_sequence(QString const& id, int index, QKeySequence const& sequence);
    void stage_override(QString const& id, QList<QKeySequence> list);
    void show_conflict_banner(Row& row, QString const& id, int index, QKeySequence const& sequence,
        QString const& holder_id);
    void remove_conflict_banner();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        HotkeyCommand const* command;
        QString label;
        QString category;
    };

    void build_rows(QMenuBar* menu_bar);
    void walk_menu(QMenu* menu, QString const& category, QString const& path,
        QHash<QAction const*, HotkeyCommand const*> const& commands, QSet<QString>& seen,
        std::vector<Entry>& entries);
    QFrame* add_category_panel(QString const& title, bool built_in);
    Row& add_command_row(QFrame* panel, HotkeyCommand const* command, QString const& label);
    void add_built_in_row(QFrame* panel, QString const& keys, QString const& description);
    void defer(std::function<void()> work);
    void set_fixed_texts();

    HotkeyRegistry& registry_;
    QPointer<QMenuBar> menu_bar_;
    HotkeyOverrides staged_overrides_;
    HotkeyResolution resolution_;
    std::vector<Row> rows_;
    QHash<QFrame*, QString> panel_titles_;
    QLineEdit* search_edit_ = nullptr;
    QPushButton* reset_all_ = nullptr;
    QLabel* help_ = nullptr;
    HotkeyCaptureEdit* capture_edit_ = nullptr;
    QFrame* conflict_banner_ = nullptr;
    std::optional<std::pair<QString, int>> capture_target_;
};

} // namespace velmor::ui
