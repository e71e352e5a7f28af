#pragma once

#include "ui/canvas/guides/view_aid_settings.h"
#include "ui/canvas/input/pen_input.h"
#include "ui/main_window/stress/stress_presets.h"

#include <functional>
#include <optional>

class QMenuBar;
class QWidget;

namespace velmor::ui {

class HotkeyRegistry;

// What the Preferences dialog shows and edits of the window: the canvas aids
// (with the grid spacing in 1/32 pixel, which the aids record leaves to the
// documents), the pen record with the wheel flag, and the shortcuts.
struct PreferencesValues {
    ViewAidSettings canvas_aids;
    int grid_spacing32 = 576;
    PenInputSettings pen_input;
    bool wheel_zooms = false;
};

struct PreferencesRequest {
    PreferencesValues values;
    HotkeyRegistry* hotkeys = nullptr; // null: no Hotkeys page
    QMenuBar* menu_bar = nullptr;
    // Runs after the language combo switched the interface language.
    std::function<void()> language_switched;
};

// The dialog's answer. Rejected (the title-bar Close button or Escape) gives
// `accepted` false and the values handed in; only the language and a stored
// stress preset stay changed then.
struct PreferencesOutcome {
    bool accepted = false;
    PreferencesValues values;
    // The stress-test button was pressed: run the test with this preset once
    // the window has applied the values.
    std::optional<StressPreset> stress_request;
};

// The "velmorPreferencesDialog" with its Application, Pen, Grid and Guides,
// Snapping and Hotkeys tabs. On OK it does the part that needs nothing of the
// window: commits the shortcut edits, writes the Application tab's settings
// keys and "view/rulerUnits", and shows the restart notice (parent
// `message_parent`) when the interface scale changed. Applying the returned
// values to canvases, documents and menus is the caller's.
PreferencesOutcome run_preferences_dialog(QWidget* parent, PreferencesRequest const& request);

// Grid spacing in pixels to 1/32 pixel, rounded half away from zero and held
// to 1..320000.
int grid_spacing32_from_pixels(double pixels);

} // namespace velmor::ui
