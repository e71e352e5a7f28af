// Document sessions: creating, looking up, activating, titling and closing
// the open documents, and the tab bar's context menu.

#include "ui/main_window/sessions/document_sessions.h"

#include "core/model/document_change_probe.h"
#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/main_window/sessions/session_status_text.h"
#include "ui/main_window/sessions/tool_settings_carry.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/literal_mnemonic_text.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/brush_steps.h"
#include "ui/shell/helpers/call_if_set.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

namespace velmor::ui {

namespace {

// The title without the "*" of a modified document, for messages and for the window title, which
// marks changes in its own way.
QString raw_title_or_untitled(QString const& title)
{
    return title.isEmpty() ? QCoreApplication::translate("velmor::ui::MainWindow", "Untitled") : title;
}

} // namespace

// As a child of the window this object is destroyed with it. The hooks are moved in and kept, so
// what they capture must live as long as this object.
DocumentSessions::DocumentSessions(QWidget& window, WindowServices& services, SessionWindowHooks hooks)
    : QObject(&window)
    , window_(window)
    , services_(services)
    , hooks_(std::move(hooks))
{
    document_tabs_ = new QTabWidget(&window);
    document_tabs_->setObjectName(QStringLiteral("documentTabs"));
    document_tabs_->setDocumentMode(true);
    document_tabs_->setTabsClosable(true);
    // The tabs can be dragged into another order, so a tab's index says nothing about the
    // session's place in `sessions_`. Lookups go from the tab's page to the session through the
    // canvas.
    document_tabs_->setMovable(true);
    document_tabs_->setAcceptDrops(true);
    // The History list exists before the first document writes into it; the
    // History dock takes it in when the docks are built.
    history_list_ = new QListWidget(&window);
    history_list_->setObjectName(QStringLiteral("historyList"));
    history_list_->hide();
}

// This object is the window's child before any widget it makes, so every
// canvas and floating window is still there to go before its document.
DocumentSessions::~DocumentSessions()
{
    discard_every_session();
}

void DocumentSessions::set_undo_redo_actions(QAction* undo, QAction* redo)
{
    undo_action_ = undo;
    redo_action_ = redo;
}

// Takes over the document, gives it a canvas and a tab, and makes it the active one. Nothing here
// takes a revision number, so the new session starts at 0 and counts as unmodified.
void DocumentSessions::add_document_session(Document document, QString const& title, QString const& path,
    std::shared_ptr<psd::MergedComposite const> opened_picture)
{
    // The session lives on the heap behind a unique_ptr, so the document's address, which the
    // canvas gets below, stays the same when `sessions_` grows.
    auto session = std::make_unique<DocumentSession>();
    session->id = next_session_id_++;
    session->document = std::move(document);
    session->title = title;
    session->path = path;
    session->opened_picture = std::move(opened_picture);

    Document& doc = session->document;
    GridSettings const default_grid;
    // Without a preference the model's default grid stays.
    if (hooks_.grid_spacing_preference && doc.guides().empty()
        && doc.grid_settings().horizontal_cycle == default_grid.horizontal_cycle
        && doc.grid_settings().vertical_cycle == default_grid.vertical_cycle) {
        std::int32_t const spacing = hooks_.grid_spacing_preference();
        doc.grid_settings().horizontal_cycle = spacing;
        doc.grid_settings().vertical_cycle = spacing;
    }
    collect_initially_collapsed_layer_groups(doc.layers(), session->collapsed_group_ids);

    auto* canvas = new CanvasWidget(document_tabs_);
    canvas->setAcceptDrops(true);
    call_if_set(hooks_.configure_canvas, canvas);
    canvas->set_document(&session->document);
    session->canvas = canvas;
    // The probe is taken after the grid spacing was set, so it describes the document in the state
    // in which editing begins.
    session->opened_picture_probe = document_picture_probe(session->document);

    // The previous canvas must be read before the activation below replaces it. The new canvas
    // takes over its tool settings; with no previous canvas the startup brush preset is used
    // instead, if it is found.
    CanvasWidget* const previous = services_.active_canvas();
    bool const first_document = previous == nullptr;
    if (previous != nullptr) {
        carry_tool_settings(*previous, *canvas);
    } else if (BrushPreset const* preset = find_brush_preset(QString::fromLatin1(default_startup_brush_preset_id()))) {
        canvas->set_brush_build_up(preset->build_up);
        canvas->set_brush_size(preset->size);
        canvas->set_brush_opacity(preset->opacity);
        canvas->set_brush_softness(preset->softness);
    }
    call_if_set(hooks_.apply_tool_state, canvas);
    call_if_set(hooks_.apply_canvas_aid_settings, canvas);

    // The session must be in the list before the activation, which looks the canvas up there and
    // would otherwise leave no document active. `session` is empty from here on, so the code below
    // uses `canvas`.
    sessions_.push_back(std::move(session));
    {
        // The tab becomes current below; activation follows explicitly so it
        // runs once, after the session is complete.
        QSignalBlocker const block(document_tabs_);
        int const index = document_tabs_->addTab(canvas, literal_mnemonic_text(title));
        document_tabs_->setCurrentIndex(index);
    }
    activate_document_canvas(canvas);
    canvas->setFocus();
    // The canvas has its size only once the tab is laid out.
    QTimer::singleShot(0, canvas, [canvas] { canvas->fit_to_view(); });
    if (first_document) {
        if (auto* presets = window_.findChild<QComboBox*>(QStringLiteral("brushPresetCombo"))) {
            int const row = presets->findData(QString::fromLatin1(default_startup_brush_preset_id()));
            if (row >= 0) {
                // The canvas already has the preset's values; the signals are held back so that
                // moving the combo box to its row doesn't set off its handlers.
                QSignalBlocker const block(presets);
                presets->setCurrentIndex(row);
            }
        }
        call_if_set(hooks_.sync_brush_controls);
    }
    // The tab was added with the bare title, which may be empty; this puts "Untitled" there.
    refresh_document_tab_titles();
}

// Replaces the contents of an open session in place. The session keeps its id, canvas and tab, so
// links that name it by id still find it.
void DocumentSessions::read_session_again(
    DocumentSession& target, Document document, std::shared_ptr<psd::MergedComposite const> opened_picture)
{
    // Activation comes first because the history and panel calls below take no session.
    activate_document_session(target);
    target.document = std::move(document);
    target.opened_picture = std::move(opened_picture);
    target.opened_picture_probe = document_picture_probe(target.document);
    // Revision 0 is the state as opened; the counter keeps growing, so no
    // later edit takes it.
    target.revision = 0;
    target.saved_revision = 0;
    target.selection_step_coalescable = false;
    target.collapsed_group_ids.clear();
    collect_initially_collapsed_layer_groups(target.document.layers(), target.collapsed_group_ids);
    if (target.canvas != nullptr) {
        // The document object keeps its address, but its contents are new, so the canvas is handed
        // it again.
        target.canvas->set_document(&target.document);
        // A selection of the old picture means nothing on the new one.
        target.canvas->apply_selection_snapshot(SelectionSnapshot{});
    }
    begin_history_of_new_session(QCoreApplication::translate("velmor::ui::MainWindow", "Open"));
    services_.refresh_channel_panel();
    services_.refresh_document_info();
    services_.update_document_action_state();
    call_if_set(hooks_.refresh_palette_panel);
    refresh_document_tab_titles();
}

// Throws std::logic_error when no document is active. Callers that can run without one should ask
// has_active_document first.
DocumentSession& DocumentSessions::session()
{
    DocumentSession* found = session_for_canvas(services_.active_canvas());
    if (found == nullptr) {
        throw std::logic_error("No active document session");
    }
    return *found;
}

// The const twin of the lookup above, with the same exception.
DocumentSession const& DocumentSessions::session() const
{
    DocumentSession const* found = session_for_canvas(services_.active_canvas());
    if (found == nullptr) {
        throw std::logic_error("No active document session");
    }
    return *found;
}

Document& DocumentSessions::document()
{
    DocumentSession* found = session_for_canvas(services_.active_canvas());
    if (found == nullptr) {
        throw std::logic_error("No active document");
    }
    return found->document;
}

Document const& DocumentSessions::document() const
{
    DocumentSession const* found = session_for_canvas(services_.active_canvas());
    if (found == nullptr) {
        throw std::logic_error("No active document");
    }
    return found->document;
}

// An active canvas that belongs to no session counts as no document, in line with the lookups
// above, which would throw for it.
bool DocumentSessions::has_active_document() const
{
    CanvasWidget const* const active = services_.active_canvas();
    return active != nullptr && session_for_canvas(active) != nullptr;
}

DocumentSession* DocumentSessions::session_for_canvas(CanvasWidget const* canvas)
{
    return const_cast<DocumentSession*>(std::as_const(*this).session_for_canvas(canvas));
}

DocumentSession const* DocumentSessions::session_for_canvas(CanvasWidget const* canvas) const
{
    // A null canvas is answered here, since the comparison would otherwise match a session whose
    // own canvas pointer is null.
    return canvas == nullptr ? nullptr : find_session([canvas](DocumentSession const& s) { return s.canvas == canvas; });
}

DocumentSession* DocumentSessions::session_with_id(std::int64_t id)
{
    return find_session([id](DocumentSession const& s) { return s.id == id; });
}

DocumentSession* DocumentSessions::session_for_float_window(QWidget const* float_window)
{
    // Docked sessions have a null `float_window`, so without this test a null argument would find
    // the first docked one.
    return float_window == nullptr
        ? nullptr
        : find_session([float_window](DocumentSession const& s) { return s.float_window == float_window; });
}

// Finds another session that shows the same file; `other_than` is the id to leave out, for a
// caller that asks on behalf of an open session.
DocumentSession* DocumentSessions::session_for_file(QString const& path, std::int64_t other_than)
{
    auto const file_identity = [](QString const& file) {
        QFileInfo const info(file);
        // canonicalFilePath resolves links and is empty for a file that doesn't exist. The cleaned
        // absolute path then stands in, so "/a/../b/x.psd" still equals "/b/x.psd".
        QString const canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    if (path.isEmpty()) {
        return nullptr;
    }
    QString const wanted = file_identity(path);
    return find_session([&](DocumentSession const& s) {
        return s.id != other_than && !s.path.isEmpty() && file_identity(s.path) == wanted;
    });
}

// Returns the first match in the order the sessions were added, or null. The pointer outlives
// growth of the list but not the removal of its session.
DocumentSession* DocumentSessions::find_session(std::function<bool(DocumentSession const&)> const& matches) const
{
    auto const it = std::find_if(sessions_.begin(), sessions_.end(),
        [&matches](std::unique_ptr<DocumentSession> const& session) { return matches(*session); });
    return it != sessions_.end() ? it->get() : nullptr;
}

// Finds direct children and not their own children. The pointers go stale as soon as one of these
// sessions is closed.
std::vector<DocumentSession*> DocumentSessions::open_smart_object_child_sessions(std::int64_t parent_id)
{
    std::vector<DocumentSession*> children;
    for (std::unique_ptr<DocumentSession> const& session : sessions_) {
        if (session->smart_object_parent && session->smart_object_parent->parent_session_id == parent_id) {
            children.push_back(session.get());
        }
    }
    return children;
}

// Gives the ids so that contents come before the document they belong to. If B holds contents of A
// and C contents of B, the order is C, B, A.
std::vector<std::int64_t> DocumentSessions::close_confirmation_order() const
{
    std::vector<std::int64_t> order;
    std::set<std::int64_t> placed;
    // Depth first, children before the session itself; a link that loops or
    // names a closed parent ends at the session.
    std::function<void(DocumentSession const&)> place = [&](DocumentSession const& session) {
        // The id is marked before its children are visited; this ends a loop of links and keeps
        // the outer loop from listing a child a second time.
        if (!placed.insert(session.id).second) {
            return;
        }
        for (std::unique_ptr<DocumentSession> const& child : sessions_) {
            if (child->smart_object_parent && child->smart_object_parent->parent_session_id == session.id) {
                place(*child);
            }
        }
        order.push_back(session.id);
    };
    for (std::unique_ptr<DocumentSession> const& session : sessions_) {
        place(*session);
    }
    return order;
}

psd::MergedComposite const* DocumentSessions::opened_picture_while_unchanged(DocumentSession const& session) const
{
    // Every change takes a new revision and undo brings back the one it
    // restores, so revision 0 is the state as opened; the probe also catches
    // a change to the layers that bypassed the history.
    if (!session.opened_picture || session.revision != 0
        || document_picture_probe(session.document) != session.opened_picture_probe) {
        return nullptr;
    }
    return session.opened_picture.get();
}

bool DocumentSessions::session_is_modified(DocumentSession const& session) const
{
    // Tested for inequality and not for "greater": with a save at revision 3, an undo back to 2 is
    // a change too, and the redo to 3 makes the session unmodified again.
    return session.revision != session.saved_revision;
}

void DocumentSessions::mark_session_modified(DocumentSession& session)
{
    // The number comes from the counter and not from the current revision. After an undo to
    // revision 2 with the counter at 5, the next edit gets 6, not 3, which an undone state already
    // had.
    session.revision = ++session.revision_counter;
    refresh_document_tab_titles();
    update_undo_redo_actions();
    services_.refresh_document_info();
}

void DocumentSessions::set_session_saved(DocumentSession& session)
{
    // Records the current revision instead of resetting it, so the undo entries keep numbers that
    // can still be compared with the saved one.
    session.saved_revision = session.revision;
    refresh_document_tab_titles();
    update_undo_redo_actions();
    services_.refresh_document_info();
}

QString DocumentSessions::session_display_title(DocumentSession const& session) const
{
    QString text = raw_title_or_untitled(session.title);
    if (session_is_modified(session)) {
        text += QLatin1Char('*');
    }
    return text;
}

void DocumentSessions::refresh_document_tab_titles()
{
    // Pages that are not canvases, or have no session, keep their text. Tab texts go through
    // literal_mnemonic_text, as Qt takes an "&" there for a shortcut mark; window titles don't
    // need that.
    for (int index = 0; index < document_tabs_->count(); ++index) {
        auto const* page = qobject_cast<CanvasWidget const*>(document_tabs_->widget(index));
        if (DocumentSession const* owner = session_for_canvas(page)) {
            document_tabs_->setTabText(index, literal_mnemonic_text(session_display_title(*owner)));
        }
    }
    for (std::unique_ptr<DocumentSession> const& session : sessions_) {
        if (session->float_window != nullptr) {
            session->float_window->setWindowTitle(session_display_title(*session));
        }
    }
    refresh_document_window_title();
}

void DocumentSessions::refresh_document_window_title()
{
    if (DocumentSession const* active = session_for_canvas(services_.active_canvas())) {
        window_.setWindowFilePath(active->path);
        // Qt shows the modified mark where the title has "[*]", so the title with that marker is
        // set before the flag. This is why the bare title is used here and not the one with its
        // own "*".
        window_.setWindowTitle(raw_title_or_untitled(active->title) + QStringLiteral("[*]"));
        window_.setWindowModified(session_is_modified(*active));
    } else {
        window_.setWindowFilePath(QString());
        window_.setWindowModified(false);
        window_.setWindowTitle(QStringLiteral("Velmor"));
    }
}

// Shows the canvas that the preview dialog works on. It changes what is in front, not which canvas
// is active, and does nothing when the locked canvas has no session.
void DocumentSessions::bring_preview_lock_canvas_back()
{
    CanvasWidget* locked = call_if_set(hooks_.preview_lock_canvas);
    DocumentSession* owner = session_for_canvas(locked);
    if (owner == nullptr) {
        return;
    }
    if (owner->float_window != nullptr) {
        owner->float_window->raise();
        owner->float_window->activateWindow();
    } else {
        QSignalBlocker const block(document_tabs_);
        document_tabs_->setCurrentWidget(locked);
    }
}

// The one place where the active canvas changes hands, except that closing clears it directly. A
// canvas without a session, null included, leads to the state with no document, and the panels are
// refreshed in either case.
void DocumentSessions::activate_document_canvas(CanvasWidget* canvas)
{
    CanvasWidget* const locked = call_if_set(hooks_.preview_lock_canvas);
    // While a preview dialog holds the lock, a switch to another canvas is refused: the locked
    // canvas is shown again and a message says why. A null canvas gets through when there is no
    // locked canvas.
    if (services_.preview_dialog_edit_locked() && canvas != locked) {
        if (locked != nullptr || canvas != nullptr) {
            bring_preview_lock_canvas_back();
            services_.show_preview_dialog_edit_lock_message();
            return;
        }
    }
    // Worked out before the hook below sets the new canvas; afterwards the two would be equal and
    // the steps for a real change would be skipped.
    bool const changed = canvas != services_.active_canvas();
    if (changed) {
        // The text editor is finished and the brush settings are stashed while the old canvas is
        // still active, since both belong to the canvas being left.
        services_.finish_active_text_editor();
        if (CanvasWidget* const leaving = services_.active_canvas()) {
            call_if_set(hooks_.stash_brush_settings, leaving);
        }
    }
    if (session_for_canvas(canvas) != nullptr) {
        call_if_set(hooks_.set_active_canvas, canvas);
        call_if_set(hooks_.apply_tool_state, canvas);
        if (changed) {
            call_if_set(hooks_.apply_brush_settings, canvas);
            call_if_set(hooks_.sync_brush_controls);
        }
        call_if_set(hooks_.apply_canvas_aid_settings, canvas);
        canvas->setFocus();
    } else {
        call_if_set(hooks_.set_active_canvas, nullptr);
    }
    // Asked again, because the hook above may have set another canvas or none.
    CanvasWidget* const active = services_.active_canvas();
    // The panels and the quick-mask check follow the active document, or
    // show that there is none.
    call_if_set(hooks_.refresh_options_bar);
    services_.refresh_layer_list();
    services_.refresh_layer_controls();
    services_.refresh_channel_panel();
    services_.refresh_document_info();
    call_if_set(hooks_.refresh_color_buttons);
    call_if_set(hooks_.refresh_palette_panel);
    if (QAction* quick_mask = call_if_set(hooks_.quick_mask_action)) {
        // setChecked emits toggled when the state changes; blocked here, because the button
        // follows the document and must not switch its quick mask.
        QSignalBlocker const block(quick_mask);
        quick_mask->setChecked(active != nullptr && active->quick_mask_active());
    }
    if (active != nullptr) {
        active->refresh_info_display();
    }
    update_undo_redo_actions();
    services_.update_document_action_state();
    refresh_document_window_title();
    call_if_set(hooks_.refresh_zoom_field);
    // Activating the same canvas again leaves the status line alone, so a message about the
    // current document isn't wiped.
    if (changed) {
        show_active_session_status();
    }
}

void DocumentSessions::show_active_session_status()
{
    // A message left by the last tab speaks of a document no longer shown.
    DocumentSession const* session = session_for_canvas(services_.active_canvas());
    if (session == nullptr || !session->smart_object_parent) {
        services_.show_status(QString());
        return;
    }
    // The parent may have been closed in the meantime; the status text is then built with an empty
    // title.
    DocumentSession const* parent = session_with_id(session->smart_object_parent->parent_session_id);
    QString const parent_title = parent != nullptr ? parent->title : QString();
    services_.show_status(session->smart_object_parent->linked_file
            ? linked_file_editing_status(QFileInfo(session->path).fileName(), parent_title)
            : smart_object_editing_status(parent_title));
}

void DocumentSessions::activate_document_tab(int index)
{
    // An index of -1, which Qt uses for no current tab, gives a null page and so the state with no
    // active document.
    auto* page = index >= 0 ? qobject_cast<CanvasWidget*>(document_tabs_->widget(index)) : nullptr;
    activate_document_canvas(page);
}

void DocumentSessions::activate_document_session(DocumentSession& session)
{
    if (session.float_window != nullptr) {
        // show() alone doesn't bring a minimized window back to its normal size, so that case
        // calls showNormal.
        if (session.float_window->isMinimized()) {
            session.float_window->showNormal();
        } else {
            session.float_window->show();
        }
        session.float_window->raise();
        session.float_window->activateWindow();
    } else {
        // The tab change is silent because the explicit call below does the activation, and it
        // should run once.
        QSignalBlocker const block(document_tabs_);
        document_tabs_->setCurrentWidget(session.canvas);
    }
    activate_document_canvas(session.canvas);
}

// Chooses what to show after a close: the current docked tab if there is one, else the floating
// session that was added last, else nothing.
CanvasWidget* DocumentSessions::fallback_active_canvas() const
{
    if (auto* page = qobject_cast<CanvasWidget*>(document_tabs_->currentWidget())) {
        return page;
    }
    for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it) {
        if ((*it)->float_window != nullptr) {
            return (*it)->canvas;
        }
    }
    return nullptr;
}

bool DocumentSessions::close_document_tab(int index)
{
    auto* page = index >= 0 ? qobject_cast<CanvasWidget*>(document_tabs_->widget(index)) : nullptr;
    DocumentSession* owner = session_for_canvas(page);
    // The result tells whether the document was closed. It is false for a tab without a session
    // and when the person cancels.
    return owner != nullptr && close_document_session(*owner);
}

bool DocumentSessions::close_active_document()
{
    DocumentSession* active = session_for_canvas(services_.active_canvas());
    return active != nullptr && close_document_session(*active);
}

// Closes a session after its contents tabs and the save question, and returns false if any step is
// refused. On success `target` has been destroyed, so callers must not use it afterwards.
bool DocumentSessions::close_document_session(DocumentSession& target)
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return false;
    }
    // The hooks and message boxes below can run code that closes sessions. The id is kept and
    // looked up again after them instead of trusting the reference.
    std::int64_t const id = target.id;
    // The open text editor is asked to commit before the check for unsaved changes, so that an
    // edit it makes is counted there.
    call_if_set(hooks_.commit_active_text_editor);
    DocumentSession* session = session_with_id(id);
    if (session == nullptr) {
        return false;
    }
    std::vector<DocumentSession*> const children = open_smart_object_child_sessions(id);
    if (!children.empty()) {
        // Closing one child can destroy others as well, so ids are kept and each is looked up when
        // its turn comes.
        std::vector<std::int64_t> child_ids;
        for (DocumentSession const* child : children) {
            child_ids.push_back(child->id);
        }
        QMessageBox::StandardButton const answer = show_warning_message(&window_,
            QCoreApplication::translate("velmor::ui::MainWindow", "Close smart object contents?"),
            QCoreApplication::translate(
                "velmor::ui::MainWindow", "%1 has smart object contents open for editing. Close those tabs too?")
                .arg(raw_title_or_untitled(session->title)),
            QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes,
            QStringLiteral("closeSmartObjectChildrenMessageBox"));
        if (answer != QMessageBox::Yes) {
            return false;
        }
        for (std::int64_t const child_id : child_ids) {
            if (DocumentSession* child = session_with_id(child_id)) {
                // A child closes by the same rules, with its own contents tabs and its own save
                // question. One refusal stops everything; children closed before it stay closed.
                if (!close_document_session(*child)) {
                    return false;
                }
            }
        }
        // The parent starts again from the top. Its save question thus comes after its children
        // have saved and takes in what they changed in it.
        DocumentSession* parent = session_with_id(id);
        return parent != nullptr && close_document_session(*parent);
    }
    if (!confirm_close_session(*session)) {
        return false;
    }
    session = session_with_id(id);
    if (session == nullptr) {
        return false;
    }
    // A contents tab hands its result to its parent, so closing it goes back there.
    std::optional<std::int64_t> const parent_id = session->smart_object_parent
        ? std::optional<std::int64_t>(session->smart_object_parent->parent_session_id)
        : std::nullopt;
    CanvasWidget* const closing_canvas = session->canvas;
    QWidget* const float_window = session->float_window;
    // Cleared before the teardown, so that a lookup by floating window or a title refresh on the
    // way no longer finds this session there.
    session->float_window = nullptr;
    if (float_window == nullptr) {
        QSignalBlocker const block(document_tabs_);
        int const index = document_tabs_->indexOf(closing_canvas);
        if (index >= 0) {
            // removeTab takes the page out without deleting it; the canvas is deleted further
            // down.
            document_tabs_->removeTab(index);
        }
    }
    // The brush settings are read while the canvas still exists, and the active canvas is cleared
    // so that it doesn't point at a deleted widget.
    if (closing_canvas == services_.active_canvas()) {
        call_if_set(hooks_.stash_brush_settings, closing_canvas);
        call_if_set(hooks_.set_active_canvas, nullptr);
    }
    if (float_window != nullptr) {
        // The canvas is detached from its window before it is deleted. The window itself goes
        // through deleteLater, because the close may have been started from one of its own event
        // handlers, which must still be able to return.
        closing_canvas->setParent(nullptr);
        float_window->hide();
        float_window->deleteLater();
    }
    // The canvas goes before the document it points at.
    delete closing_canvas;
    session->canvas = nullptr;
    auto const it = std::find_if(sessions_.begin(), sessions_.end(),
        [id](std::unique_ptr<DocumentSession> const& entry) { return entry->id == id; });
    if (it != sessions_.end()) {
        // This destroys the document and its history; `session` and `target` dangle from here on,
        // and the code below works with ids and fresh lookups.
        sessions_.erase(it);
    }

    DocumentSession* const parent = parent_id ? session_with_id(*parent_id) : nullptr;
    // When a background document was closed, the active one stays and is refreshed. Otherwise the
    // parent of the closed contents comes next, then the fallback canvas, and with none of these
    // the window shows no document.
    if (CanvasWidget* const still_active = services_.active_canvas()) {
        activate_document_canvas(still_active);
    } else if (parent != nullptr) {
        activate_document_session(*parent);
    } else if (CanvasWidget* next = fallback_active_canvas()) {
        if (DocumentSession* owner = session_for_canvas(next)) {
            activate_document_session(*owner);
        } else {
            activate_document_canvas(nullptr);
        }
    } else {
        activate_document_canvas(nullptr);
    }
    refresh_document_tab_titles();
    if (sessions_.empty()) {
        services_.show_status(QCoreApplication::translate("velmor::ui::MainWindow", "No document"));
    }
    return true;
}

