#pragma once

// Drives a dialog that a request_ function runs in its own event loop: a
// timer started before the call finds the dialog by object name once it is
// shown and hands it to the test.

#include "tests/support/qt_test_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTimer>

#include <functional>

namespace velmor::test {

inline void when_adjustment_dialog_shown(QString const& name, std::function<void(QDialog&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog != nullptr && dialog->objectName() == name && dialog->isVisible()) {
                // Deleted only after the answer: an answer that waits spins the
                // event loop, which would otherwise delete the timer while its
                // own timeout is still running.
                timer->stop();
                act(*dialog);
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start();
}

// The dialog's button of that role (OK is AcceptRole, Cancel RejectRole);
// the order of the buttons differs by platform.
inline QAbstractButton* dialog_button(QDialog& dialog, QDialogButtonBox::ButtonRole role)
{
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == role) {
                return button;
            }
        }
    }
    return nullptr;
}

inline void click_dialog_button(QDialog& dialog, QDialogButtonBox::ButtonRole role)
{
    if (QAbstractButton* button = dialog_button(dialog, role)) {
        button->click();
    } else {
        dialog.reject();
    }
}

} // namespace velmor::test
