#include "ui/shell/hotkeys/shortcut_gate.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace velmor::ui {

namespace {

// The dialog in front of the window: a modal one, or one the window waits on
// while it stays usable behind (its canvas can still be panned or picked
// from), once the person works in it.
QWidget* front_dialog()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return qobject_cast<QDialog*>(QApplication::activeWindow());
}

// Where the toolkit sends a key while the front holds the keys: a keyboard
// grab first, then the open popup's focus, then the dialog's.
QWidget* key_receiver()
{
    if (QWidget* grabber = QWidget::keyboardGrabber()) {
        return grabber;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    }
    QWidget* dialog = front_dialog();
    QWidget* focus = QApplication::focusWidget();
    if (dialog != nullptr && focus != nullptr && (focus == dialog || dialog->isAncestorOf(focus))) {
        return focus;
    }
    return dialog;
}

} // namespace

bool keys_belong_to_front_window()
{
    return QApplication::activePopupWidget() != nullptr || front_dialog() != nullptr;
}

ShortcutGate::ShortcutGate(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

ShortcutGate::~ShortcutGate()
{
    qApp->removeEventFilter(this);
}

bool ShortcutGate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto const* key = static_cast<QKeyEvent const*>(event);
        if (handing_over_ && key->keyCombination() == *handing_over_) {
            // The toolkit asks again for the key handed over before it
            // delivers it (and again where a menu passes it on to its bar):
            // this time the key is the receiver's. Other keys are asked as
            // ever, so a dialog the key opens keeps its own shortcuts.
            event->accept();
            return true;
        }
        if (keys_belong_to_front_window()) {
            held_ = HeldKey{key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->nativeScanCode(),
                key->nativeVirtualKey(), key->nativeModifiers()};
        } else {
            held_.reset();
        }
        return false;
    }
    if (event->type() != QEvent::Shortcut || !keys_belong_to_front_window()) {
        return false;
    }
    auto* action = qobject_cast<QAction*>(watched);
    if (action == nullptr || action->shortcutContext() != Qt::ApplicationShortcut) {
        return false;
    }
    std::optional<HeldKey> const held = std::exchange(held_, std::nullopt);
    if (QWidget* receiver = key_receiver(); receiver != nullptr && held.has_value()) {
        QKeyEvent press(QEvent::KeyPress, held->key, held->modifiers, held->native_scan_code, held->native_virtual_key,
            held->native_modifiers, held->text, held->autorepeat);
        std::optional<QKeyCombination> const outer = std::exchange(handing_over_, press.keyCombination());
        QCoreApplication::sendEvent(receiver, &press);
        handing_over_ = outer;
    }
    event->accept();
    return true;
}

} // namespace velmor::ui
