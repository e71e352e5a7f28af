// Where the window sits and how big it is: restored from the last run, kept
// inside the screen, dragged out of the maximized state by its menu bar, and
// the width of the dock column on the right. The native frame stays, so the
// custom chrome hooks change nothing visible.

#include "ui/main_window/main_window.h"

#include "ui/main_window/docks/dock_column.h"
#include "ui/main_window/docks/dock_title_bar.h"
#include "ui/shell/helpers/window_frame_margins.h"
#include "ui/shell/settings/app_settings.h"

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

constexpr char normal_geometry_key[] = "window/normalGeometry";
constexpr char maximized_key[] = "window/maximized";
constexpr int right_dock_minimum_width = 280;
constexpr int right_dock_handle_width = 7;
// Set once the window has been clamped with its frame (or waits for one).
constexpr char framed_clamp_property[] = "velmor.framedClamp";

constexpr char const* right_dock_names[] = {"layersDock", "channelsDock", "historyDock", "propertiesDock", "infoDock"};

bool usable_rect(QRect const& rect)
{
    return rect.isValid() && rect.width() > 0 && rect.height() > 0;
}

QPoint clamped_frame_position(QRect const& frame, QRect const& area)
{
    int left = frame.left();
    int top = frame.top();
    if (left + frame.width() - 1 > area.right()) {
        left = area.right() - frame.width() + 1;
    }
    if (top + frame.height() - 1 > area.bottom()) {
        top = area.bottom() - frame.height() + 1;
    }
    return {std::max(left, area.left()), std::max(top, area.top())};
}

// A window that fitted its screen before it had a frame, whose frame now
// passes the screen's edge, is clamped again with the frame. A window made
// larger than its screen on purpose after it was built is left as it is.
void clamp_with_frame_when_it_passes_the_screen(MainWindow& window)
{
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return;
    }
    QScreen const* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    QRect const area = screen != nullptr ? screen->availableGeometry() : QRect();
    if (area.isValid() && window.width() <= area.width() && window.height() <= area.height()
        && !area.contains(window.frameGeometry())) {
        window.clamp_window_to_available_screen();
    }
}

