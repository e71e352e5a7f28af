#include "ui/dialogs/filter_gallery/filter_angle_dial.h"

#include "ui/dialogs/filter_gallery/gallery_control_cache.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmor::ui {

namespace {

constexpr double dial_dead_zone = 6.0;
QColor const dial_accent(76, 154, 255);
QColor const dial_shadow(20, 22, 26);

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct AngleDialText {
    Q_DECLARE_TR_FUNCTIONS(FilterGalleryControls)
};

double dial_radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

int dial_rounded(double value)
{
    return static_cast<int>(std::clamp(std::round(value), -2147483648.0, 2147483647.0));
}

} // namespace

FilterAngleDial::FilterAngleDial(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(84, 84);
    setMaximumSize(128, 128);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(AngleDialText::tr("Angle"));
    QString const help = AngleDialText::tr(
        "Drag around the dial to set the angle. Use the arrow keys for precise changes; hold Shift for larger steps.");
    setAccessibleDescription(help);
    setToolTip(help);
    publish_state();
}

FilterAngleDial::~FilterAngleDial()
{
    face_cache_ = QPixmap();
    angle_changed_ = nullptr;
}

QSize FilterAngleDial::sizeHint() const
{
    return {104, 104};
}

int FilterAngleDial::clamped(int value) const
{
    return std::clamp(value, minimum_, maximum_);
}

void FilterAngleDial::publish_state()
{
    setProperty("filterAngleDegrees", angle_);
    setProperty("filterAngleMinimum", minimum_);
    setProperty("filterAngleMaximum", maximum_);
    setProperty("filterAngleDefaultDegrees", default_angle_);
    setProperty("filterAngleDragging", dragging_);
}

void FilterAngleDial::set_range(int a, int b)
{
    int const low = std::min(a, b);
    int const high = std::max(a, b);
    if (low == minimum_ && high == maximum_) {
        return;
    }
    minimum_ = low;
    maximum_ = high;
    default_angle_ = clamped(default_angle_);
    int const shown = clamped(angle_);
    if (shown != angle_) {
        angle_ = shown;
        if (!dragging_) {
            requested_angle_ = angle_;
            drag_angle_ = angle_;
        }
        publish_state();
        update();
    }
    publish_state();
}

void FilterAngleDial::set_angle(int value)
{
    int const shown = clamped(value);
    if (shown == angle_) {
        return;
    }
    angle_ = shown;
    if (!dragging_) {
        requested_angle_ = angle_;
        drag_angle_ = angle_;
    }
    publish_state();
    update();
}

void FilterAngleDial::set_default_angle(int value)
{
    default_angle_ = clamped(value);
    setProperty("filterAngleDefaultDegrees", default_angle_);
}

void FilterAngleDial::set_angle_changed_callback(std::function<void(int, bool)> callback)
{
    angle_changed_ = std::move(callback);
}

void FilterAngleDial::request_angle(int value, bool final)
{
    if (angle_changed_) {
        angle_changed_(clamped(value), final);
    }
}

QRectF FilterAngleDial::dial_rect() const
{
    double const side = std::max(std::min(width(), height()) - 16, 1);
    return {(width() - side) / 2.0, (height() - side) / 2.0, side, side};
}

QPointF FilterAngleDial::dial_center() const
{
    return dial_rect().center();
}

double FilterAngleDial::pointer_angle(QPointF point) const
{
    QPointF const c = dial_center();
    return std::atan2(c.y() - point.y(), point.x() - c.x()) * 180.0 / std::numbers::pi;
}

bool FilterAngleDial::within_dead_zone(QPointF point) const
{
    QPointF const d = point - dial_center();
    return std::hypot(d.x(), d.y()) <= dial_dead_zone;
}

int FilterAngleDial::requested_angle_from_pointer(QPointF point)
{
    if (within_dead_zone(point)) {
        return requested_angle_;
    }
    double const a = pointer_angle(point);
    double turn = a - last_pointer_angle_;
    while (turn > 180.0) {
        turn -= 360.0;
    }
    while (turn <= -180.0) {
        turn += 360.0;
    }
    // Clamped, not wrapped: turning past an end stops there, and turning back
    // moves again at once.
    drag_angle_ = std::clamp(drag_angle_ + turn, static_cast<double>(minimum_), static_cast<double>(maximum_));
    last_pointer_angle_ = a;
    return clamped(dial_rounded(drag_angle_));
}

void FilterAngleDial::mousePressEvent(QMouseEvent* event)
{
    QPointF const point = event->position();
    if (event->button() != Qt::LeftButton || !dial_rect().adjusted(-4, -4, 4, 4).contains(point)) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    event->accept();
    if (within_dead_zone(point)) {
        return;
    }
    // Of the angles that point the same way, the one in range nearest the
    // shown angle: a dial at 350 of −720..720 pressed at −10 starts at 350.
    double const a = pointer_angle(point);
    double const k_min = std::ceil((minimum_ - a) / 360.0);
    double const k_max = std::floor((maximum_ - a) / 360.0);
    double const k_near = std::round((angle_ - a) / 360.0);
    drag_angle_ = k_min > k_max ? std::clamp(a, static_cast<double>(minimum_), static_cast<double>(maximum_))
                                : a + 360.0 * std::clamp(k_near, k_min, k_max);
    last_pointer_angle_ = a;
    requested_angle_ = clamped(dial_rounded(drag_angle_));
    dragging_ = true;
    drag_changed_ = requested_angle_ != angle_;
    setCursor(Qt::ClosedHandCursor);
    publish_state();
    if (drag_changed_) {
        request_angle(requested_angle_, false);
    }
    update();
}

