#pragma once

#include "tests/support/qt_test_application.h"
#include "ui/main_window/window_services.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <vector>

namespace velmor::ui {

// A window for a family under test: the sessions it is given, no canvas
// unless one is set, and a record of what the family asked of the window.
// Undo snapshots are kept as the real window keeps them, so a test can
// check that a command took exactly one step, or none when it refused.
class FakeWindowServices : public WindowServices {
public:
    QWidget* dialog_parent() override { return &parent; }

    bool has_active_document() const override { return active != nullptr; }
    DocumentSession& session() override { return require_session(); }
    DocumentSession const& session() const override
    {
        return const_cast<FakeWindowServices*>(this)->require_session();
    }
    Document& document() override { return require_session().document; }
    Document const& document() const override { return session().document; }
    CanvasWidget* active_canvas() const override { return canvas; }
    DocumentSession* session_for_canvas(CanvasWidget const* wanted) override
    {
        for (auto const& each : sessions) {
            if (each->canvas == wanted) {
                return each.get();
            }
        }
        return nullptr;
    }

    void push_undo_snapshot(QString const& label) override { push_undo_snapshot(require_session(), label); }
    void push_undo_snapshot(DocumentSession& target, QString const& label) override
    {
        target.undo_stack.push_back(HistorySnapshot{target.document, target.revision, {}});
        target.redo_stack.clear();
        target.revision = ++target.revision_counter;
        undo_labels.push_back(label);
    }
    void update_history(QString const& label) override { history_rows.push_front(label); }
    void mark_session_modified(DocumentSession& target) override { target.revision = ++target.revision_counter; }
    void update_undo_redo_actions() override { ++undo_action_updates; }

    void show_status(QString const& message) override { statuses.push_back(message); }

    bool preview_dialog_edit_locked() const override { return lock_depth > 0; }
    void show_preview_dialog_edit_lock_message() override { ++lock_messages; }
    PreviewDialogEditLock lock_preview_dialog_edits() override { return PreviewDialogEditLock(this); }
    void begin_preview_dialog_edit_lock() override { ++lock_depth; }
    void end_preview_dialog_edit_lock() override { --lock_depth; }
    void finish_active_text_editor() override { ++text_editor_finishes; }

    void refresh_layer_list() override { ++layer_list_refreshes; }
    void refresh_layer_controls() override { ++layer_control_refreshes; }
    void refresh_layer_thumbnails() override { ++layer_thumbnail_refreshes; }
    void refresh_channel_panel() override { ++channel_panel_refreshes; }
    void refresh_document_info() override { ++document_info_refreshes; }
    void update_document_action_state() override { ++action_state_updates; }
    std::vector<std::uint64_t> selected_or_active_layer_ids() const override
    {
        if (!selected_layer_ids.empty() || !has_active_document()) {
            return selected_layer_ids;
        }
        auto const id = session().document.active_layer_id();
        return id ? std::vector<std::uint64_t>{*id} : std::vector<std::uint64_t>{};
    }

    // Adds a session for `document` and makes it the active one.
    DocumentSession& open(Document document, QString const& title = QStringLiteral("Untitled-1"))
    {
        auto added = std::make_unique<DocumentSession>();
        added->document = std::move(document);
        added->title = title;
        added->id = static_cast<std::int64_t>(sessions.size()) + 1;
        active = added.get();
        sessions.push_back(std::move(added));
        return *active;
    }

    // The parent widget needs the application, so the application comes first
    // whatever order a test builds its fixture in.
    QApplication& application = test::test_application();
    QWidget parent;
    std::vector<std::unique_ptr<DocumentSession>> sessions;
    DocumentSession* active = nullptr;
    CanvasWidget* canvas = nullptr;
    std::vector<std::uint64_t> selected_layer_ids;
    QStringList undo_labels;
    QStringList history_rows; // top first
    QStringList statuses;
    int lock_depth = 0;
    int lock_messages = 0;
    int text_editor_finishes = 0;
    int undo_action_updates = 0;
    int layer_list_refreshes = 0;
    int layer_control_refreshes = 0;
    int layer_thumbnail_refreshes = 0;
    int channel_panel_refreshes = 0;
    int document_info_refreshes = 0;
    int action_state_updates = 0;

private:
    DocumentSession& require_session()
    {
        if (active == nullptr) {
            throw std::logic_error("no document is active");
        }
        return *active;
    }
};

} // namespace velmor::ui
