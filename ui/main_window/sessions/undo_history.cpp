// Snapshot undo and redo: whole-document copies (pixel bytes shared until
// written), the History list and the Undo and Redo actions.

#include "ui/main_window/sessions/document_sessions.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/sessions/history_restore_region.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/helpers/call_if_set.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/numeric_field_typing.h"
#include "ui/shell/helpers/ui_profile.h"
#include "ui/shell/localization/text_origins.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>

#include <chrono>
#include <future>
#include <thread>

namespace velmor::ui {

namespace {

// Item data role under which update_history stores a row's text origin and retranslate_history
// finds it again.
constexpr int history_origin_role = Qt::UserRole + 1;

// An unset, non-numeric, zero or negative value gives 0, which keeps push_undo_snapshot off the
// worker path.
int undo_snapshot_test_delay_ms()
{
    bool ok = false;
    int const value = qEnvironmentVariableIntValue("VELMOR_UNDO_SNAPSHOT_TEST_DELAY_MS", &ok);
    return ok && value > 0 ? value : 0;
}

// The newest step sits at the back, where undo takes it, so the surplus is erased from the front.
void drop_oldest_beyond_limit(std::vector<HistorySnapshot>& stack)
{
    while (stack.size() > max_undo_entries) {
        stack.erase(stack.begin());
    }
}

SelectionSnapshot selection_of(CanvasWidget const* canvas)
{
    return canvas != nullptr ? canvas->capture_selection_snapshot() : SelectionSnapshot{};
}

// The restored document may lack the owner layer or its filter stack, or hold a stack with
// unsupported parts. The mask edit is then not started again. The mask is built at full document
// size from the restored state, not from what the canvas showed before.
void restart_smart_filter_mask_edit(
    CanvasWidget& canvas, Document const& document, std::uint64_t owner, CanvasWidget::MaskDisplayMode mode)
{
    Layer const* layer = document.find_layer(owner);
    SmartFilterStack const* stack = layer != nullptr ? layer->smart_filter_stack() : nullptr;
    if (stack == nullptr || stack->unsupported != 0) {
        return;
    }
    if (std::optional<PixelBuffer> mask = materialize_smart_filter_mask(stack->mask, document.width(), document.height())) {
        canvas.set_smart_filter_mask_edit_target(owner, std::move(*mask), mode);
    }
}

// The canvas must not be null. No region means a full repaint, an empty one means no repaint, and
// a region of 8,000,000 pixels or more is also painted whole.
void repaint_after_history_restore(CanvasWidget* canvas, std::optional<QRegion> const& region)
{
    if (!region.has_value()) {
        canvas->document_changed();
    } else if (region->isEmpty()) {
        return;
    } else if (region_pixel_area(*region) >= history_full_repaint_pixels) {
        canvas->document_changed();
    } else {
        canvas->document_changed(*region);
    }
}

} // namespace

void DocumentSessions::push_undo_snapshot(QString const& label)
{
    push_undo_snapshot(session(), label);
}

// Records the state before an edit, so it must be called before the document is changed. A session
// that isn't active gets its step too, but no History row or status text, since those show the
// active document.
void DocumentSessions::push_undo_snapshot(DocumentSession& session, QString const& label)
{
    bool const active = session_for_canvas(services_.active_canvas()) == &session;
    if (active) {
        finish_pending_opacity_edits();
    }
    // A value typed slowly is applied at each pause and again at the end:
    // the step taken before its first value holds them all.
    std::uint64_t const typing = open_numeric_typing();
    // Example: a field at 5 is typed to 1, pauses, then to 12. The first value stored the document
    // with 5, the second adds no step, and one undo returns to 5. The label must match as well, so
    // another command during the same typing gets its own step. The stack can have been emptied
    // since, and then a new step is needed.
    if (typing != 0 && typing == session.typing_step && label == session.typing_step_label
        && !session.undo_stack.empty()) {
        // The document is about to change again even though no step is added.
        mark_session_modified(session);
        return;
    }
    session.typing_step = typing;
    session.typing_step_label = label;
    auto const started = std::chrono::steady_clock::now();
    // Read before mark_session_modified below, so that the number belongs to the copied state.
    // Undo puts the two back together.
    std::uint64_t const revision = session.revision;

    // The copy shares every pixel byte with the live document and is made
    // here, before any event can run: whatever a timer or queued call does to
    // the live document during a wait cannot reach the snapshot. It costs a
    // few layer records, so it is taken on the spot; only the test delay
    // (which stands for a slow store) runs on a worker and waits with the
    // Processing overlay, as any long step of the window does.
    Document copy = session.document;
    if (int const delay_ms = undo_snapshot_test_delay_ms(); delay_ms > 0) {
        // The lambda is mutable so that the copy can be moved out of it again; a const capture
        // would be copied instead.
        std::future<Document> task = std::async(std::launch::async, [copy = std::move(copy), delay_ms]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            return std::move(copy);
        });
        // Each call blocks for at most 16 ms and then reports whether the worker is done.
        auto ready = [&task] { return task.wait_for(std::chrono::milliseconds(16)) == std::future_status::ready; };
        if (session.canvas != nullptr) {
            session.canvas->wait_for_processing_operation(ready, true);
            session.canvas->hide_processing_overlay();
        } else {
            task.wait();
        }
        // get() blocks until the worker has finished, so the copy is complete here however the
        // wait above ended.
        copy = task.get();
    } else if (session.canvas != nullptr) {
        session.canvas->hide_processing_overlay();
    }
    SelectionSnapshot selection = selection_of(session.canvas);
    HistorySnapshot snapshot{std::move(copy), revision, std::move(selection)};

