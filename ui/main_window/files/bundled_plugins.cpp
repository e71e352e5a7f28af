#include "ui/main_window/main_window.h"

namespace velmor::ui {

// The program ships no legacy plug-ins of its own yet, so there is nothing to
// load at start-up.
void MainWindow::load_bundled_legacy_plugins() {}

} // namespace velmor::ui
