#include "ui/main_window/menus/alt_modifier_menu_bar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QInputEvent>
#include <QMouseEvent>
#include <QPointingDevice>

#include <utility>

namespace velmor::ui {

namespace {

bool is_alt_key_event(QEvent const* event)
{
    QEvent::Type const type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return false;
    }
    int const key = static_cast<QKeyEvent const*>(event)->key();
    return key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

AltModifierMenuBar::AltModifierMenuBar(QWidget* parent, std::function<bool()> gesture_running)
    : QMenuBar(parent)
    , gesture_running_(std::move(gesture_running))
{
}

bool AltModifierMenuBar::pointer_held() const
{
    return QGuiApplication::mouseButtons() != Qt::NoButton || (gesture_running_ && gesture_running_());
}

bool AltModifierMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // While it waits on a held Alt the toolkit's filter sees every event of
    // the application; a pointer move there tells it that Alt was a
    // modifier.
    auto count_as_modifier = [this, watched](Qt::KeyboardModifiers modifiers, QPointF local, QPointF scene,
                                 QPointF global, QPointingDevice const* device) {
        QMouseEvent moved(
            QEvent::MouseMove, local, scene, global, Qt::NoButton, Qt::NoButton, modifiers, device);
        QMenuBar::eventFilter(watched, &moved);
    };
    if (is_alt_key_event(event) && pointer_held()) {
        // Not even a look at the key: its press would arm the menu bar.
        QPointF const global = QCursor::pos();
        count_as_modifier(static_cast<QInputEvent const*>(event)->modifiers(), mapFromGlobal(global), global, global,
            QPointingDevice::primaryPointingDevice());
        return false;
    }
    switch (event->type()) {
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: {
        auto const* input = static_cast<QSinglePointEvent const*>(event);
        if ((input->modifiers() & Qt::AltModifier) != 0) {
            count_as_modifier(input->modifiers(), input->position(), input->scenePosition(), input->globalPosition(),
                input->pointingDevice());
        }
        break;
    }
    default:
        break;
    }
    return QMenuBar::eventFilter(watched, event);
}

} // namespace velmor::ui
