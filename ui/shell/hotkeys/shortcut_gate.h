#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace velmor::ui {

// True while an open menu, drop-down list or completer list is in front, or
// a dialog (a modal one, or the active window): the keys then belong to it.
bool keys_belong_to_front_window();

// Keeps the window's application-wide shortcuts from running while something
// in front holds the keys. Such a shortcut outlives modality while a popup is
// open, so a tool letter or Backspace would otherwise reach the document
// behind a dialog's open list. The key the shortcut would have eaten goes to
// the widget that holds the keys instead: a list finds the entry typed, a
// menu picks the entry of its access letter, a dialog's field takes it.
// Shortcuts of the front window's own (a dialog's Delete, a button's access
// key) are not application-wide and run as before.
//
// Installs itself on the application; it goes with its parent.
class ShortcutGate : public QObject {
public:
    explicit ShortcutGate(QObject* parent);
    ~ShortcutGate() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The key the toolkit asked the focus about just before it looks up the
    // shortcuts; the shortcut event itself carries no text.
    struct HeldKey {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autorepeat = false;
        quint32 native_scan_code = 0;
        quint32 native_virtual_key = 0;
        quint32 native_modifiers = 0;
    };
    std::optional<HeldKey> held_;
    // The key being handed over, while it is delivered.
    std::optional<QKeyCombination> handing_over_;
};

} // namespace velmor::ui
