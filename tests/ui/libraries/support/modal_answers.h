#pragma once

// Answers the modal dialogs a dialog under test opens (file dialogs, message
// boxes, input dialogs), one queued answer per dialog, in order.
#include <QApplication>
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

namespace velmor::test {

class ModalAnswers {
public:
    ModalAnswers()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || answers_.empty()
                || std::any_of(answered_.begin(), answered_.end(), [&](auto const& w) { return w == modal; })) {
                return;
            }
            if (qobject_cast<QFileDialog*>(modal) == nullptr && qobject_cast<QMessageBox*>(modal) == nullptr
                && !modal->inherits("QInputDialog")) {
                return;
            }
            answered_.push_back(modal);
            names.push_back(modal->objectName());
            auto answer = std::move(answers_.front());
            answers_.pop_front();
            answer(modal);
        });
        timer_.start();
    }

    // The next file dialog gets `file` and is accepted.
    void choose_file(QString const& file)
    {
        answers_.push_back([file](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
    }

    // The next message box is answered with `button`; its text is kept.
    void press(QMessageBox::StandardButton button)
    {
        answers_.push_back([this, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            texts.push_back(box->text());
            QPointer<QAbstractButton> target(box->button(button));
            QTimer::singleShot(0, [target] {
                if (target) {
                    target->click();
                }
            });
        });
    }

    bool done() const { return answers_.empty(); }

    std::vector<QString> texts;
    std::vector<QString> names; // object names of the dialogs answered, in order

private:
    QTimer timer_;
    std::deque<std::function<void(QWidget*)>> answers_;
    std::vector<QPointer<QWidget>> answered_; // a dialog is answered once, even while it closes
};

} // namespace velmor::test