// True means the session may be closed: it was unmodified, its changes were given up with No, or
// the save succeeded. Closing itself is left to the caller.
bool DocumentSessions::confirm_close_session(DocumentSession& session)
{
    if (!session_is_modified(session)) {
        return true;
    }
    std::int64_t const id = session.id;
    // The document asked about is the one on screen while the person answers.
    activate_document_session(session);
    QMessageBox::StandardButton const answer = show_warning_message(&window_,
        QCoreApplication::translate("velmor::ui::MainWindow", "Save changes?"),
        QCoreApplication::translate("velmor::ui::MainWindow", "Save changes to %1 before closing?")
            .arg(raw_title_or_untitled(session.title)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
        QStringLiteral("saveChangesMessageBox"));
    if (answer == QMessageBox::No) {
        return true;
    }
    if (answer == QMessageBox::Cancel) {
        return false;
    }
    // The message box ran its own event loop, so the session is looked up again before it is
    // saved.
    DocumentSession* still_open = session_with_id(id);
    return still_open != nullptr && maybe_save_session(*still_open);
}

// Saves through the hook, which takes no session and works on the active document; that is why the
// session is activated first.
bool DocumentSessions::maybe_save_session(DocumentSession& target)
{
    std::int64_t const id = target.id;
    if (session_with_id(id) == nullptr) {
        return false;
    }
    activate_document_session(target);
    bool const saved = call_if_set(hooks_.save_active_document);
    DocumentSession const* after = session_with_id(id);
    // The hook's word is not enough: the session must also still be open and be unmodified. A save
    // that leaves changes behind keeps the document from being closed.
    return saved && after != nullptr && !session_is_modified(*after);
}

void DocumentSessions::close_other_document_tabs(int index)
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return;
    }
    auto* page = index >= 0 ? qobject_cast<CanvasWidget*>(document_tabs_->widget(index)) : nullptr;
    DocumentSession* kept = session_for_canvas(page);
    if (kept == nullptr) {
        return;
    }
    // Ids are kept instead of pointers, since each close removes an entry from `sessions_`.
    std::int64_t const kept_id = kept->id;
    std::vector<std::int64_t> others;
    for (std::unique_ptr<DocumentSession> const& session : sessions_) {
        if (session->id != kept_id) {
            others.push_back(session->id);
        }
    }
    // Newest first, so contents opened after their parent close before it and the parent needn't
    // ask about them. An id that is already gone, closed along with its parent, is skipped.
    for (auto it = others.rbegin(); it != others.rend(); ++it) {
        DocumentSession* session = session_with_id(*it);
        if (session != nullptr && !close_document_session(*session)) {
            break;
        }
    }
    // Runs after a cancelled close too. The kept session may itself be gone if it held contents of
    // a document that was closed, hence the lookup.
    if (DocumentSession* session = session_with_id(kept_id)) {
        activate_document_session(*session);
    }
}

