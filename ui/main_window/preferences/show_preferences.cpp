// File > Preferences: runs the dialog on the window's current aids, pen and
// shortcuts, then applies what OK returned to every canvas, the View menu's
// toggles, the active document's grid and the settings.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/preferences/preferences_dialog.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QAction>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>

namespace velmor::ui {

void MainWindow::show_preferences()
{
    PreferencesRequest request;
    request.values.canvas_aids = canvas_aids_.view;
    request.values.grid_spacing32 = canvas_aids_.grid_spacing32;
    request.values.pen_input = pen_input_.pen;
    request.values.wheel_zooms = pen_input_.wheel_zooms;
    request.hotkeys = &hotkeys_;
    request.menu_bar = menuBar();
    request.language_switched = [this] { refresh_language_actions(); };

    PreferencesOutcome const outcome = run_preferences_dialog(this, request);
    if (outcome.accepted) {
        PreferencesValues const& values = outcome.values;
        bool const unit_changed = values.canvas_aids.ruler_unit != canvas_aids_.view.ruler_unit;
        pen_input_.pen = values.pen_input;
        pen_input_.wheel_zooms = values.wheel_zooms;
        canvas_aids_.view = values.canvas_aids;
        canvas_aids_.grid_spacing32 = values.grid_spacing32;
        if (canvas_ != nullptr && has_active_document()) {
            GridSettings const& grid = document().grid_settings();
            if (grid.horizontal_cycle != values.grid_spacing32 || grid.vertical_cycle != values.grid_spacing32) {
                push_undo_snapshot(tr("Grid Preferences"));
                document().grid_settings().horizontal_cycle = values.grid_spacing32;
                document().grid_settings().vertical_cycle = values.grid_spacing32;
                canvas_->document_changed();
            }
        }
        ViewAidSettings const& aids = canvas_aids_.view;
        std::pair<QAction*, bool> const checks[] = {{rulers_action_, aids.rulers_visible},
            {grid_action_, aids.grid_visible}, {guides_action_, aids.guides_visible}, {snap_action_, aids.snap_enabled},
            {lock_guides_action_, aids.guides_locked}, {snap_to_guides_action_, aids.snap_to_guides},
            {snap_to_grid_action_, aids.snap_to_grid}, {snap_to_document_action_, aids.snap_to_document},
            {snap_to_layers_action_, aids.snap_to_layers}, {snap_to_selection_action_, aids.snap_to_selection}};
        for (auto const& [action, checked] : checks) {
            if (action != nullptr) {
                // The record already holds the value: the toggle's handler
                // would only apply and save it a second time.
                QSignalBlocker const blocker(action);
                action->setChecked(checked);
            }
        }
        for (auto const& session : sessions()) {
            apply_canvas_aid_settings(session->canvas);
            apply_pen_input_settings(session->canvas);
        }
        save_pen_input_settings();
        save_view_settings();
        if (unit_changed) {
            refresh_document_info();
        }
    }
    if (outcome.stress_request) {
        run_stress_test_interactive(*outcome.stress_request);
    }
}

} // namespace velmor::ui
