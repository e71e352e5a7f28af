#include "ui/shell/hotkeys/hotkey_capture_edit.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace velmor::ui {

namespace {

enum class CaptureOutcome { ignore, clear, cancel, capture, reserve };

bool is_modifier_or_unknown(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_AltGr:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

CaptureOutcome classify(int key, Qt::KeyboardModifiers modifiers)
{
    if (is_modifier_or_unknown(key)) {
        return CaptureOutcome::ignore;
    }
    bool const command = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    if (key == Qt::Key_Backspace) {
        if (modifiers == Qt::NoModifier) {
            return CaptureOutcome::clear;
        }
        return command ? CaptureOutcome::capture : CaptureOutcome::reserve;
    }
    if (key == Qt::Key_Escape) {
        return modifiers == Qt::NoModifier ? CaptureOutcome::cancel : CaptureOutcome::reserve;
    }
    if (command) {
        return CaptureOutcome::capture;
    }
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Space:
        return CaptureOutcome::reserve;
    default:
        break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(modifiers & Qt::ShiftModifier)) {
        return CaptureOutcome::reserve;
    }
    return CaptureOutcome::capture;
}

} // namespace

HotkeyCaptureEdit::HotkeyCaptureEdit(QString reserved_message, QWidget* parent)
    : QLineEdit(parent)
    , reserved_message_(std::move(reserved_message))
{
    setObjectName(QStringLiteral("hotkeyCaptureEdit"));
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFixedHeight(24);
}

QSize HotkeyCaptureEdit::minimumSizeHint() const
{
    // The frame, the style's padding and the field's own margins beside the
    // text, as the base hint counts them around its "x" letters.
    QSize const base = QLineEdit::sizeHint();
    int const beside = base.width() - 17 * fontMetrics().horizontalAdvance(QLatin1Char('x'));
    int widest = 190 - beside;
    for (QString const& text : {placeholderText(), reserved_message_}) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(text) + 2);
    }
    return {widest + beside, base.height()};
}

QSize HotkeyCaptureEdit::sizeHint() const
{
    return minimumSizeHint();
}

bool HotkeyCaptureEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void HotkeyCaptureEdit::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (finished_) {
        return;
    }
    Qt::KeyboardModifiers const modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (classify(event->key(), modifiers)) {
    case CaptureOutcome::ignore:
        return;
    case CaptureOutcome::clear:
        finished_ = true;
        if (on_clear) {
            on_clear();
        }
        return;
    case CaptureOutcome::cancel:
        finished_ = true;
        if (on_cancel) {
            on_cancel();
        }
        return;
    case CaptureOutcome::reserve:
        show_reserved();
        return;
    case CaptureOutcome::capture: {
        QKeySequence const sequence(QKeyCombination(modifiers, static_cast<Qt::Key>(event->key())));
        if (!sequence.isEmpty() && on_commit) {
            finished_ = true;
            on_commit(sequence);
        }
        return;
    }
    }
}

void HotkeyCaptureEdit::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void HotkeyCaptureEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!finished_) {
        finished_ = true;
        if (on_cancel) {
            on_cancel();
        }
    }
}

void HotkeyCaptureEdit::show_reserved()
{
    setText(reserved_message_);
    QTimer::singleShot(1200, Qt::PreciseTimer, this, [this] {
        if (!finished_) {
            clear();
        }
    });
}

} // namespace velmor::ui
