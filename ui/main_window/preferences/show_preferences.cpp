// File > Preferences: runs the dialog on the window's current aids, pen and
// shortcuts, then applies what OK returned to every canvas, the View menu's
// toggles, the active document's grid and the settings.
#include "ui/main_window/preferences/show_preferences.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/frame/view_settings_store.h"
#include "ui/main_window/preferences/preferences_dialog.h"
#include "ui/main_window/window_services.h"

#include <QAction>
#include <QSignalBlocker>

namespace velmor::ui {

namespace {

// The active document takes the grid spacing as its own. The grid is a
// view aid: changing it is no edit, so it neither marks the document
// modified nor becomes a step of its History.
void apply_grid_spacing_to_active_document(WindowServices& services, std::int32_t spacing32)
{
    CanvasWidget* const canvas = services.active_canvas();
    if (canvas == nullptr || !services.has_active_document()) {
        return;
    }
    GridSettings const& grid = services.document().grid_settings();
    if (grid.horizontal_cycle == spacing32 && grid.vertical_cycle == spacing32) {
        return;
    }
    services.document().grid_settings().horizontal_cycle = spacing32;
    services.document().grid_settings().vertical_cycle = spacing32;
    canvas->update();
}

} // namespace

void show_preferences(WindowServices& services, PreferencesWindowHooks const& hooks)
{
    CanvasAidPreferences& aids = *hooks.canvas_aids;
    PenInputPreferences& pen = *hooks.pen_input;
    PreferencesRequest request;
    request.values.canvas_aids = aids.view;
    request.values.grid_spacing32 = aids.grid_spacing32;
    request.values.pen_input = pen.pen;
    request.values.wheel_zooms = pen.wheel_zooms;
    request.hotkeys = hooks.hotkeys;
    request.menu_bar = hooks.menu_bar;
    request.language_switched = hooks.language_switched;

    PreferencesOutcome const outcome = run_preferences_dialog(services.dialog_parent(), request);
    if (outcome.accepted) {
        PreferencesValues const& values = outcome.values;
        bool const unit_changed = values.canvas_aids.ruler_unit != aids.view.ruler_unit;
        pen.pen = values.pen_input;
        pen.wheel_zooms = values.wheel_zooms;
        aids.view = values.canvas_aids;
        aids.grid_spacing32 = values.grid_spacing32;
        apply_grid_spacing_to_active_document(services, values.grid_spacing32);
        for (auto const& [action, shown] : hooks.view_toggles) {
            if (action != nullptr) {
                // The record already holds the value: the toggle's handler
                // would only apply and save it a second time.
                QSignalBlocker const blocker(action);
                action->setChecked(aids.view.*shown);
            }
        }
        hooks.apply_to_every_canvas();
        hooks.save_settings();
        if (unit_changed) {
            services.refresh_document_info();
        }
    }
    if (outcome.stress_request) {
        hooks.run_stress_test(*outcome.stress_request);
    }
}

} // namespace velmor::ui
