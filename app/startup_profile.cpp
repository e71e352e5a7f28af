/*
 * Logs how long start-up takes by reading one clock at three moments, the last found by watching
 * the window's events until its first paint.
 */
#include "app/startup_profile.h"

#include "ui/shell/helpers/ui_profile.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace velmor::app {

StartupProfile::StartupProfile()
{
    clock_.start();
}

double StartupProfile::elapsed_ms() const
{
    return static_cast<double>(clock_.nsecsElapsed()) / 1e6;
}

void StartupProfile::window_constructed()
{
    ui::log_ui_profile("startup.window_constructed", elapsed_ms());
}

void StartupProfile::window_shown(QWidget* window)
{
    ui::log_ui_profile("startup.window_shown", elapsed_ms());
    window->installEventFilter(this);
}

bool StartupProfile::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !first_frame_logged_) {
        first_frame_logged_ = true;
        // One paint is enough; with the filter gone, later events skip this object.
        watched->removeEventFilter(this);
        // Logged on the next turn of the loop, once this paint is done.
        QTimer::singleShot(0, this, [this] { ui::log_ui_profile("startup.first_frame", elapsed_ms()); });
    }
    // False lets the window handle the event as usual.
    return false;
}

} // namespace velmor::app
