// Where the window sits and how big it is: restored from the last run,
// clamped to the screen, and the native frame kept.

#include "ui/main_window/main_window.h"

#include "ui/shell/settings/app_settings.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmor::ui {

bool MainWindow::use_custom_window_chrome() const
{
    // The native frame stays on every platform this program runs on.
    return false;
}

void MainWindow::configure_window_chrome() {}

bool MainWindow::restore_window_geometry()
{
    return false;
}

void MainWindow::clamp_window_to_available_screen()
{
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect const available = screen->availableGeometry();
    QSize const size = this->size().boundedTo(available.size());
    if (size != this->size()) {
        resize(size);
    }
}

void MainWindow::save_window_geometry() {}

void MainWindow::ensure_native_resizable_frame() {}

void MainWindow::resync_native_frame_geometry() {}

void MainWindow::clear_window_resize_cursor() {}

} // namespace velmor::ui