    session.undo_stack.push_back(std::move(snapshot));
    drop_oldest_beyond_limit(session.undo_stack);
    // Redo entries lead on from the state this edit departs from, so they no longer apply.
    session.redo_stack.clear();
    // The next selection change must get its own step instead of merging into this document edit.
    session.selection_step_coalescable = false;
    mark_session_modified(session);
    if (active) {
        update_history(label);
        services_.show_status(label);
    }
    update_undo_redo_actions();
    double const elapsed
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    log_ui_profile("push_undo_snapshot", elapsed, label.toStdString());
}

// Records a step for a selection change. The caller passes the selection as it was before, while
// document and revision are stored as they stand. The session isn't marked modified, because the
// document itself stays the same.
void DocumentSessions::push_selection_history(
    DocumentSession& session, QString const& label, SelectionSnapshot const& before, bool coalescable)
{
    bool const active = session_for_canvas(services_.active_canvas()) == &session;
    if (active) {
        finish_pending_opacity_edits();
    }
    // In a run of coalescable changes from selection A to B, C and D, only the first stores a
    // step, holding A. One undo then goes from D back to A.
    if (coalescable && session.selection_step_coalescable && !session.undo_stack.empty()) {
        if (active) {
            services_.show_status(label);
        }
        update_undo_redo_actions();
        return;
    }
    session.undo_stack.push_back(HistorySnapshot{session.document, session.revision, before});
    drop_oldest_beyond_limit(session.undo_stack);
    session.redo_stack.clear();
    session.selection_step_coalescable = coalescable;
    // Ends any typing run, so a value typed after this gets its own step rather than being folded
    // into the selection's.
    session.typing_step = 0;
    if (active) {
        update_history(label);
        services_.show_status(label);
    }
    update_undo_redo_actions();
}

void DocumentSessions::undo()
{
    restore_history_entry(true);
}

void DocumentSessions::redo()
{
    restore_history_entry(false);
}

void DocumentSessions::finish_pending_opacity_edits()
{
    call_if_set(hooks_.finish_pending_opacity_edits);
}

// Undo and redo are the same move in opposite directions: the live state goes onto one stack and
// the newest entry of the other takes its place. An empty source stack leaves everything as it
// was.
void DocumentSessions::restore_history_entry(bool from_undo)
{
    // An open text edit has its own history; the document's waits for it.
    if (hooks_.step_text_edit_history && hooks_.step_text_edit_history(from_undo)) {
        return;
    }
    // Runs before the stacks are looked at, so that an edit which ends here is already counted.
    finish_pending_opacity_edits();
    if (!has_active_document() || services_.preview_dialog_edit_locked()) {
        return;
    }
    DocumentSession& active = session();
    // A value typed after the restore must store a new step, even if the same field is still open.
    active.typing_step = 0;
    std::vector<HistorySnapshot>& source = from_undo ? active.undo_stack : active.redo_stack;
    std::vector<HistorySnapshot>& target = from_undo ? active.redo_stack : active.undo_stack;
    if (source.empty()) {
        return;
    }
    CanvasWidget* canvas = active.canvas;
    // A smart filter's mask being edited stays in edit after the restore.
    std::optional<std::uint64_t> mask_owner;
    CanvasWidget::MaskDisplayMode mask_mode = CanvasWidget::MaskDisplayMode::Off;
    // Read while the canvas still shows the old state, since the mask edit has to be started anew
    // on the restored document.
    if (canvas != nullptr) {
        if (canvas->editing_smart_filter_mask()) {
            mask_owner = canvas->smart_filter_mask_target().owner_id;
        }
        mask_mode = canvas->mask_display_mode();
    }
    // Moving the document avoids a copy, and active.document is refilled below. No trimming is
    // needed: one entry is added here and one is removed from the source, so three undo steps and
    // no redo become two and one.
    target.push_back(HistorySnapshot{std::move(active.document), active.revision, selection_of(canvas)});
    // Moved out first, because pop_back destroys the entry.
    HistorySnapshot restored = std::move(source.back());
    source.pop_back();
    active.document = std::move(restored.document);
    active.revision = restored.revision;
    active.selection_step_coalescable = false;

    // The back of target is the state just left, so the comparison runs from old to new for undo
    // and redo alike.
    std::optional<QRegion> const region = history_restore_region(target.back().document, active.document);
    if (canvas != nullptr) {
        // The flag is true only for an empty region, when nothing visible changed. A missing
        // region, which asks for a full repaint, gives false.
        canvas->set_document_for_history_restore(&active.document, region.has_value() && region->isEmpty());
        if (mask_owner) {
            restart_smart_filter_mask_edit(*canvas, active.document, *mask_owner, mask_mode);
        }
        // Applied after the canvas has the document this selection was captured with.
        canvas->apply_selection_snapshot(restored.selection);
    }
    services_.refresh_layer_list();
    services_.refresh_layer_controls();
    services_.refresh_channel_panel();
    call_if_set(hooks_.refresh_palette_panel);
    call_if_set(hooks_.schedule_palette_compliance_check);
    services_.update_document_action_state();
    if (canvas != nullptr) {
        repaint_after_history_restore(canvas, region);
    }
    QString const label = from_undo ? QCoreApplication::translate("velmor::ui::MainWindow", "Undo")
                                    : QCoreApplication::translate("velmor::ui::MainWindow", "Redo");
    services_.show_status(label);
    // The list is a running log: an undo adds a row named "Undo" on top and leaves the earlier
    // rows in place.
    update_history(label);
    update_undo_redo_actions();
    refresh_document_tab_titles();
}

