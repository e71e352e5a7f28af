#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace velmor::app {

// Start-up stages for VELMOR_UI_PROFILE, each timed from the start of main():
// "startup.window_constructed", "startup.window_shown" and
// "startup.first_frame", the last once the window has painted for the first
// time.
class StartupProfile : public QObject {
public:
    StartupProfile();
    void window_constructed();
    // Logs the shown stage and watches `window` for its first paint.
    void window_shown(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double elapsed_ms() const;

    QElapsedTimer clock_;
    bool first_frame_logged_ = false;
};

} // namespace velmor::app
