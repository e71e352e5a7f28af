#include "ui/libraries/shared/popup_reopen_guard.h"

#include <QCursor>
#include <QObject>
#include <QWidget>

namespace velmor::ui {

PopupReopenGuard::~PopupReopenGuard()
{
    QObject::disconnect(popup_closed_);
}

void PopupReopenGuard::watch(QWidget* popup, QWidget* button)
{
    QObject::disconnect(popup_closed_);
    popup_closed_ = QObject::connect(popup, &QObject::destroyed, button, [this, button] {
        if (button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
            closed_under_pointer_ = clock_.elapsed();
        }
    });
}

bool PopupReopenGuard::consume_reopen()
{
    if (closed_under_pointer_ != -1 && clock_.elapsed() - closed_under_pointer_ <= 299) {
        closed_under_pointer_ = -1;
        return true;
    }
    return false;
}

} // namespace velmor::ui
