#include "ui/dialogs/filter_gallery/filter_waveform_control.h"

#include "ui/dialogs/filter_gallery/gallery_control_cache.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmor::ui {

namespace {

QColor const wave_accent(76, 154, 255);
QColor const wave_shadow(20, 22, 26);

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct WaveformText {
    Q_DECLARE_TR_FUNCTIONS(FilterGalleryControls)
};

std::int32_t wave_rounded(double value)
{
    return static_cast<std::int32_t>(std::clamp(std::round(value), -2147483648.0, 2147483647.0));
}

// A sum of a value and a step that stays an int at the type's ends.
std::int32_t wave_stepped(std::int32_t value, int step)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{value} + step, INT32_MIN, INT32_MAX));
}

} // namespace

bool operator==(FilterWaveformValues const& a, FilterWaveformValues const& b)
{
    return a.amplitude == b.amplitude && a.wavelength == b.wavelength && a.phase == b.phase;
}

FilterWaveformControl::FilterWaveformControl(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(160, 104);
    setMaximumSize(640, 104);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setAccessibleName(WaveformText::tr("Waveform"));
    QString const help
        = WaveformText::tr("Drag horizontally to change phase and vertically to change amplitude. Use the "
                           "mouse wheel to change wavelength.");
    setAccessibleDescription(help);
    setToolTip(help);
    publish_state();
}

FilterWaveformControl::~FilterWaveformControl()
{
    picture_cache_ = QPixmap();
    values_changed_ = nullptr;
}

QSize FilterWaveformControl::sizeHint() const
{
    return {260, 104};
}

void FilterWaveformControl::publish_state()
{
    setProperty("filterWaveAmplitude", values_.amplitude);
    setProperty("filterWaveWavelength", values_.wavelength);
    setProperty("filterWavePhase", values_.phase);
    setProperty("filterWaveMinimumAmplitude", minimums_.amplitude);
    setProperty("filterWaveMaximumAmplitude", maximums_.amplitude);
    setProperty("filterWaveMinimumWavelength", minimums_.wavelength);
    setProperty("filterWaveMaximumWavelength", maximums_.wavelength);
    setProperty("filterWaveMinimumPhase", minimums_.phase);
    setProperty("filterWaveMaximumPhase", maximums_.phase);
    setProperty("filterWaveDefaultAmplitude", defaults_.amplitude);
    setProperty("filterWaveDefaultWavelength", defaults_.wavelength);
    setProperty("filterWaveDefaultPhase", defaults_.phase);
    setProperty("filterWaveDragging", dragging_);
}

FilterWaveformValues FilterWaveformControl::normalized_values(FilterWaveformValues values) const
{
    return {std::clamp(values.amplitude, minimums_.amplitude, maximums_.amplitude),
        std::clamp(values.wavelength, minimums_.wavelength, maximums_.wavelength),
        std::clamp(values.phase, minimums_.phase, maximums_.phase)};
}

void FilterWaveformControl::set_ranges(FilterWaveformValues a, FilterWaveformValues b)
{
    FilterWaveformValues const low{std::min(a.amplitude, b.amplitude), std::min(a.wavelength, b.wavelength),
        std::min(a.phase, b.phase)};
    FilterWaveformValues const high{std::max(a.amplitude, b.amplitude), std::max(a.wavelength, b.wavelength),
        std::max(a.phase, b.phase)};
    if (low == minimums_ && high == maximums_) {
        return;
    }
    minimums_ = low;
    maximums_ = high;
    defaults_ = normalized_values(defaults_);
    values_ = normalized_values(values_);
    requested_ = values_;
    publish_state();
    invalidate_cache();
}

void FilterWaveformControl::set_values(FilterWaveformValues values)
{
    FilterWaveformValues const shown = normalized_values(values);
    if (shown == values_) {
        return;
    }
    values_ = shown;
    if (!dragging_) {
        requested_ = values_;
    }
    publish_state();
    invalidate_cache();
}

void FilterWaveformControl::set_default_values(FilterWaveformValues values)
{
    defaults_ = normalized_values(values);
    setProperty("filterWaveDefaultAmplitude", defaults_.amplitude);
    setProperty("filterWaveDefaultWavelength", defaults_.wavelength);
    setProperty("filterWaveDefaultPhase", defaults_.phase);
}

void FilterWaveformControl::set_values_changed_callback(std::function<void(FilterWaveformValues, bool)> callback)
{
    values_changed_ = std::move(callback);
}

void FilterWaveformControl::request_values(FilterWaveformValues values, bool final)
{
    if (values_changed_) {
        values_changed_(normalized_values(values), final);
    }
}

FilterWaveformValues FilterWaveformControl::values_from_drag(QPointF point) const
{
    double const usable_height = std::max(height(), 21) - 20;
    double const usable_width = std::max(width(), 21) - 20;
    FilterWaveformValues values = drag_start_;
    values.amplitude = wave_stepped(drag_start_.amplitude,
        wave_rounded(-(point.y() - press_position_.y()) * (double(maximums_.amplitude) - minimums_.amplitude)
            / usable_height));
    // The phase stops at its ends rather than wrapping round.
    values.phase = wave_stepped(drag_start_.phase,
        wave_rounded((point.x() - press_position_.x()) * (double(maximums_.phase) - minimums_.phase) / usable_width));
    return normalized_values(values);
}

void FilterWaveformControl::follow_drag(QPointF point)
{
    FilterWaveformValues const values = values_from_drag(point);
    if (!(values == requested_)) {
        requested_ = values;
        drag_changed_ = true;
        request_values(requested_, false);
    }
}

void FilterWaveformControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    drag_changed_ = false;
    press_position_ = event->position();
    drag_start_ = values_;
    requested_ = values_;
    publish_state();
    event->accept();
}

void FilterWaveformControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    follow_drag(event->position());
    event->accept();
}

void FilterWaveformControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    follow_drag(event->position());
    dragging_ = false;
    publish_state();
    if (drag_changed_) {
        request_values(requested_, true);
    }
    drag_changed_ = false;
    event->accept();
}

void FilterWaveformControl::wheelEvent(QWheelEvent* event)
{
    int const delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // One step a notch, whatever the notch's size.
    int const step = (event->modifiers() & Qt::ShiftModifier) ? 8 : 1;
    FilterWaveformValues requested = values_;
    requested.wavelength = wave_stepped(values_.wavelength, delta > 0 ? step : -step);
    requested = normalized_values(requested);
    if (!(requested == values_)) {
        request_values(requested, true);
    }
    event->accept();
}

void FilterWaveformControl::keyPressEvent(QKeyEvent* event)
{
    bool const shift = event->modifiers() & Qt::ShiftModifier;
    FilterWaveformValues requested = values_;
    switch (event->key()) {
    case Qt::Key_Home: requested = defaults_; break;
    case Qt::Key_Up: requested.amplitude = wave_stepped(values_.amplitude, shift ? 8 : 1); break;
    case Qt::Key_Down: requested.amplitude = wave_stepped(values_.amplitude, shift ? -8 : -1); break;
    case Qt::Key_Right: requested.phase = wave_stepped(values_.phase, shift ? 15 : 1); break;
    case Qt::Key_Left: requested.phase = wave_stepped(values_.phase, shift ? -15 : -1); break;
    case Qt::Key_PageUp: requested.wavelength = wave_stepped(values_.wavelength, shift ? 16 : 4); break;
    case Qt::Key_PageDown: requested.wavelength = wave_stepped(values_.wavelength, shift ? -16 : -4); break;
    default: QWidget::keyPressEvent(event); return;
    }
    requested = normalized_values(requested);
    if (!(requested == values_)) {
        request_values(requested, true);
    }
    event->accept();
}

void FilterWaveformControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void FilterWaveformControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void FilterWaveformControl::invalidate_cache()
{
    picture_cache_ = QPixmap();
    cache_ratio_ = 0.0;
    update();
}

void FilterWaveformControl::rebuild_cache()
{
    double const ratio = devicePixelRatioF();
    QSize const pixels(std::max(1, static_cast<int>(std::ceil(width() * ratio))),
        std::max(1, static_cast<int>(std::ceil(height() * ratio))));
    picture_cache_ = QPixmap(pixels);
    picture_cache_.setDevicePixelRatio(ratio);
    picture_cache_.fill(Qt::transparent);
    cache_ratio_ = ratio;
    QPalette::ColorGroup const group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    QPainter painter(&picture_cache_);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF const plot(9.5, 9.5, width() - 19.0, height() - 19.0);
    painter.fillRect(plot, palette().color(group, QPalette::Base));
    painter.setPen(QPen(palette().color(group, QPalette::Mid), 1.0, Qt::SolidLine, Qt::SquareCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.setPen(QPen(palette().color(group, QPalette::Midlight), 1.0, Qt::SolidLine, Qt::SquareCap));
    double const middle = plot.y() + plot.height() / 2.0;
    painter.drawLine(QPointF(plot.x(), middle), QPointF(plot.x() + plot.width(), middle));
    for (double quarter : {0.25, 0.5, 0.75}) {
        double const x = plot.x() + plot.width() * quarter;
        painter.drawLine(QPointF(x, plot.y()), QPointF(x, plot.y() + plot.height()));
    }
    // A range of zero width divides by one instead.
    double const amplitude_span = std::max(double(maximums_.amplitude) - minimums_.amplitude, 1.0);
    double const wavelength_span = std::max(double(maximums_.wavelength) - minimums_.wavelength, 1.0);
    double const height_pixels = (values_.amplitude - double(minimums_.amplitude)) / amplitude_span
        * std::max(plot.height() * 0.5 - 5.0, 1.0);
    double const period = std::max(
        plot.width() * (0.12 + 0.88 * (values_.wavelength - double(minimums_.wavelength)) / wavelength_span), 1.0);
    double const phase = values_.phase * std::numbers::pi / 180.0;
    int const samples = std::clamp(static_cast<int>(std::ceil(plot.width())), 2, 512);
    QPainterPath curve;
    for (int i = 0; i < samples; ++i) {
        double const x = plot.x() + (static_cast<double>(i) / (samples - 1)) * plot.width();
        double const y = middle - height_pixels * std::sin(phase + (x - plot.x()) * 2.0 * std::numbers::pi / period);
        if (i == 0) {
            curve.moveTo(x, y);
        } else {
            curve.lineTo(x, y);
        }
    }
    painter.setClipRect(plot.adjusted(1, 1, -1, -1));
    QColor shadow = wave_shadow;
    shadow.setAlpha(isEnabled() ? 220 : 110);
    painter.strokePath(curve, QPen(shadow, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(curve, QPen(wave_accent, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void FilterWaveformControl::paintEvent(QPaintEvent*)
{
    if (picture_cache_.isNull() || gallery_control_ratio_differs(cache_ratio_, devicePixelRatioF())) {
        rebuild_cache();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_cache_);
    if (hasFocus()) {
        painter.setPen(QPen(wave_accent, 2.0, Qt::SolidLine, Qt::SquareCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(1, 1, width() - 3.0, height() - 3.0));
    }
}

void FilterWaveformControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    invalidate_cache();
}

void FilterWaveformControl::changeEvent(QEvent* event)
{
    if (gallery_control_look_changed(event->type())) {
        invalidate_cache();
    }
    QWidget::changeEvent(event);
}

} // namespace velmor::ui
