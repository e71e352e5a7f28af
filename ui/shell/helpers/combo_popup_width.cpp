#include "ui/shell/helpers/combo_popup_width.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace velmor::ui {

namespace {

constexpr int menu_row_text_inset = 48;

void widen(QWidget* popup, QComboBox* combo, QPoint shown_at)
{
    QAbstractItemView* list = combo->view();
    // The rows' own size hints do not follow their text (they are at least a
    // menu row's width, whatever the text), so the widest text is measured and
    // given the room a menu row keeps beside it: the check column on the left
    // and the border on the right.
    int widest = 0;
    for (int row = 0; row < combo->count(); ++row) {
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(combo->itemText(row)));
    }
    int const row_width = std::max(list->sizeHintForColumn(combo->modelColumn()), widest + menu_row_text_inset);
    int const scroll = list->verticalScrollBar()->isVisible() ? list->verticalScrollBar()->width() : 0;
    int const needed = row_width + scroll + popup->width() - list->viewport()->width();
    if (needed <= popup->width()) {
        return;
    }
    QRect wider(shown_at, QSize(needed, popup->height()));
    if (QScreen const* screen = combo->screen()) {
        QRect const room = screen->availableGeometry();
        if (wider.right() > room.right()) {
            wider.moveRight(room.right());
        }
        wider.moveLeft(qMax(wider.left(), room.left()));
    }
    popup->setGeometry(wider);
}

} // namespace

void widen_combo_list_on_show(QObject* watched, QEvent const* event)
{
    // The list's frame is a private toolkit class, parented to its box.
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !watched->inherits("QComboBoxPrivateContainer")) {
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(watched->parent());
    if (combo == nullptr) {
        return;
    }
    // Measured once the list has been laid out in its frame; placed where
    // the box put it as it showed. By then a window system may report the
    // list's place in its parent's terms, and the list would jump away
    // from its box.
    auto* popup = static_cast<QWidget*>(watched);
    QPoint const shown_at = popup->geometry().topLeft();
    QTimer::singleShot(0, combo, [combo, shown_at, popup = QPointer<QWidget>(popup)] {
        if (popup != nullptr && popup->isVisible()) {
            widen(popup, combo, shown_at);
        }
    });
}

} // namespace velmor::ui
