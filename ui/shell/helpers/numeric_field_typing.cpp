#include "ui/shell/helpers/numeric_field_typing.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSpinBox>
#include <QValidator>

#include <optional>

namespace velmor::ui {

namespace {

constexpr char own_range_property[] = "velmor.numericOwnRange";
constexpr char typing_installed_property[] = "velmor.numericTypingInstalled";

bool plain_numeric_field(QAbstractSpinBox const* field)
{
    return field != nullptr && !field->property(own_range_property).toBool()
        && (qobject_cast<QSpinBox const*>(field) != nullptr || qobject_cast<QDoubleSpinBox const*>(field) != nullptr);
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
        return beyond_range(*field_, input) ? Intermediate : Invalid;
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

// The end of the range a value typed beyond it stands for.
void clamp_typed_value(QAbstractSpinBox* field)
{
    QString const text = field->text();
    if (!beyond_range(*field, text)) {
        return;
    }
    double const number = *typed_number(*field, text);
    if (auto* spin = qobject_cast<QSpinBox*>(field)) {
        spin->setValue(number > spin->maximum() ? spin->maximum() : spin->minimum());
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(field)) {
        spin->setValue(number > spin->maximum() ? spin->maximum() : spin->minimum());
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
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (auto* field = qobject_cast<QAbstractSpinBox*>(watched); plain_numeric_field(field)) {
                take_typing_beyond_range(field);
            }
            break;
        case QEvent::FocusOut:
            if (auto* field = qobject_cast<QAbstractSpinBox*>(watched); plain_numeric_field(field)) {
                clamp_typed_value(field);
            }
            break;
        case QEvent::KeyPress: {
            int const key = static_cast<QKeyEvent*>(event)->key();
            auto* field = qobject_cast<QAbstractSpinBox*>(watched);
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain_numeric_field(field)) {
                clamp_typed_value(field);
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (QAbstractSpinBox* field = field_of_edit(watched)) {
                double_clicked_ = field;
                double_click_at_ = static_cast<QMouseEvent*>(event)->position().toPoint();
                since_double_click_.start();
            }
            break;
        case QEvent::MouseButtonPress: {
            // The third click of a triple click: the whole value, where the
            // double click before it chose the word (the integer part of a
            // decimal) under the pointer.
            QAbstractSpinBox* field = field_of_edit(watched);
            auto const* mouse = static_cast<QMouseEvent*>(event);
            bool const third = field != nullptr && field == double_clicked_ && mouse->button() == Qt::LeftButton
                && since_double_click_.elapsed() <= QApplication::doubleClickInterval()
                && (mouse->position().toPoint() - double_click_at_).manhattanLength()
                    <= QApplication::startDragDistance();
            double_clicked_ = nullptr;
            if (third) {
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
    QPointer<QAbstractSpinBox> double_clicked_;
    QPoint double_click_at_;
    QElapsedTimer since_double_click_;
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

void keep_own_range_handling(QAbstractSpinBox* field)
{
    if (field != nullptr) {
        field->setProperty(own_range_property, true);
    }
}

} // namespace velmor::ui
