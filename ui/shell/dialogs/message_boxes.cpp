#include "ui/shell/dialogs/message_boxes.h"

#include "ui/shell/dialogs/dialog_position.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QTextEdit>

namespace velmor::ui {

namespace {

class MessageBoxYesNoKeyFilter : public QObject {
public:
    explicit MessageBoxYesNoKeyFilter(QMessageBox* box)
        : QObject(box)
        , box_(box)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Y || key->key() == Qt::Key_N)) {
                QAbstractButton* button = box_->button(key->key() == Qt::Key_Y ? QMessageBox::Yes : QMessageBox::No);
                if (button != nullptr && button->isEnabled()) {
                    button->click();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMessageBox* box_;
};

UnattendedMessageScope* unattended_message_scope = nullptr;

QMessageBox::StandardButton unattended_answer(QMessageBox const& box)
{
    QMessageBox::StandardButtons const buttons = box.standardButtons();
    for (QMessageBox::StandardButton safe : {QMessageBox::Cancel, QMessageBox::No}) {
        if (buttons.testFlag(safe)) {
            return safe;
        }
    }
    if (QPushButton* fallback = box.defaultButton()) {
        return box.standardButton(fallback);
    }
    return QMessageBox::Ok;
}

} // namespace

UnattendedMessageScope::UnattendedMessageScope(std::function<void(QString const&, QString const&)> collect)
    : collect_(std::move(collect))
    , outer_(unattended_message_scope)
{
    unattended_message_scope = this;
}

UnattendedMessageScope::~UnattendedMessageScope()
{
    unattended_message_scope = outer_;
}

int run_message_box(QMessageBox& box, QString const& object_name)
{
    if (unattended_message_scope != nullptr) {
        if (unattended_message_scope->collect_) {
            unattended_message_scope->collect_(box.windowTitle(), box.text());
        }
        return unattended_answer(box);
    }
    if (!object_name.isEmpty()) {
        box.setObjectName(object_name);
    }
    remember_dialog_position(box);
    return box.exec();
}

namespace {

QMessageBox::StandardButton run_answered_message_box(QMessageBox::Icon icon, QWidget* parent, QString const& title,
    QString const& text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button,
    QString const& object_name)
{
    QMessageBox box(icon, title, text, buttons, parent);
    if (default_button != QMessageBox::NoButton) {
        box.setDefaultButton(default_button);
    }
    install_yes_no_keys(box);
    return static_cast<QMessageBox::StandardButton>(run_message_box(box, object_name));
}

} // namespace

void set_message_details(QMessageBox& box, QString const& details)
{
    box.setDetailedText(details);
    auto* field = box.findChild<QTextEdit*>();
    if (field == nullptr) {
        return;
    }
    QFontMetrics const metrics = field->fontMetrics();
    int const frame = 2 * field->frameWidth() + 8;
    field->setMinimumSize(metrics.averageCharWidth() * 64 + frame, metrics.lineSpacing() * 8 + frame);
}

void install_yes_no_keys(QMessageBox& box)
{
    box.installEventFilter(new MessageBoxYesNoKeyFilter(&box));
}

QMessageBox::StandardButton show_warning_message(QWidget* parent, QString const& title, QString const& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button, QString const& object_name)
{
    return run_answered_message_box(QMessageBox::Warning, parent, title, text, buttons, default_button, object_name);
}

QMessageBox::StandardButton show_question_message(QWidget* parent, QString const& title, QString const& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button, QString const& object_name)
{
    return run_answered_message_box(QMessageBox::Question, parent, title, text, buttons, default_button, object_name);
}

void show_information_message(QWidget* parent, QString const& title, QString const& text, QString const& object_name)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    run_message_box(box, object_name);
}

void show_critical_message(QWidget* parent, QString const& title, QString const& text, QString const& object_name)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    run_message_box(box, object_name);
}

} // namespace velmor::ui
