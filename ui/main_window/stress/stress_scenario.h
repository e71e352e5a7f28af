#pragma once

#include "ui/main_window/stress/stress_presets.h"
#include "ui/main_window/stress/stress_report.h"
#include "ui/main_window/stress/stress_window_services.h"

#include <cstddef>
#include <functional>

class QMainWindow;

namespace velmor::ui {

class WindowServices;
struct DocumentSession;

// What a stress run needs of the window beyond its services: the commands
// the runner drives, and the open sessions, which a run starts without and
// leaves saved. Every hook must be set.
struct StressScenarioHooks {
    std::function<StressWindowServices()> drive;
    std::function<std::size_t()> open_session_count;
    // Asks as File > Close All does; a session may stay open.
    std::function<void()> close_all_documents;
    std::function<void(DocumentSession&)> set_session_saved;
    std::function<void()> mark_every_session_saved;
    std::function<void()> refresh_tab_titles;
};

// One whole stress run on the window (documents closed first, the window
// sized for it, reports written); its report also when it was aborted,
// cancelled or failed.
StressTestReport run_stress_test_scenario(QMainWindow& window, WindowServices& services,
    StressScenarioHooks const& hooks, StressTestOptions const& options);

// The profiling stress test from Preferences: asks first, closes every
// document, runs the test and shows its results.
void run_stress_test_interactive(
    QMainWindow& window, WindowServices& services, StressScenarioHooks const& hooks, StressPreset preset);

// Posts the run and returns; the run ends the event loop with 0 on success
// and 1 otherwise.
void start_cli_stress_test(
    QMainWindow& window, WindowServices& services, StressScenarioHooks hooks, StressTestOptions options);

// The active session keeps its newest `keep` undo snapshots and no redo.
void trim_undo_history(DocumentSession& session, int keep);

} // namespace velmor::ui
