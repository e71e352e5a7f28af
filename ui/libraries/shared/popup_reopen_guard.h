#pragma once

#include <QElapsedTimer>
#include <QMetaObject>

class QWidget;

namespace velmor::ui {

// A tool-bar popup closed by a click outside it that lands on its own button
// must not reopen from that same click: the button asks `consume_reopen()`
// first, and `watch` notes when the popup is destroyed with the pointer over
// the button.
class PopupReopenGuard {
public:
    PopupReopenGuard() { clock_.start(); }
    // A popup that outlives its guard (a button destroyed with its popup
    // open deletes the popup only after its own members) must not call back
    // into it.
    ~PopupReopenGuard();
    PopupReopenGuard(PopupReopenGuard const&) = delete;
    PopupReopenGuard& operator=(PopupReopenGuard const&) = delete;

    // Starts watching a new popup of `button`.
    void watch(QWidget* popup, QWidget* button);

    // True, once, when the popup closed under the pointer within 299 ms.
    bool consume_reopen();

private:
    QElapsedTimer clock_;
    qint64 closed_under_pointer_ = -1;
    QMetaObject::Connection popup_closed_;
};

} // namespace velmor::ui
