#include "ui/main_window/menus/alt_modifier_menu_bar.h"

#include <QInputEvent>
#include <QMouseEvent>

namespace velmor::ui {

AltModifierMenuBar::AltModifierMenuBar(QWidget* parent)
    : QMenuBar(parent)
{
}

bool AltModifierMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: {
        auto const* input = static_cast<QSinglePointEvent const*>(event);
        if ((input->modifiers() & Qt::AltModifier) != 0) {
            // While it waits on a held Alt the toolkit's filter sees every
            // event of the application; a pointer move there tells it that
            // Alt was a modifier.
            QMouseEvent moved(QEvent::MouseMove, input->position(), input->scenePosition(), input->globalPosition(),
                Qt::NoButton, Qt::NoButton, input->modifiers(), input->pointingDevice());
            QMenuBar::eventFilter(watched, &moved);
        }
        break;
    }
    default:
        break;
    }
    return QMenuBar::eventFilter(watched, event);
}

} // namespace velmor::ui
