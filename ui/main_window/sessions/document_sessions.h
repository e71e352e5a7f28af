#pragma once

#include "ui/main_window/sessions/document_session.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QColor;
class QListWidget;
class QPoint;
class QTabWidget;
class QWidget;

namespace velmor::psd {
struct MergedComposite;
}

namespace velmor::ui {

class CanvasWidget;
class WindowServices;

// What the sessions need of the window beyond WindowServices: the other
// families' parts of a canvas becoming active or new. Empty hooks do nothing
// (and answer false, null or zero).
struct SessionWindowHooks {
    // The window's record of the active canvas, which the frame reads too.
    std::function<void(CanvasWidget*)> set_active_canvas;
    // A new canvas's name, lock state, view and pen settings and callbacks.
    std::function<void(CanvasWidget*)> configure_canvas;
    // The grid spacing (1/32 pixel) a document with the default grid takes.
    std::function<std::int32_t()> grid_spacing_preference;
    // The current tool, its selection mode and its remembered options.
    std::function<void(CanvasWidget*)> apply_tool_state;
    std::function<void(CanvasWidget*)> apply_canvas_aid_settings;
    // The brush slot leaving with a canvas, and the one a canvas takes.
    std::function<void(CanvasWidget*)> stash_brush_settings;
    std::function<void(CanvasWidget*)> apply_brush_settings;
    std::function<void()> sync_brush_controls;
    // Commits the on-canvas text editor; true when one was open.
    std::function<bool()> commit_active_text_editor;
    // Undo (true) or redo in the open text edit instead of the document;
    // false when no edit is open. Its undo and redo states, while one is.
    std::function<bool(bool)> step_text_edit_history;
    std::function<std::optional<std::pair<bool, bool>>()> text_edit_history_state;
    // An opacity drag still open on the Layers panel is taken as one edit.
    std::function<void()> finish_pending_opacity_edits;
    std::function<void()> refresh_options_bar;
    std::function<void()> refresh_color_buttons;
    std::function<void()> refresh_palette_panel;
    std::function<void()> schedule_palette_compliance_check;
    std::function<void()> refresh_zoom_field;
    std::function<QAction*()> quick_mask_action;
    // The canvas a preview dialog holds the edit lock on, or null.
    std::function<CanvasWidget*()> preview_lock_canvas;
    // Saves the active document as File > Save does; true when it was saved.
    std::function<bool()> save_active_document;
    std::function<void(DocumentSession&)> float_session;
    // Opens a document as a new untitled session whose History holds only
    // the label.
    std::function<void(Document, QString const&)> open_new_document_session;
};

// The open documents: each session with its canvas in a tab (or a floating
// window), which one is active, their titles and modified marks, and their
// undo and redo stacks with the History list and the Undo and Redo actions.
// Owned by the main window; builds the tab widget and the History list as
// children of the window.
class DocumentSessions : public QObject {
public:
    DocumentSessions(QWidget& window, WindowServices& services, SessionWindowHooks hooks);
    ~DocumentSessions() override;

    QTabWidget* document_tabs() const { return document_tabs_; }
    QListWidget* history_list() const { return history_list_; }
    void set_undo_redo_actions(QAction* undo, QAction* redo);
    std::vector<std::unique_ptr<DocumentSession>> const& sessions() const { return sessions_; }

    void add_document_session(Document document, QString const& title, QString const& path,
        std::shared_ptr<psd::MergedComposite const> opened_picture = {});
    psd::MergedComposite const* opened_picture_while_unchanged(DocumentSession const& session) const;
    // The session's tab shows a document read from its file again: made
    // active, with its History begun anew at "Open" and nothing unsaved.
    void read_session_again(
        DocumentSession& session, Document document, std::shared_ptr<psd::MergedComposite const> opened_picture);

    // The active session and its document; throw std::logic_error when no
    // document is active.
    DocumentSession& session();
    DocumentSession const& session() const;
    Document& document();
    Document const& document() const;
    bool has_active_document() const;
    DocumentSession* session_for_canvas(CanvasWidget const* canvas);
    DocumentSession const* session_for_canvas(CanvasWidget const* canvas) const;
    DocumentSession* session_with_id(std::int64_t id);
    DocumentSession* session_for_float_window(QWidget const* float_window);
    // The session whose document is the file at `path` (the same file by any
    // spelling of its path, links resolved), or null. `other_than` names a
    // session id passed over (0: none).
    DocumentSession* session_for_file(QString const& path, std::int64_t other_than = 0);
    std::vector<DocumentSession*> open_smart_object_child_sessions(std::int64_t parent_id);
    // Sessions in the order the window's close asks them: every smart-object
    // child before its parent.
    std::vector<std::int64_t> close_confirmation_order() const;

    bool session_is_modified(DocumentSession const& session) const;
    void mark_session_modified(DocumentSession& session);
    void set_session_saved(DocumentSession& session);
    QString session_display_title(DocumentSession const& session) const;
    void refresh_document_tab_titles();
    void refresh_document_window_title();

    void activate_document_canvas(CanvasWidget* canvas);
    void activate_document_tab(int index);
    void activate_document_session(DocumentSession& session);
    CanvasWidget* fallback_active_canvas() const;
    // The status bar as the active tab's own: clear, or where its save goes.
    void show_active_session_status();

    bool close_document_tab(int index);
    bool close_active_document();
    bool close_document_session(DocumentSession& session);
    bool confirm_close_session(DocumentSession& session);
    bool maybe_save_session(DocumentSession& session);
    void close_other_document_tabs(int index);
    void close_all_document_tabs();
    void show_document_tab_context_menu(QPoint const& pos);
    // For the window's teardown: every canvas and floating window goes,
    // then its document and history, without asking or activating.
    void discard_every_session();

    void reset_document(int width, int height, QColor const& background, QString const& label, double resolution);

    void push_undo_snapshot(QString const& label);
    void push_undo_snapshot(DocumentSession& session, QString const& label);
    void push_selection_history(
        DocumentSession& session, QString const& label, SelectionSnapshot const& before, bool coalescable);
    void undo();
    void redo();
    bool roll_back_undo_snapshot(DocumentSession& session);
    void update_history(QString const& label);
    // The rows' labels in the language in force.
    void retranslate_history();
    void update_undo_redo_actions();
    // A new session's canvas fitted and its history begun with one label.
    void begin_history_of_new_session(QString const& label);
    // The active session's undo and redo emptied and its History begun with
    // one label.
    void start_session_history(QString const& label);

    // What the window filled in for this family.
    SessionWindowHooks const& hooks() const { return hooks_; }

private:
    DocumentSession* find_session(std::function<bool(DocumentSession const&)> const& matches) const;
    void bring_preview_lock_canvas_back();
    void restore_history_entry(bool from_undo);
    void finish_pending_opacity_edits();

    QWidget& window_;
    WindowServices& services_;
    SessionWindowHooks hooks_;
    std::vector<std::unique_ptr<DocumentSession>> sessions_;
    std::int64_t next_session_id_ = 1;
    QTabWidget* document_tabs_ = nullptr;
    QListWidget* history_list_ = nullptr;
    QAction* undo_action_ = nullptr;
    QAction* redo_action_ = nullptr;
};

} // namespace velmor::ui