void DocumentSessions::close_all_document_tabs()
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return;
    }
    // Works on a copy of the ids, as closing changes `sessions_` while the loop runs.
    std::vector<std::int64_t> ids;
    for (std::unique_ptr<DocumentSession> const& session : sessions_) {
        ids.push_back(session->id);
    }
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        DocumentSession* session = session_with_id(*it);
        if (session != nullptr && !close_document_session(*session)) {
            // The first refusal ends the run; the sessions not reached yet stay open.
            return;
        }
    }
}

// Drops the sessions without asking or saving, so unsaved changes are lost. Questions to the
// person belong before this call.
void DocumentSessions::discard_every_session()
{
    // Each canvas points at its session's document and may still have render
    // work in flight: the canvas and its floating window go first (the canvas
    // stops its worker as it dies), then the document and its history.
    QSignalBlocker const block_tabs(document_tabs_);
    while (!sessions_.empty()) {
        std::unique_ptr<DocumentSession>& session = sessions_.back();
        if (session->canvas != nullptr) {
            int const index = document_tabs_->indexOf(session->canvas);
            if (index >= 0) {
                document_tabs_->removeTab(index);
            }
            // Deleting the canvas also takes it out of its parent's children, so deleting the
            // floating window afterwards doesn't delete it twice.
            delete session->canvas;
            session->canvas = nullptr;
        }
        delete session->float_window;
        session->float_window = nullptr;
        sessions_.pop_back();
    }
}

