#pragma once

#include "ui/shell/startup/update_check.h"

#include <functional>

class QWidget;

namespace velmor::ui {

// Shows the splash over the parent (not modal) and returns at once. It closes
// itself after 3.5 s or on a click; `on_closed` runs when it is destroyed.
// Unless "updates/checkOnStartup" is false it checks for updates; the request
// belongs to the parent, so an update found after the splash has gone still
// reaches `on_update_available`.
void show_startup_splash(QWidget* parent, std::function<void(UpdateInfo const&)> on_update_available = {},
    std::function<void()> on_closed = {});

// The About box: the same card with the settings file's place, modal; it
// always checks for updates and shows the outcome in its status line only.
void show_about_splash(QWidget* parent);

} // namespace velmor::ui
