#include "ui/dialogs/layer_style/gradient_stops_editor_widget.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

constexpr int side_margin = 10;
constexpr int bar_top = 6;
constexpr int bar_height = 28;
constexpr int marker_height = 14;
constexpr int marker_half_width = 6;
// How far below the widget a dragged marker must go to be taken off.
constexpr int remove_distance = 24;

QColor to_qcolor(EditColor color)
{
    return QColor(color.r, color.g, color.b, color.a);
}

} // namespace

GradientStopsEditorWidget::GradientStopsEditorWidget(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GradientStopsEditorWidget::set_stops(std::vector<GradientStop> stops)
{
    stops_ = std::move(stops);
    if (current_row_ >= static_cast<int>(stops_.size())) {
        current_row_ = -1;
    }
    update();
}

void GradientStopsEditorWidget::set_current_row(int row)
{
    current_row_ = row >= 0 && row < static_cast<int>(stops_.size()) ? row : -1;
    update();
}

QSize GradientStopsEditorWidget::sizeHint() const
{
    return {360, bar_top + bar_height + marker_height + 6};
}

QSize GradientStopsEditorWidget::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

QRect GradientStopsEditorWidget::bar_rect() const
{
    return {side_margin, bar_top, std::max(1, width() - 2 * side_margin), bar_height};
}

int GradientStopsEditorWidget::marker_x(float location) const
{
    QRect const bar = bar_rect();
    return bar.left() + static_cast<int>(std::lround(std::clamp(location, 0.0f, 1.0f) * (bar.width() - 1)));
}

float GradientStopsEditorWidget::location_at(int x) const
{
    QRect const bar = bar_rect();
    return std::clamp(static_cast<float>(x - bar.left()) / static_cast<float>(std::max(1, bar.width() - 1)), 0.0f, 1.0f);
}

int GradientStopsEditorWidget::marker_at(QPoint point) const
{
    QRect const bar = bar_rect();
    if (point.y() < bar.bottom() || point.y() > bar.bottom() + marker_height + 2) {
        return -1;
    }
    // The selected marker wins where markers overlap, then the last drawn.
    if (current_row_ >= 0 && std::abs(point.x() - marker_x(stops_[current_row_].location)) <= marker_half_width) {
        return current_row_;
    }
    for (int row = static_cast<int>(stops_.size()) - 1; row >= 0; --row) {
        if (std::abs(point.x() - marker_x(stops_[row].location)) <= marker_half_width) {
            return row;
        }
    }
    return -1;
}

void GradientStopsEditorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect const bar = bar_rect();
    for (int y = bar.top(), j = 0; y <= bar.bottom(); y += 7, ++j) {
        for (int x = bar.left(), i = 0; x <= bar.right(); x += 7, ++i) {
            painter.fillRect(QRect(x, y, 7, 7).intersected(bar), (i + j) % 2 ? QColor(188, 188, 188) : QColor(44, 44, 44));
        }
    }
    std::vector<GradientStop> const sorted = normalized_gradient_stops(stops_);
    QLinearGradient gradient(bar.left(), 0, bar.right(), 0);
    for (GradientStop const& stop : sorted) {
        gradient.setColorAt(stop.location, to_qcolor(stop.color));
    }
    painter.fillRect(bar, gradient);
    painter.setPen(QColor(92, 92, 92));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));

    painter.setRenderHint(QPainter::Antialiasing);
    auto draw_marker = [&](int row) {
        int const x = marker_x(stops_[row].location);
        int const top = bar.bottom() + 1;
        QPainterPath path;
        path.moveTo(x, top);
        path.lineTo(x + marker_half_width, top + marker_height / 2);
        path.lineTo(x + marker_half_width, top + marker_height);
        path.lineTo(x - marker_half_width, top + marker_height);
        path.lineTo(x - marker_half_width, top + marker_height / 2);
        path.closeSubpath();
        QColor fill = to_qcolor(stops_[row].color);
        fill.setAlpha(255);
        painter.setBrush(fill);
        painter.setPen(QPen(row == current_row_ ? QColor(0x63, 0xa6, 0xff) : QColor(220, 220, 220),
            row == current_row_ ? 2.0 : 1.0));
        painter.drawPath(path);
    };
    for (int row = 0; row < static_cast<int>(stops_.size()); ++row) {
        if (row != current_row_) {
            draw_marker(row);
        }
    }
    if (current_row_ >= 0) {
        draw_marker(current_row_);
    }
}

void GradientStopsEditorWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QPoint const point = event->position().toPoint();
    press_position_ = point;
    dragged_ = false;
    off_bar_ = false;
    pressed_row_ = marker_at(point);
    if (pressed_row_ >= 0) {
        pressed_was_current_ = pressed_row_ == current_row_;
        set_current_row(pressed_row_);
        if (on_stop_pressed) {
            on_stop_pressed(pressed_row_);
        }
        return;
    }
    QRect const bar = bar_rect();
    float const location = location_at(point.x());
    EditColor const color = gradient_color_at(normalized_gradient_stops(stops_), 1.0f, false, location);
    if (bar.contains(point)) {
        if (current_row_ >= 0 && on_color_picked) {
            on_color_picked(current_row_, QColor(color.r, color.g, color.b));
        }
        return;
    }
    if (point.y() > bar.bottom() && on_stop_added) {
        int const row = on_stop_added(GradientStop{location, color});
        if (row >= 0) {
            set_current_row(row);
        }
    }
}

void GradientStopsEditorWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_row_ < 0 || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    QPoint const point = event->position().toPoint();
    if (!dragged_ && (point - press_position_).manhattanLength() <= 2) {
        return;
    }
    dragged_ = true;
    off_bar_ = point.y() > height() + remove_distance;
    int const percent = static_cast<int>(std::lround(location_at(point.x()) * 100.0f));
    if (on_stop_dragged) {
        on_stop_dragged(pressed_row_, std::clamp(percent, 0, 100));
    }
}

void GradientStopsEditorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || pressed_row_ < 0) {
        return;
    }
    int const row = pressed_row_;
    pressed_row_ = -1;
    if (dragged_ && off_bar_) {
        if (on_stop_removed) {
            on_stop_removed(row);
        }
    } else if (!dragged_ && pressed_was_current_ && on_stop_clicked_again) {
        on_stop_clicked_again(row);
    }
}

} // namespace velmor::ui