void DocumentSessions::show_document_tab_context_menu(QPoint const& pos)
{
    QTabBar* bar = document_tabs_->tabBar();
    int const index = bar->tabAt(pos);
    // tabAt gives -1 for a spot beside the tabs, where no menu is shown.
    if (index < 0 || index >= bar->count()) {
        return;
    }
    QMenu menu(bar);
    menu.setObjectName(QStringLiteral("documentTabContextMenu"));
    QAction* close = menu.addAction(QCoreApplication::translate("velmor::ui::MainWindow", "Close"));
    close->setObjectName(QStringLiteral("documentTabCloseAction"));
    QAction* close_others = menu.addAction(QCoreApplication::translate("velmor::ui::MainWindow", "Close Others"));
    close_others->setObjectName(QStringLiteral("documentTabCloseOthersAction"));
    // Counts sessions and not tabs, because closing the others includes the floating ones.
    close_others->setEnabled(sessions_.size() > 1);
    QAction* close_all = menu.addAction(QCoreApplication::translate("velmor::ui::MainWindow", "Close All"));
    close_all->setObjectName(QStringLiteral("documentTabCloseAllAction"));
    QAction* float_action = menu.addAction(QCoreApplication::translate("velmor::ui::MainWindow", "Float in Window"));
    float_action->setObjectName(QStringLiteral("documentTabFloatAction"));
    // exec returns null when the menu is dismissed, which matches none of the actions below, so
    // nothing happens.
    QAction* chosen = menu.exec(bar->mapToGlobal(pos));
    if (chosen == close) {
        close_document_tab(index);
    } else if (chosen == close_others) {
        close_other_document_tabs(index);
    } else if (chosen == close_all) {
        close_all_document_tabs();
    } else if (chosen == float_action) {
        auto* page = qobject_cast<CanvasWidget*>(document_tabs_->widget(index));
        if (DocumentSession* owner = session_for_canvas(page)) {
            call_if_set(hooks_.float_session, *owner);
        }
    }
}

} // namespace velmor::ui
