#pragma once

// Drives a dialog that blocks its caller (a modal exec or a local event loop):
// the callback runs once the dialog of that object name is shown, from the
// event loop the dialog waits in.
#include "ui/shell/helpers/numeric_field_typing.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmor::test {

inline QDialog* shown_dialog(QString const& object_name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible() &&
                                                          dialog->objectName() == object_name) {
            return dialog;
        }
    }
    return nullptr;
}

// Polls every 5 ms while the returned handle lives; a dialog that never
// shows leaves the callback unrun (the caller's expectations then fail).
// Keep the handle for as long as the dialog may appear, and no longer: a
// later test's dialog must never meet this callback.
//
// A callback that returns with its dialog still open (a QTRY wait inside it
// timed out and returned early) would leave the caller blocked for ever: the
// dialog gets a few seconds to close on its own, then fails the test and is
// rejected, so that the caller returns and its own expectations report.
[[nodiscard]] inline std::unique_ptr<QTimer> when_dialog_shown(
    QString const& object_name, std::function<void(QDialog&)> callback)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, [raw, object_name, callback] {
        if (QDialog* dialog = shown_dialog(object_name)) {
            raw->stop();
            QPointer<QDialog> const guarded(dialog);
            callback(*dialog);
            if (guarded && guarded->isVisible()) {
                QTimer::singleShot(10000, guarded, [guarded, object_name] {
                    if (guarded && guarded->isVisible()) {
                        ADD_FAILURE() << "the dialog " << object_name.toStdString()
                                      << " was still open 10 s after its callback returned";
                        guarded->reject();
                    }
                });
            }
        }
    });
    timer->start();
    return timer;
}

// Replaces the spin box's text by typing, as a user would, and pauses: a
// field being typed in applies its value after a pause (or when the edit
// ends), not at each key.
inline void type_into(QAbstractSpinBox* spin, QString const& text)
{
    auto* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (!spin->keyboardTracking()) {
        QTest::qWait(ui::numeric_typing_pause_ms + 50);
    }
}

// The named child, or a failed expectation and null.
template <typename T>
T* named_child(QWidget& parent, char const* name)
{
    T* widget = parent.findChild<T*>(QLatin1String(name));
    if (widget == nullptr) {
        ADD_FAILURE() << "no child named " << name;
    }
    return widget;
}

} // namespace velmor::test
