#include "ui/main_window/menus/alt_modifier_menu_bar.h"

#include <QActionEvent>
#include <QKeyEvent>
#include <QMenu>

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

AltModifierMenuBar::AltModifierMenuBar(QWidget* parent)
    : QMenuBar(parent)
{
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
    // The toolkit's filter never sees Alt itself, so it never arms: Alt is
    // the tools' modifier, and a tap of it leaves the keys where they are.
    if (is_alt_key_event(event)) {
        return false;
    }
    return QMenuBar::eventFilter(watched, event);
}

} // namespace velmor::ui
