#include "ui/shell/helpers/numeric_field_typing.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmor::ui {

namespace {

constexpr char own_range_property[] = "velmor.numericOwnRange";
constexpr char typing_installed_property[] = "velmor.numericTypingInstalled";
constexpr char angle_property[] = "velmor.numericAngle";
constexpr char typing_taken_property[] = "velmor.numericTypingTaken";

// What `open_numeric_typing` reports, and the last number handed out.
std::uint64_t open_typing = 0;
std::uint64_t last_typing = 0;

bool numeric_field(QAbstractSpinBox const* field)
{
    return qobject_cast<QSpinBox const*>(field) != nullptr || qobject_cast<QDoubleSpinBox const*>(field) != nullptr;
}

bool plain_numeric_field(QAbstractSpinBox const* field)
{
    return field != nullptr && !field->property(own_range_property).toBool() && numeric_field(field);
}

QString without_affixes(QAbstractSpinBox const& field, QString text)
{
    QString prefix;
    QString suffix;
    if (auto const* spin = qobject_cast<QSpinBox const*>(&field)) {
        prefix = spin->prefix();
        suffix = spin->suffix();
    } else if (auto const* spin = qobject_cast<QDoubleSpinBox const*>(&field)) {
        prefix = spin->prefix();
        suffix = spin->suffix();
    }
    if (!prefix.isEmpty() && text.startsWith(prefix)) {
        text.remove(0, prefix.size());
    }
    if (!suffix.isEmpty() && text.endsWith(suffix)) {
        text.chop(suffix.size());
    }
    return text.trimmed();
}

// The number the text spells when it is plainly one (digits, a sign, the
// decimal point within the field's decimals), whatever the range.
std::optional<double> typed_number(QAbstractSpinBox const& field, QString const& text)
{
    QString const digits = without_affixes(field, text);
    QLocale const locale = field.locale();
    QString number;
    for (QChar const c : digits) {
        if (c.isDigit() || QString(c) == locale.negativeSign() || QString(c) == locale.positiveSign()
            || QString(c) == locale.decimalPoint()) {
            number += c;
        } else if (QString(c) != locale.groupSeparator()) {
            return std::nullopt;
        }
    }
    bool ok = false;
    if (auto const* spin = qobject_cast<QDoubleSpinBox const*>(&field)) {
        qsizetype const point = number.indexOf(locale.decimalPoint());
        if (point >= 0 && number.size() - point - 1 > spin->decimals()) {
            return std::nullopt;
        }
        double const value = locale.toDouble(number, &ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }
    int const value = locale.toInt(number, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<std::pair<double, double>> field_range(QAbstractSpinBox const& field)
{
    if (auto const* spin = qobject_cast<QSpinBox const*>(&field)) {
        return std::pair<double, double>(spin->minimum(), spin->maximum());
    }
    if (auto const* spin = qobject_cast<QDoubleSpinBox const*>(&field)) {
        return std::pair<double, double>(spin->minimum(), spin->maximum());
    }
    return std::nullopt;
}

// A sign with no digit yet: the start of a number below a range that
// cannot go negative, which the toolkit refuses outright.
bool only_a_sign(QAbstractSpinBox const& field, QString const& text)
{
    QString const rest = without_affixes(field, text);
    QLocale const locale = field.locale();
    return rest == locale.negativeSign() || rest == QStringLiteral("-");
}

bool beyond_range(QAbstractSpinBox const& field, QString const& text)
{
    std::optional<double> const number = typed_number(field, text);
    std::optional<std::pair<double, double>> const range = field_range(field);
    return number && range && (*number < range->first || *number > range->second);
}

// The field's own validator, with a plain number beyond the range taken as
// a value still being typed instead of a refused keystroke.
class BeyondRangeValidator final : public QValidator {
public:
    BeyondRangeValidator(QAbstractSpinBox* field, QValidator const* own)
        : QValidator(field)
        , field_(field)
        , own_(own)
    {
    }

    State validate(QString& input, int& position) const override
    {
        State const state = own_ != nullptr ? own_->validate(input, position) : Acceptable;
        if (state != Invalid || !field_) {
            return state;
        }
        return beyond_range(*field_, input) || only_a_sign(*field_, input) ? Intermediate : Invalid;
    }

    void fixup(QString& input) const override
    {
        if (own_ != nullptr) {
            own_->fixup(input);
        }
    }

private:
    QPointer<QAbstractSpinBox> field_;
    QPointer<QValidator const> own_;
};

QLineEdit* edit_of(QAbstractSpinBox* field)
{
    return field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

void take_typing_beyond_range(QAbstractSpinBox* field)
{
    QLineEdit* edit = edit_of(field);
    if (edit == nullptr || dynamic_cast<BeyondRangeValidator const*>(edit->validator()) != nullptr) {
        return;
    }
    edit->setValidator(new BeyondRangeValidator(field, edit->validator()));
}

// The value a number typed beyond the range stands for: the range's end,
// or for an angle the same direction within the range.
double settled_value(QAbstractSpinBox const& field, double number, double minimum, double maximum)
{
    if (field.property(angle_property).toBool()) {
        return wrapped_angle(number, minimum, maximum);
    }
    return number > maximum ? maximum : minimum;
}

void clamp_typed_value(QAbstractSpinBox* field)
{
    QString const text = field->text();
    if (!beyond_range(*field, text)) {
        return;
    }
    double const number = *typed_number(*field, text);
    if (auto* spin = qobject_cast<QSpinBox*>(field)) {
        spin->setValue(static_cast<int>(std::lround(settled_value(*field, number, spin->minimum(), spin->maximum()))));
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(field)) {
        spin->setValue(settled_value(*field, number, spin->minimum(), spin->maximum()));
    }
}

// After a pause in the typing: a complete value in the range is applied,
// and the text stays as typed, caret and selection included ("2" of "2.5"
// is not rewritten as "2.00" under the caret). Anything else (a number
// beyond the range, a lone sign) waits for the end of the edit, which
// settles it.
void apply_paused_typing(QAbstractSpinBox* field)
{
    QLineEdit* edit = edit_of(field);
    QString text = field->text();
    int position = edit != nullptr ? edit->cursorPosition() : 0;
    if (edit == nullptr || field->validate(text, position) != QValidator::Acceptable) {
        return;
    }
    QString const typed = edit->text();
    int const cursor = edit->cursorPosition();
    int const selection_start = edit->selectionStart();
    int const selection_length = edit->selectionLength();
    field->interpretText();
    if (edit->text() != typed) {
        QSignalBlocker const quiet(edit);
        edit->setText(typed);
        if (selection_length > 0) {
            edit->setSelection(selection_start, selection_length);
        } else {
            edit->setCursorPosition(cursor);
        }
    }
}

QAbstractSpinBox* field_of_edit(QObject* object)
{
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit != nullptr ? qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) : nullptr;
}

class NumericFieldTyping final : public QObject {
public:
    explicit NumericFieldTyping(QObject* parent)
        : QObject(parent)
    {
        pause_.setSingleShot(true);
        pause_.setInterval(numeric_typing_pause_ms);
        QObject::connect(&pause_, &QTimer::timeout, this, [this] {
            // A field that lost the focus meanwhile has settled its value
            // then, and stopped this timer.
            if (paused_field_) {
                if (typing_field_ != paused_field_ || open_typing == 0) {
                    typing_field_ = paused_field_;
                    open_typing = ++last_typing;
                }
                apply_paused_typing(paused_field_);
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (forward_to_edit(watched, event)) {
            return true;
        }
        switch (event->type()) {
        case QEvent::FocusIn:
            if (auto* field = qobject_cast<QAbstractSpinBox*>(watched); field != nullptr && numeric_field(field)) {
                take_typing(field);
                if (plain_numeric_field(field)) {
                    take_typing_beyond_range(field);
                }
            }
            break;
        case QEvent::FocusOut:
            if (auto* field = qobject_cast<QAbstractSpinBox*>(watched); field != nullptr && numeric_field(field)) {
                if (field == paused_field_) {
                    pause_.stop();
                }
                if (plain_numeric_field(field)) {
                    clamp_typed_value(field);
                }
                close_typing_after_its_value(field);
            }
            break;
        case QEvent::KeyPress: {
            int const key = static_cast<QKeyEvent*>(event)->key();
            auto* field = qobject_cast<QAbstractSpinBox*>(watched);
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain_numeric_field(field)) {
                clamp_typed_value(field);
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                close_typing_after_its_value(field);
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // A double or triple click selects the whole value, not the word
            // under the pointer (the integer part of a decimal). The presses
            // are counted here, a double click's second press included:
            // not every input path reports that one as a double click. The
            // same press passes the window and the field on its way to the
            // text; only a press on some other widget ends the count.
            QAbstractSpinBox* field = field_of_edit(watched);
            auto const* mouse = static_cast<QMouseEvent*>(event);
            if (field == nullptr || mouse->button() != Qt::LeftButton) {
                if (field != nullptr || (watched->isWidgetType() && qobject_cast<QAbstractSpinBox*>(watched) == nullptr)) {
                    clicked_ = nullptr;
                    clicks_ = 0;
                }
                break;
            }
            QPoint const at = mouse->position().toPoint();
            bool const follows = field == clicked_ && since_click_.elapsed() <= QApplication::doubleClickInterval()
                && (at - click_at_).manhattanLength() <= QApplication::startDragDistance();
            clicks_ = follows ? clicks_ + 1 : 1;
            clicked_ = field;
            click_at_ = at;
            since_click_.start();
            if (clicks_ >= 2) {
                field->selectAll();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // A field without step buttons keeps the room they would take (the
    // dialogs' style pads it for them), and a click there reached no text:
    // the caret stayed where it was, a double or triple click selected
    // nothing, and what was typed went in beside the old value. The mouse
    // there acts on the text's nearest point, as beside any line of text.
    static bool forward_to_edit(QObject* watched, QEvent* event)
    {
        QEvent::Type const type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) {
            return false;
        }
        auto* field = qobject_cast<QAbstractSpinBox*>(watched);
        if (field == nullptr || !numeric_field(field) || field->buttonSymbols() != QAbstractSpinBox::NoButtons
            || !field->isEnabled()) {
            return false;
        }
        QLineEdit* edit = edit_of(field);
        auto const* mouse = static_cast<QMouseEvent*>(event);
        if (edit == nullptr || (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton)) {
            return false;
        }
        QPoint const at = edit->mapFrom(field, mouse->position().toPoint());
        QPointF const inside(std::clamp(at.x(), 0, std::max(edit->width() - 1, 0)), edit->height() / 2);
        QMouseEvent forwarded(type, inside, mouse->scenePosition(), mouse->globalPosition(), mouse->button(),
            mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        QCoreApplication::sendEvent(edit, &forwarded);
        return true;
    }

    // The field applies its value when the edit ends or pauses, not at every
    // keystroke: a partial value ("1" of "150") is never applied, never
    // becomes an undo step, and no preview of it answers back into the text.
    void take_typing(QAbstractSpinBox* field)
    {
        if (field->property(typing_taken_property).toBool()) {
            return;
        }
        field->setProperty(typing_taken_property, true);
        field->setKeyboardTracking(false);
        if (QLineEdit* edit = edit_of(field)) {
            QPointer<QAbstractSpinBox> const guarded(field);
            QObject::connect(edit, &QLineEdit::textEdited, this, [this, guarded] {
                paused_field_ = guarded;
                pause_.start();
            });
        }
    }

    // The field applies the value the edit ends with after this filter has
    // seen the key or the focus leave: the typing closes once it has.
    void close_typing_after_its_value(QAbstractSpinBox const* field)
    {
        if (field == nullptr || field != typing_field_) {
            return;
        }
        QTimer::singleShot(0, this, [this, typing = open_typing] {
            if (open_typing == typing) {
                open_typing = 0;
                typing_field_ = nullptr;
            }
        });
    }

    QTimer pause_;
    QPointer<QAbstractSpinBox> paused_field_;
    QPointer<QAbstractSpinBox> typing_field_;
    QPointer<QAbstractSpinBox> clicked_;
    int clicks_ = 0;
    QPoint click_at_;
    QElapsedTimer since_click_;
};

} // namespace

void install_numeric_field_typing()
{
    if (qApp == nullptr || qApp->property(typing_installed_property).toBool()) {
        return;
    }
    qApp->setProperty(typing_installed_property, true);
    qApp->installEventFilter(new NumericFieldTyping(qApp));
}

std::uint64_t open_numeric_typing()
{
    return open_typing;
}

void keep_own_range_handling(QAbstractSpinBox* field)
{
    if (field != nullptr) {
        field->setProperty(own_range_property, true);
    }
}

void wrap_typed_angles(QAbstractSpinBox* field)
{
    if (field == nullptr) {
        return;
    }
    field->setProperty(angle_property, true);
}

double wrapped_angle(double typed, double minimum, double maximum)
{
    if (typed >= minimum && typed <= maximum) {
        return typed;
    }
    if (maximum - minimum != 360.0 || !std::isfinite(typed)) {
        return std::clamp(typed, minimum, maximum);
    }
    double turned = std::fmod(typed - minimum, 360.0);
    if (turned < 0) {
        turned += 360.0;
    }
    return minimum + turned;
}

} // namespace velmor::ui
