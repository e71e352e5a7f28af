#include "ui/main_window/tools/options_bar_focus.h"

#include "ui/canvas/canvas_widget.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>

#include <utility>

namespace velmor::ui {

namespace {

bool inside_compound_control(QWidget const* widget, QWidget const* top)
{
    for (QWidget const* up = widget->parentWidget(); up != nullptr && up != top; up = up->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox const*>(up) != nullptr || qobject_cast<QComboBox const*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

void return_keys_after_field_commit(QAbstractSpinBox* field, std::function<void()> focus_work_area)
{
    if (field == nullptr || !focus_work_area) {
        return;
    }
    // Editing also finishes when the focus leaves the field; only an Enter,
    // which leaves the focus where it was, hands the keys on.
    QObject::connect(field, &QAbstractSpinBox::editingFinished, field, [field, focus_work_area] {
        if (field->hasFocus()) {
            focus_work_area();
        }
    });
}

void give_keys_to_work_area(CanvasWidget* view)
{
    if (view == nullptr) {
        return;
    }
    auto* editor = view->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor"));
    if (editor != nullptr && !editor->property("velmor.textEditorFinished").toBool()) {
        editor->setFocus(Qt::OtherFocusReason);
    } else {
        view->setFocus(Qt::OtherFocusReason);
    }
}

namespace {

// Enter or Escape that no control of the bar took hands the keys to the
// work area as well. In a field (Escape there, or Enter in an editable list)
// the key ends the field's edit, Escape putting its unfinished text back, so
// that the next Enter commits an open transform and the next Escape cancels
// it. On a button or a check box (the focus after a Tab or a click) it has
// nothing to end there and goes on to the work area at once.
class UnclaimedKeysToWorkArea final : public QObject {
public:
    UnclaimedKeysToWorkArea(QWidget* options_content, std::function<void()> focus_work_area)
        : QObject(options_content)
        , content_(options_content)
        , focus_work_area_(std::move(focus_work_area))
    {
        options_content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != content_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        auto const* pressed = static_cast<QKeyEvent*>(event);
        int const key = pressed->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) {
            return false;
        }
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || !content_->isAncestorOf(focus) || focus->window() != content_->window()) {
            return false;
        }
        bool in_field = false;
        for (QWidget* up = focus; up != nullptr && up != content_; up = up->parentWidget()) {
            auto const* combo = qobject_cast<QComboBox const*>(up);
            in_field = in_field || qobject_cast<QLineEdit const*>(up) != nullptr
                || qobject_cast<QAbstractSpinBox const*>(up) != nullptr || (combo != nullptr && combo->isEditable());
            if (key != Qt::Key_Escape) {
                continue;
            }
            if (auto* spin = qobject_cast<QSpinBox*>(up)) {
                QSignalBlocker const quiet(spin);
                spin->setValue(spin->value());
            } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(up)) {
                QSignalBlocker const quiet(spin);
                spin->setValue(spin->value());
            }
        }
        focus_work_area_();
        event->accept();
        QWidget* work_area = QApplication::focusWidget();
        if (!in_field && work_area != nullptr && work_area != focus && !content_->isAncestorOf(work_area)) {
            QKeyEvent again(QEvent::KeyPress, key, pressed->modifiers(), pressed->text());
            QCoreApplication::sendEvent(work_area, &again);
        }
        return true;
    }

private:
    QWidget* content_;
    std::function<void()> focus_work_area_;
};

} // namespace

void return_keys_after_options_commit(QWidget* options_content, std::function<void()> focus_work_area)
{
    if (options_content == nullptr || !focus_work_area) {
        return;
    }
    new UnclaimedKeysToWorkArea(options_content, focus_work_area);
    // Editing also finishes when the focus leaves a field; only an Enter,
    // which leaves the focus where it was, hands the keys on. Fields of a
    // popup or panel opened from the bar keep theirs.
    auto committed_in = [options_content, focus_work_area](QWidget* field) {
        return [options_content, field, focus_work_area] {
            if (field->hasFocus() && field->window() == options_content->window()) {
                focus_work_area();
            }
        };
    };
    for (QAbstractSpinBox* spin : options_content->findChildren<QAbstractSpinBox*>()) {
        QObject::connect(spin, &QAbstractSpinBox::editingFinished, spin, committed_in(spin));
    }
    for (QLineEdit* edit : options_content->findChildren<QLineEdit*>()) {
        if (!inside_compound_control(edit, options_content)) {
            QObject::connect(edit, &QLineEdit::editingFinished, edit, committed_in(edit));
        }
    }
    for (QComboBox* combo : options_content->findChildren<QComboBox*>()) {
        // Queued: a pick from the list returns the focus to the combo as
        // the list closes.
        QObject::connect(combo, &QComboBox::activated, combo, [options_content, combo, focus_work_area] {
            QTimer::singleShot(0, combo, [options_content, combo, focus_work_area] {
                QWidget* focus = combo->window()->focusWidget();
                if (combo->window() == options_content->window()
                    && (focus == combo || (focus != nullptr && combo->isAncestorOf(focus)))) {
                    focus_work_area();
                }
            });
        });
    }
}

} // namespace velmor::ui