void FilterAngleDial::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    int const requested = requested_angle_from_pointer(event->position());
    if (requested != requested_angle_) {
        requested_angle_ = requested;
        drag_changed_ = true;
        request_angle(requested_angle_, false);
    }
    event->accept();
}

void FilterAngleDial::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    int const requested = requested_angle_from_pointer(event->position());
    if (requested != requested_angle_) {
        requested_angle_ = requested;
        drag_changed_ = true;
        request_angle(requested_angle_, false);
    }
    dragging_ = false;
    unsetCursor();
    publish_state();
    if (drag_changed_) {
        request_angle(requested_angle_, true);
    }
    drag_changed_ = false;
    update();
    event->accept();
}

void FilterAngleDial::keyPressEvent(QKeyEvent* event)
{
    int const step = (event->modifiers() & Qt::ShiftModifier) ? 15 : 1;
    int requested = angle_;
    switch (event->key()) {
    case Qt::Key_Home: requested = default_angle_; break;
    case Qt::Key_Left:
    case Qt::Key_Down: requested = angle_ - step; break;
    case Qt::Key_Up:
    case Qt::Key_Right: requested = angle_ + step; break;
    default: QWidget::keyPressEvent(event); return;
    }
    requested = clamped(requested);
    if (requested != angle_) {
        request_angle(requested, true);
    }
    event->accept();
}

void FilterAngleDial::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void FilterAngleDial::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void FilterAngleDial::invalidate_cache()
{
    face_cache_ = QPixmap();
    cache_ratio_ = 0.0;
    update();
}

void FilterAngleDial::rebuild_cache()
{
    double const ratio = devicePixelRatioF();
    QSize const pixels(std::max(1, static_cast<int>(std::ceil(width() * ratio))),
        std::max(1, static_cast<int>(std::ceil(height() * ratio))));
    face_cache_ = QPixmap(pixels);
    face_cache_.setDevicePixelRatio(ratio);
    face_cache_.fill(Qt::transparent);
    cache_ratio_ = ratio;
    QPalette::ColorGroup const group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    QPainter painter(&face_cache_);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF const square = dial_rect();
    painter.setPen(QPen(palette().color(group, QPalette::Mid), 1.25, Qt::SolidLine, Qt::SquareCap));
    painter.setBrush(palette().color(group, QPalette::Base));
    painter.drawEllipse(square.adjusted(3, 3, -3, -3));
    painter.setPen(QPen(palette().color(group, QPalette::Text), 1.0, Qt::SolidLine, Qt::RoundCap));
    QPointF const c = square.center();
    double const outer = square.width() / 2.0 - 8.0;
    for (int i = 0; i < 12; ++i) {
        double const phi = dial_radians(i * 30.0);
        double const inner = outer - (i % 3 == 0 ? 8.0 : 5.0);
        painter.drawLine(QPointF(c.x() + inner * std::cos(phi), c.y() - inner * std::sin(phi)),
            QPointF(c.x() + outer * std::cos(phi), c.y() - outer * std::sin(phi)));
    }
}

void FilterAngleDial::paintEvent(QPaintEvent*)
{
    if (face_cache_.isNull() || gallery_control_ratio_differs(cache_ratio_, devicePixelRatioF())) {
        rebuild_cache();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, face_cache_);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF const square = dial_rect();
    QPointF const c = square.center();
    double const theta = dial_radians(angle_);
    double const length = std::max(square.width() / 2.0 - 12.0, 1.0);
    QPointF const tip(c.x() + length * std::cos(theta), c.y() - length * std::sin(theta));
    QColor shadow = dial_shadow;
    shadow.setAlpha(isEnabled() ? 230 : 120);
    painter.setPen(QPen(shadow, 5.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(c, tip);
    painter.setPen(QPen(dial_accent, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(c, tip);
    painter.setPen(QPen(dial_shadow, 1.0, Qt::SolidLine, Qt::SquareCap));
    painter.setBrush(dial_accent);
    painter.drawEllipse(c, 4.5, 4.5);
    if (hasFocus()) {
        painter.setPen(QPen(dial_accent, 2.0, Qt::SolidLine, Qt::SquareCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(square.adjusted(1, 1, -1, -1));
    }
}

void FilterAngleDial::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    invalidate_cache();
}

void FilterAngleDial::changeEvent(QEvent* event)
{
    if (gallery_control_look_changed(event->type())) {
        invalidate_cache();
    }
    QWidget::changeEvent(event);
}

} // namespace velmor::ui