// Takes back the newest step after a command that failed partway, and returns false when there is
// none. It also works on a session that isn't active, whose panels are then left alone. The canvas
// is repainted whole, without working out a region.
bool DocumentSessions::roll_back_undo_snapshot(DocumentSession& session)
{
    if (session.undo_stack.empty()) {
        return false;
    }
    // The half-done state is dropped, not kept for redo: redoing a failed
    // command would bring its failure back.
    HistorySnapshot restored = std::move(session.undo_stack.back());
    session.undo_stack.pop_back();
    session.document = std::move(restored.document);
    session.revision = restored.revision;
    session.selection_step_coalescable = false;
    if (session.canvas != nullptr) {
        session.canvas->set_document_for_history_restore(&session.document, false);
        session.canvas->apply_selection_snapshot(restored.selection);
        session.canvas->document_changed();
    }
    if (session_for_canvas(services_.active_canvas()) == &session) {
        services_.refresh_layer_list();
        services_.refresh_layer_controls();
        services_.refresh_channel_panel();
        services_.update_document_action_state();
        services_.refresh_document_info();
    }
    update_undo_redo_actions();
    refresh_document_tab_titles();
    return true;
}

void DocumentSessions::update_history(QString const& label)
{
    if (history_list_ != nullptr) {
        // Created without a parent; insertItem below hands it to the list, which then owns and
        // deletes it.
        auto* item = new QListWidgetItem(label);
        // The row keeps where its label came from, so a language switch can
        // show it in the new language.
        if (std::optional<TextOrigin> origin = find_text_origin(label)) {
            item->setData(history_origin_role, QVariant::fromValue(*origin));
        }
        history_list_->insertItem(0, item);
        history_list_->setCurrentRow(0);
    }
    services_.refresh_document_info();
}

// Rows whose label had no known origin carry no data under the role and keep their text.
void DocumentSessions::retranslate_history()
{
    if (history_list_ == nullptr) {
        return;
    }
    for (int row = 0; row < history_list_->count(); ++row) {
        QListWidgetItem* item = history_list_->item(row);
        QVariant const origin = item->data(history_origin_role);
        if (origin.canConvert<TextOrigin>()) {
            item->setText(translate_origin(origin.value<TextOrigin>()));
        }
    }
}

// Looks up the active session itself, so it can be called after a change to any session. An open
// text edit decides both states in place of the document's stacks, and without an active document,
// or while a preview dialog locks editing, both actions are disabled.
void DocumentSessions::update_undo_redo_actions()
{
    DocumentSession const* active = session_for_canvas(services_.active_canvas());
    bool const usable = active != nullptr && !services_.preview_dialog_edit_locked();
    std::optional<std::pair<bool, bool>> const text_edit
        = hooks_.text_edit_history_state ? hooks_.text_edit_history_state() : std::nullopt;
    if (usable && text_edit) {
        if (undo_action_ != nullptr) {
            undo_action_->setEnabled(text_edit->first);
        }
        if (redo_action_ != nullptr) {
            redo_action_->setEnabled(text_edit->second);
        }
        return;
    }
    if (undo_action_ != nullptr) {
        // usable is tested first because it also guarantees that active isn't null.
        undo_action_->setEnabled(usable && !active->undo_stack.empty());
    }
    if (redo_action_ != nullptr) {
        redo_action_->setEnabled(usable && !active->redo_stack.empty());
    }
}

void DocumentSessions::begin_history_of_new_session(QString const& label)
{
    if (CanvasWidget* canvas = services_.active_canvas()) {
        canvas->fit_to_view();
    }
    start_session_history(label);
}

// Needs an active document, as session() throws without one. The label's row has no step behind
// it, so both actions end up disabled until the first edit, unless a text edit is open.
void DocumentSessions::start_session_history(QString const& label)
{
    DocumentSession& created = session();
    created.undo_stack.clear();
    created.redo_stack.clear();
    if (history_list_ != nullptr) {
        history_list_->clear();
    }
    update_history(label);
    services_.refresh_layer_list();
    services_.refresh_layer_controls();
    update_undo_redo_actions();
}

} // namespace velmor::ui
