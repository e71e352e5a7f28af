#include "ui/shell/status/zoom_status_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

QRegularExpression const& zoom_text_pattern()
{
    static QRegularExpression const pattern(QStringLiteral("^\\s*\\d{1,6}([.,]\\d{0,2})?\\s*%?\\s*$"));
    return pattern;
}

} // namespace

ZoomPercentEdit::ZoomPercentEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("statusZoomEdit"));
    setFixedSize(64, 18);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::ClickFocus);
    setValidator(new QRegularExpressionValidator(zoom_text_pattern(), this));
    connect(this, &QLineEdit::editingFinished, this, &ZoomPercentEdit::commit_editor_text);
}

ZoomPercentEdit::~ZoomPercentEdit() = default;

QString ZoomPercentEdit::format_zoom_text(double zoom_factor)
{
    double const percent = std::round(zoom_factor * 100.0 * 100.0) / 100.0;
    QString number;
    if (std::abs(percent - std::round(percent)) < 0.005) {
        number = QString::number(static_cast<long long>(std::round(percent)));
    } else {
        number = QString::number(percent, 'f', 2);
        while (number.endsWith(QLatin1Char('0'))) {
            number.chop(1);
        }
        if (number.endsWith(QLatin1Char('.'))) {
            number.chop(1);
        }
    }
    return number + QLatin1Char('%');
}

void ZoomPercentEdit::set_display_zoom(double zoom_factor)
{
    display_text_ = format_zoom_text(zoom_factor);
    if (!isModified()) {
        setText(display_text_);
    }
}

void ZoomPercentEdit::clear_display()
{
    display_text_.clear();
    setText(QString());
}

void ZoomPercentEdit::commit_editor_text()
{
    // The toolkit also finishes editing whenever the field loses focus, which
    // the Enter key brings about; what is shown then is no new request, and
    // committing it would undo the zoom just typed.
    if (!isModified()) {
        setText(display_text_);
        return;
    }
    QString typed = text();
    typed.remove(QLatin1Char('%')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double const value = typed.trimmed().toDouble(&ok);
    if (ok && value > 0.0) {
        setModified(false);
        emit zoom_percent_committed(value);
    }
    setText(display_text_);
}

void ZoomPercentEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        setText(display_text_);
        setModified(false);
        clearFocus();
        event->accept();
        emit typing_ended();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clearFocus();
        emit typing_ended();
    }
}

void ZoomPercentEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The click that focuses the field would place the cursor after this.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void ZoomPercentEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!hasAcceptableInput()) {
        setText(display_text_);
    }
    setModified(false);
}

ZoomStatusBar::ZoomStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
}

ZoomStatusBar::~ZoomStatusBar() = default;

void ZoomStatusBar::set_left_widget(QWidget* widget)
{
    left_widget_ = widget;
    if (widget != nullptr) {
        if (widget->parentWidget() != this) {
            widget->setParent(this);
        }
        widget->show();
        position_left_widget();
    }
    update();
}

void ZoomStatusBar::position_left_widget()
{
    if (left_widget_ != nullptr) {
        left_widget_->move(6, std::max(0, (height() - left_widget_->height()) / 2));
    }
}

QSize ZoomStatusBar::minimumSizeHint() const
{
    QSize hint = QStatusBar::minimumSizeHint();
    if (left_widget_ != nullptr) {
        hint.setHeight(std::max(hint.height(), left_widget_->height() + 4));
    }
    return hint;
}

QRect ZoomStatusBar::message_rect() const
{
    if (currentMessage().isEmpty()) {
        return {};
    }
    bool const left_shown = left_widget_ != nullptr && left_widget_->isVisible();
    int const left = left_shown ? left_widget_->geometry().right() + 9 : 6;
    int right_limit = width() - 12;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget == left_widget_ || !widget->isVisible() || widget->isWindow()) {
            continue;
        }
        if (widget->x() > left) {
            right_limit = std::min(right_limit, widget->x() - 2);
        }
    }
    if (right_limit <= left) {
        return {};
    }
    return QRect(QPoint(left, 0), QPoint(right_limit - 1, height() - 1));
}

void ZoomStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    QRect const target = message_rect();
    if (target.isEmpty()) {
        return;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(target, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentMessage());
}

void ZoomStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    position_left_widget();
}

} // namespace velmor::ui
