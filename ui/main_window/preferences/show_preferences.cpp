// File > Preferences: runs the dialog on the window's current aids, pen and
// shortcuts, then applies what OK returned to every canvas, the View menu's
// toggles, the active document's grid and the settings.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/preferences/preference_settings.h"
#include "ui/main_window/preferences/preferences_dialog.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>

namespace velmor::ui {

void MainWindow::show_preferences()
{
    QSettings settings = app_settings();
    PreferencesRequest request;
    request.values.canvas_aids = read_view_aid_settings(settings);
    request.values.grid_spacing32 = read_grid_spacing32(settings);
    request.values.pen_input = read_pen_input_settings(settings);
    request.values.wheel_zooms = read_wheel_zooms(settings);
    request.hotkeys = &hotkeys_;
    request.menu_bar = menuBar();
    request.language_switched = [this] { refresh_language_actions(); };
    MeasurementUnit const unit_before = request.values.canvas_aids.ruler_unit;

    PreferencesOutcome const outcome = run_preferences_dialog(this, request);
    if (outcome.accepted) {
        PreferencesValues const& values = outcome.values;
        if (canvas_ != nullptr && has_active_document()) {
            GridSettings const& grid = document().grid_settings();
            if (grid.horizontal_cycle != values.grid_spacing32 || grid.vertical_cycle != values.grid_spacing32) {
                push_undo_snapshot(tr("Grid Preferences"));
                document().grid_settings().horizontal_cycle = values.grid_spacing32;
                document().grid_settings().vertical_cycle = values.grid_spacing32;
                canvas_->document_changed();
            }
        }
        ViewAidSettings const& aids = values.canvas_aids;
        std::pair<QAction*, bool> const checks[] = {{rulers_action_, aids.rulers_visible},
            {grid_action_, aids.grid_visible}, {guides_action_, aids.guides_visible}, {snap_action_, aids.snap_enabled},
            {lock_guides_action_, aids.guides_locked}, {snap_to_guides_action_, aids.snap_to_guides},
            {snap_to_grid_action_, aids.snap_to_grid}, {snap_to_document_action_, aids.snap_to_document},
            {snap_to_layers_action_, aids.snap_to_layers}, {snap_to_selection_action_, aids.snap_to_selection}};
        for (auto const& [action, checked] : checks) {
            if (action != nullptr) {
                QSignalBlocker const blocker(action);
                action->setChecked(checked);
            }
        }
        for (auto const& session : sessions_) {
            if (session->canvas != nullptr) {
                apply_view_aids(*session->canvas, aids);
                session->canvas->set_pen_input_settings(values.pen_input);
                session->canvas->set_wheel_zooms(values.wheel_zooms);
            }
        }
        write_pen_input_settings(settings, values.pen_input, values.wheel_zooms);
        write_view_aid_settings(settings, aids, values.grid_spacing32);
        settings.sync();
        // The window's own records of the aids and the pen follow the keys.
        load_pen_input_settings();
        load_view_settings();
        if (aids.ruler_unit != unit_before) {
            refresh_document_info();
        }
    }
    if (outcome.stress_request) {
        run_stress_test_interactive(*outcome.stress_request);
    }
}

void MainWindow::run_stress_test_interactive(StressPreset preset)
{
    QMessageBox::StandardButton const answer = show_warning_message(this, tr("Profiling Stress Test"),
        tr("The profiling stress test closes all open documents and takes several minutes. Continue?"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, QStringLiteral("stressTestWarningMessageBox"));
    if (answer != QMessageBox::Ok) {
        return;
    }
    close_all_document_tabs();
    if (!sessions_.empty()) {
        statusBar()->showMessage(tr("Stress test cancelled"));
        return;
    }
    StressTestOptions options;
    options.preset = preset;
    options.interactive = true;
    bool const succeeded = run_stress_test(options);
    statusBar()->showMessage(succeeded ? tr("Stress test finished") : tr("Stress test failed"));
}

} // namespace velmor::ui
