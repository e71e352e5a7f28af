#include "ui/main_window/menus/alt_modifier_menu_bar.h"

#include <QActionEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QInputEvent>
#include <QMenu>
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

void AltModifierMenuBar::actionEvent(QActionEvent* event)
{
    QMenuBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded && event->action()->menu() != nullptr) {
        event->action()->menu()->installEventFilter(this);
    }
}

bool AltModifierMenuBar::close_pointer_menu_on_escape(QObject* watched, QEvent* event)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || !actions().contains(menu->menuAction())) {
        return false;
    }
    if (event->type() == QEvent::Show) {
        // The bar has the focus while the keys walk its titles.
        menu_opened_by_pointer_ = !hasFocus();
        return false;
    }
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape
        || !menu_opened_by_pointer_) {
        return false;
    }
    // Hiding the menu ends it as a click beside it does: the bar lets go of
    // its title and never takes the focus.
    menu->hide();
    event->accept();
    return true;
}

bool AltModifierMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (close_pointer_menu_on_escape(watched, event)) {
        return true;
    }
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
