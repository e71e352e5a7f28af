#pragma once

#include "ui/main_window/sessions/document_session.h"

#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

namespace velmor {
class Document;
}

namespace velmor::ui {

class CanvasWidget;
class WindowServices;

// One level of the preview-dialog edit lock, given back on release or
// destruction. Moving hands the level on; copying is not possible.
class PreviewDialogEditLock {
public:
    PreviewDialogEditLock() = default;
    explicit PreviewDialogEditLock(WindowServices* window);
    PreviewDialogEditLock(PreviewDialogEditLock&& other) noexcept;
    PreviewDialogEditLock& operator=(PreviewDialogEditLock&& other) noexcept;
    PreviewDialogEditLock(PreviewDialogEditLock const&) = delete;
    PreviewDialogEditLock& operator=(PreviewDialogEditLock const&) = delete;
    ~PreviewDialogEditLock();
    void release();
    bool holds() const { return window_ != nullptr; }

private:
    WindowServices* window_ = nullptr;
};

// What the window's families need of the window: the active session, its
// document, canvas and history, the status bar, the preview-dialog edit lock
// and the panels' refresh calls. The main window implements it; a family's
// tests hand the family a fake. A family that needs more of the window takes
// a second interface of its own, named for what it is.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    // The parent of the family's dialogs and message boxes.
    virtual QWidget* dialog_parent() = 0;

    // The active session and its document; both throw std::logic_error when
    // no document is active.
    virtual bool has_active_document() const = 0;
    virtual DocumentSession& session() = 0;
    virtual DocumentSession const& session() const = 0;
    virtual Document& document() = 0;
    virtual Document const& document() const = 0;
    // The active session's canvas, or null.
    virtual CanvasWidget* active_canvas() const = 0;
    virtual DocumentSession* session_for_canvas(CanvasWidget const* canvas) = 0;

    // History: a snapshot of the document as it is now, before an edit.
    virtual void push_undo_snapshot(QString const& label) = 0;
    virtual void push_undo_snapshot(DocumentSession& session, QString const& label) = 0;
    // Puts a label at the top of the History list (a push lists only the
    // active session's steps there by itself).
    virtual void update_history(QString const& label) = 0;
    virtual void mark_session_modified(DocumentSession& session) = 0;
    virtual void update_undo_redo_actions() = 0;

    // The status bar's message.
    virtual void show_status(QString const& message) = 0;

    // The preview-dialog edit lock: while a dialog previews on the canvas,
    // other edits are refused with the lock's message.
    virtual bool preview_dialog_edit_locked() const = 0;
    virtual void show_preview_dialog_edit_lock_message() = 0;
    virtual PreviewDialogEditLock lock_preview_dialog_edits() = 0;
    virtual void begin_preview_dialog_edit_lock() = 0;
    virtual void end_preview_dialog_edit_lock() = 0;
    // Commits the on-canvas text editor, so a command sees the typed text.
    virtual void finish_active_text_editor() = 0;

    // The panels and actions that show the document.
    virtual void refresh_layer_list() = 0;
    virtual void refresh_layer_controls() = 0;
    virtual void refresh_layer_thumbnails() = 0;
    virtual void refresh_channel_panel() = 0;
    virtual void refresh_document_info() = 0;
    virtual void update_document_action_state() = 0;
    // The Layers panel's selected rows' ids, or the active layer's alone.
    virtual std::vector<std::uint64_t> selected_or_active_layer_ids() const = 0;

protected:
    WindowServices() = default;
    WindowServices(WindowServices const&) = default;
    WindowServices& operator=(WindowServices const&) = default;
};

} // namespace velmor::ui
