#pragma once

#include "ui/canvas/guides/view_aid_settings.h"
#include "ui/main_window/stress/stress_presets.h"

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenuBar;

namespace velmor::ui {

class HotkeyRegistry;
class WindowServices;
struct CanvasAidPreferences;
struct PenInputPreferences;

// What File > Preferences reads and changes of the window beyond its
// services: the shared aids and pen records, the shortcuts, the View menu's
// toggles (each with the aid it shows), and the calls that hand the records
// on. Every pointer and hook must be set; a null toggle is left alone.
struct PreferencesWindowHooks {
    CanvasAidPreferences* canvas_aids = nullptr;
    PenInputPreferences* pen_input = nullptr;
    HotkeyRegistry* hotkeys = nullptr;
    QMenuBar* menu_bar = nullptr;
    std::vector<std::pair<QAction*, bool ViewAidSettings::*>> view_toggles;
    std::function<void()> language_switched;
    // The records applied to every open canvas, then saved.
    std::function<void()> apply_to_every_canvas;
    std::function<void()> save_settings;
    std::function<void(StressPreset)> run_stress_test;
};

// Runs the Preferences dialog on the window's records; OK applies every tab
// to the records, the canvases, the View toggles and the settings, and a new
// grid spacing to the active document as one undo step. The stress-test
// button runs the test after that.
void show_preferences(WindowServices& services, PreferencesWindowHooks const& hooks);

} // namespace velmor::ui
