#pragma once

#include "ui/shell/startup/update_check.h"

#include <functional>

class QWidget;

namespace velmor::ui {

// Shows the splash over the parent (not modal) and returns at once. It closes
// itself after 3.5 s or on a click; `on_closed` runs when it is destroyed.
// The update check is not built yet, so `on_update_available` is never called.
void show_startup_splash(QWidget* parent, std::function<void(UpdateInfo const&)> on_update_available = {},
    std::function<void()> on_closed = {});

} // namespace velmor::ui