// Until the window manager has framed a new window, its frame is reported
// as the window itself. The first event that finds a frame on the window in
// its normal state checks the window again, so a window as tall as its
// screen does not end with its bottom under the screen's edge, and one
// started maximized keeps its frame on the screen when it is first restored.
//
// A window manager that frames the window where its corner was (the frame
// at the corner, the window moved inside it) may send no event that moves
// the window's position: the frame is looked for every little while too,
// for as long as a window manager takes to frame a window.
class ClampOnceFramed : public QObject {
public:
    ClampOnceFramed(MainWindow* window)
        : QObject(window)
        , window_(window)
    {
        window->installEventFilter(this);
        look_.setInterval(50);
        connect(&look_, &QTimer::timeout, this, [this] {
            if (++looks_ > 60) {
                finish();
            } else if (framed_normally()) {
                clamp_once();
            }
        });
        look_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        bool const placed = event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::WindowStateChange;
        if (watched == window_ && placed && framed_normally()) {
            clamp_once();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool framed_normally() const
    {
        return !window_frame_margins(*window_).isNull()
            && !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    }

    void clamp_once()
    {
        // After the event: whoever restored the window may still be giving
        // it its normal geometry.
        QTimer::singleShot(0, window_, [window = window_] { clamp_with_frame_when_it_passes_the_screen(*window); });
        finish();
    }

    void finish()
    {
        look_.stop();
        window_->removeEventFilter(this);
        deleteLater();
    }

    MainWindow* window_;
    QTimer look_;
    int looks_ = 0;
};

} // namespace

int right_dock_stack_width_for(int window_width, int requested)
{
    int const upper = window_width > 540 ? window_width - 260 : right_dock_minimum_width;
    return requested < right_dock_minimum_width ? right_dock_minimum_width : std::min(requested, upper);
}

int left_keeping_pointer_place(int maximized_left, int maximized_width, int pointer_x, int target_width)
{
    double const ratio = maximized_width > 0 ? double(pointer_x - maximized_left) / maximized_width : 0.5;
    return pointer_x - static_cast<int>(ratio * target_width);
}

QSize logical_size_for_device_pixels(QSize device_pixels, double ratio)
{
    double const used = ratio > 0.0 ? ratio : 1.0;
    return QSize(static_cast<int>(std::lround(device_pixels.width() / used)),
        static_cast<int>(std::lround(device_pixels.height() / used)));
}

bool MainWindow::use_custom_window_chrome() const
{
    return false;
}

void MainWindow::configure_window_chrome() {}

void MainWindow::ensure_native_resizable_frame() {}

void MainWindow::resync_native_frame_geometry() {}

void MainWindow::position_window_chrome_controls()
{
    if (window_resize_.window_chrome_controls == nullptr || menuBar() == nullptr) {
        return;
    }
    window_resize_.window_chrome_controls->move(std::max(0, menuBar()->width() - window_resize_.window_chrome_controls->width()), 0);
    window_resize_.window_chrome_controls->raise();
}

bool MainWindow::handle_window_resize_event(QObject* /*watched*/, QEvent* /*event*/)
{
    return false;
}

void MainWindow::clear_window_resize_cursor()
{
    if (window_resize_.resize_cursor_active) {
        QApplication::restoreOverrideCursor();
        window_resize_.resize_cursor_active = false;
    }
}

void MainWindow::refresh_native_frame_after_overlay()
{
    // With the native frame a repaint of the window is all an overlay needs.
    QTimer::singleShot(0, this, [this] { update(); });
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    QTimer::singleShot(0, this, [] {});
    if (!event->spontaneous() && !property(framed_clamp_property).toBool()) {
        setProperty(framed_clamp_property, true);
        // The dock column shares the height the window opens at.
        fit_dock_columns(this);
        if (window_frame_margins(*this).isNull() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            new ClampOnceFramed(this);
        } else {
            clamp_with_frame_when_it_passes_the_screen(*this);
        }
    }
}

bool MainWindow::restore_window_geometry()
{
    QSettings settings = app_settings();
    QVariant const stored = settings.value(QLatin1String(normal_geometry_key));
    if (!stored.canConvert<QRect>()) {
        return false;
    }
    QRect const rect = stored.toRect();
    if (rect.isEmpty() || !rect.isValid()) {
        return false;
    }
    setGeometry(rect);
    clamp_window_to_available_screen();
    if (settings.value(QLatin1String(maximized_key), false).toBool()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    return true;
}

void MainWindow::save_window_geometry() const
{
    QSettings settings = app_settings();
    QRect const normal = normalGeometry();
    if (usable_rect(normal)) {
        settings.setValue(QLatin1String(normal_geometry_key), normal);
    }
    settings.setValue(QLatin1String(maximized_key), isMaximized());
}

void MainWindow::clamp_window_to_available_screen()
{
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect const area = screen->availableGeometry();
    if (!area.isValid()) {
        return;
    }
    // Until the window has a frame, its frame is its own rectangle; once it
    // has one, the frame is what has to fit.
    QMargins const frame_margins = window_frame_margins(*this);
    int const widest = area.width() - frame_margins.left() - frame_margins.right();
    int const tallest = area.height() - frame_margins.top() - frame_margins.bottom();
    if (width() > widest || height() > tallest) {
        resize(std::min(width(), widest), std::min(height(), tallest));
    }
    QRect const frame = frameGeometry();
    QPoint const place = clamped_frame_position(frame, area);
    if (place == frame.topLeft()) {
        return;
    }
    // The window itself is placed, never moved by its frame's corner: a
    // window not framed yet takes a moved position as its frame's, so the
    // window manager would put the frame where the window was meant to be
    // and the window would come up a title bar lower on every start (and
    // after leaving the maximized state it was started in). With its frame
    // known, the frame's corner goes through the platform's own idea of
    // where the frame lies, which need not be the one measured here.
    setGeometry(QRect(geometry().topLeft() + (place - frame.topLeft()), size()));
}

void MainWindow::restore_maximized_under_cursor(QPoint global_position)
{
    if (!isMaximized()) {
        return;
    }
    QRect const maximized = geometry();
    int const full_width = maximized.width();
    QRect const normal = normalGeometry();
    QSize const target = usable_rect(normal) ? normal.size() : QSize(maximized.width() / 2, maximized.height() / 2);
    showNormal();
    if (usable_rect(normal) && normal.size() != size()) {
        setGeometry(normal);
    }
    int const bar_half = menuBar() != nullptr ? menuBar()->height() / 2 : 0;
    int const left = left_keeping_pointer_place(maximized.left(), full_width, global_position.x(), target.width());
    int const top = global_position.y() - std::min(bar_half, target.height() / 2);
    move(left, top);
}

void MainWindow::restore_window_from_maximize()
{
    QRect const normal = normalGeometry();
    showNormal();
    if (usable_rect(normal) && normal.size() != size()) {
        setGeometry(normal);
    }
}

void MainWindow::set_window_screen_size(QSize size)
{
    if (isMaximized() || isFullScreen()) {
        showNormal();
    }
    resize(logical_size_for_device_pixels(size, devicePixelRatioF()));
    // A size as large as the screen (or larger) still leaves the frame, the
    // status bar and the window's edges on it.
    clamp_window_to_available_screen();
}

void MainWindow::set_right_dock_stack_width(int width)
{
    int const used = right_dock_stack_width_for(this->width(), width);
    // The width the user gave the column now holds for every dock in it,
    // open or closed, the Palette dock's too (dock_title_bar).
    setProperty(right_dock_stack_width_property, used);
    if (auto* palette = findChild<QDockWidget*>(QStringLiteral("paletteDock"))) {
        palette->setFixedWidth(used);
        palette->updateGeometry();
    }
    for (char const* name : right_dock_names) {
        if (auto* dock = findChild<QDockWidget*>(QLatin1String(name))) {
            dock->setFixedWidth(used);
            dock->updateGeometry();
        }
    }
}

bool MainWindow::handle_right_dock_resize_event(QObject* watched, QEvent* event)
{
    // Every event of the application passes here: the property lookups run
    // only for the five kinds that matter.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    if (widget->property("velmor.rightDockResizeHost").toBool()) {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
            if (auto* handle = widget->findChild<QWidget*>(QStringLiteral("rightDockResizeHandle"))) {
                handle->setGeometry(0, 0, right_dock_handle_width, widget->height());
                handle->raise();
            }
        }
        return false;
    }
    if (!widget->property("velmor.rightDockResizeHandle").toBool()) {
        return false;
    }
    auto* dock = qobject_cast<QDockWidget*>(widget->parentWidget());
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || dock == nullptr) {
            return false;
        }
        window_resize_.right_dock_resizing = true;
        window_resize_.right_dock_press_x = mouse->globalPosition().toPoint().x();
        window_resize_.right_dock_start_width = dock->width();
        widget->grabMouse();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!window_resize_.right_dock_resizing || !(mouse->buttons() & Qt::LeftButton)) {
            return false;
        }
        set_right_dock_stack_width(window_resize_.right_dock_start_width + window_resize_.right_dock_press_x - mouse->globalPosition().toPoint().x());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!window_resize_.right_dock_resizing || mouse->button() != Qt::LeftButton) {
            return false;
        }
        set_right_dock_stack_width(window_resize_.right_dock_start_width + window_resize_.right_dock_press_x - mouse->globalPosition().toPoint().x());
        window_resize_.right_dock_resizing = false;
        widget->releaseMouse();
        return true;
    }
    default:
        return false;
    }
}

} // namespace velmor::ui
