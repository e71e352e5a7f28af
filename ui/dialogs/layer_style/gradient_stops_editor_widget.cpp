#include "ui/dialogs/layer_style/gradient_stops_editor_widget.h"

#include "core/adjust/style_gradient_sampling.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velmor::ui {

namespace {

QColor to_qcolor(EditColor color)
{
    return QColor(color.r, color.g, color.b, color.a);
}

// Indices in position order; equal positions keep their index order.
template <class Stop>
std::vector<int> position_order(std::vector<Stop> const& stops)
{
    std::vector<int> order(stops.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return stops[static_cast<std::size_t>(a)].location < stops[static_cast<std::size_t>(b)].location;
    });
    return order;
}

template <class Stop>
int previous_in_order(std::vector<Stop> const& stops, int row)
{
    std::vector<int> const order = position_order(stops);
    auto const found = std::find(order.begin(), order.end(), row);
    if (found == order.end() || found == order.begin()) {
        return -1;
    }
    return *(found - 1);
}

bool widened_hit(QPainterPath const& path, QPoint point)
{
    return !path.isEmpty() && path.controlPointRect().adjusted(-3, -3, 3, 3).contains(QPointF(point));
}

} // namespace

GradientStopsEditorWidget::GradientStopsEditorWidget(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(320, 66);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
}

QSize GradientStopsEditorWidget::sizeHint() const
{
    return opacity_track_enabled_ ? QSize(420, 96) : QSize(420, 66);
}

void GradientStopsEditorWidget::refresh_after_setter()
{
    update_cursor(mapFromGlobal(QCursor::pos()));
    update();
}

void GradientStopsEditorWidget::set_opacity_track_enabled(bool enabled)
{
    if (enabled == opacity_track_enabled_) {
        return;
    }
    opacity_track_enabled_ = enabled;
    setMinimumSize(320, enabled ? 96 : 66);
    updateGeometry();
    refresh_after_setter();
}

void GradientStopsEditorWidget::set_stops(std::vector<GradientStop> stops)
{
    stops_ = std::move(stops);
    int const count = static_cast<int>(stops_.size());
    if (static_cast<int>(color_midpoints_.size()) != count) {
        color_midpoints_.assign(stops_.size(), 0.5f);
    }
    if (!(opacity_track_enabled_ && current_row_ == -1)) {
        current_row_ = count == 0 ? -1 : std::clamp(current_row_, 0, count - 1);
    }
    refresh_after_setter();
}

void GradientStopsEditorWidget::set_color_midpoints(std::vector<float> midpoints)
{
    color_midpoints_ = std::move(midpoints);
    color_midpoints_.resize(stops_.size(), 0.5f);
    refresh_after_setter();
}

void GradientStopsEditorWidget::set_current_row(int row)
{
    int const count = static_cast<int>(stops_.size());
    int const value = count == 0 || (row < 0 && opacity_track_enabled_) ? -1 : std::clamp(row, 0, count - 1);
    if (value == current_row_) {
        return;
    }
    current_row_ = value;
    if (value >= 0 && opacity_track_enabled_) {
        current_opacity_row_ = -1;
    }
    refresh_after_setter();
}

void GradientStopsEditorWidget::set_opacity_stops(std::vector<GradientAlphaStop> stops)
{
    opacity_stops_ = std::move(stops);
    if (current_opacity_row_ >= 0) {
        current_opacity_row_ = opacity_stops_.empty()
            ? -1
            : std::min(current_opacity_row_, static_cast<int>(opacity_stops_.size()) - 1);
    }
    refresh_after_setter();
}

void GradientStopsEditorWidget::set_current_opacity_row(int row)
{
    int const value = row < 0 || opacity_stops_.empty() ? -1 : std::min(row, static_cast<int>(opacity_stops_.size()) - 1);
    if (value == current_opacity_row_) {
        return;
    }
    current_opacity_row_ = value;
    if (value >= 0) {
        current_row_ = -1;
    }
    refresh_after_setter();
}

int GradientStopsEditorWidget::previous_color_stop_row(int row) const
{
    return previous_in_order(stops_, row);
}

int GradientStopsEditorWidget::previous_opacity_stop_row(int row) const
{
    return previous_in_order(opacity_stops_, row);
}

LayerStyleGradient GradientStopsEditorWidget::display_gradient() const
{
    LayerStyleGradient gradient;
    for (int row : position_order(stops_)) {
        GradientStop const& stop = stops_[static_cast<std::size_t>(row)];
        float const midpoint = static_cast<std::size_t>(row) < color_midpoints_.size()
            ? color_midpoints_[static_cast<std::size_t>(row)]
            : 0.5f;
        gradient.color_stops.push_back({stop.location, RgbColor{stop.color.r, stop.color.g, stop.color.b}, midpoint,
            StyleGradientStopKind::user_color});
    }
    for (int row : position_order(opacity_stops_)) {
        gradient.opacity_stops.push_back(opacity_stops_[static_cast<std::size_t>(row)]);
    }
    return gradient;
}

RgbColor GradientStopsEditorWidget::style_color_at(double t) const
{
    LayerStyleGradient gradient = display_gradient();
    gradient.opacity_stops.clear();
    return gradient_color(gradient, static_cast<float>(t));
}

float GradientStopsEditorWidget::opacity_at(double t) const
{
    LayerStyleGradient gradient = display_gradient();
    gradient.color_stops.clear();
    return gradient_stop_opacity(gradient, static_cast<float>(t));
}

QRect GradientStopsEditorWidget::bar_rect() const
{
    return QRect(QPoint(10, bar_top()), QPoint(std::max(width(), 21) - 12, bar_bottom()));
}

double GradientStopsEditorWidget::position_from_x(int x) const
{
    return std::clamp((x - 10) / static_cast<double>(std::max(width(), 23) - 22), 0.0, 1.0);
}

int GradientStopsEditorWidget::x_from_position(double position) const
{
    return static_cast<int>(std::lround(std::clamp(position, 0.0, 1.0) * (std::max(width(), 23) - 22))) + 10;
}

QRect GradientStopsEditorWidget::handle_area_rect() const
{
    return QRect(QPoint(0, bar_bottom() + 1), QPoint(width() - 1, std::max(height() - 1, bar_bottom())));
}

QRect GradientStopsEditorWidget::opacity_handle_area_rect() const
{
    return QRect(QPoint(0, 0), QPoint(width() - 1, 27));
}

QPainterPath GradientStopsEditorWidget::handle_path(int row) const
{
    QPainterPath path;
    if (row < 0 || row >= static_cast<int>(stops_.size())) {
        return path;
    }
    qreal const x = x_from_position(stops_[static_cast<std::size_t>(row)].location);
    qreal const top = opacity_track_enabled_ ? 66 : 38;
    qreal const bottom = std::min<qreal>(top + 23, height() - 2);
    path.moveTo(x, top);
    path.lineTo(x + 8, top + 7);
    path.lineTo(x + 8, bottom);
    path.lineTo(x - 8, bottom);
    path.lineTo(x - 8, top + 7);
    path.closeSubpath();
    return path;
}

QPainterPath GradientStopsEditorWidget::opacity_handle_path(int row) const
{
    QPainterPath path;
    if (row < 0 || row >= static_cast<int>(opacity_stops_.size())) {
        return path;
    }
    qreal const x = x_from_position(opacity_stops_[static_cast<std::size_t>(row)].location);
    path.moveTo(x, 24);
    path.lineTo(x + 8, 17);
    path.lineTo(x + 8, 2);
    path.lineTo(x - 8, 2);
    path.lineTo(x - 8, 17);
    path.closeSubpath();
    return path;
}

QPainterPath GradientStopsEditorWidget::midpoint_path(double from, double to, float midpoint, double centre_y) const
{
    QPainterPath path;
    if (from >= to) {
        return path;
    }
    qreal const x = x_from_position(from + (to - from) * std::clamp(midpoint, 0.0f, 1.0f));
    path.moveTo(x, centre_y - 4.5);
    path.lineTo(x + 4.5, centre_y);
    path.lineTo(x, centre_y + 4.5);
    path.lineTo(x - 4.5, centre_y);
    path.closeSubpath();
    return path;
}

QPainterPath GradientStopsEditorWidget::color_midpoint_path(int row) const
{
    int const previous = previous_color_stop_row(row);
    if (previous < 0 || static_cast<std::size_t>(row) >= color_midpoints_.size()) {
        return {};
    }
    return midpoint_path(stops_[static_cast<std::size_t>(previous)].location,
        stops_[static_cast<std::size_t>(row)].location, color_midpoints_[static_cast<std::size_t>(row)],
        opacity_track_enabled_ ? 54 : 26);
}

QPainterPath GradientStopsEditorWidget::opacity_midpoint_path(int row) const
{
    int const previous = previous_opacity_stop_row(row);
    if (previous < 0) {
        return {};
    }
    return midpoint_path(opacity_stops_[static_cast<std::size_t>(previous)].location,
        opacity_stops_[static_cast<std::size_t>(row)].location, opacity_stops_[static_cast<std::size_t>(row)].midpoint,
        opacity_track_enabled_ ? 36 : 8);
}

int GradientStopsEditorWidget::hit_stop(QPoint point) const
{
    for (int row = static_cast<int>(stops_.size()) - 1; row >= 0; --row) {
        if (widened_hit(handle_path(row), point)) {
            return row;
        }
    }
    return -1;
}

int GradientStopsEditorWidget::hit_opacity_stop(QPoint point) const
{
    if (!opacity_track_enabled_) {
        return -1;
    }
    for (int row = static_cast<int>(opacity_stops_.size()) - 1; row >= 0; --row) {
        if (widened_hit(opacity_handle_path(row), point)) {
            return row;
        }
    }
    return -1;
}

int GradientStopsEditorWidget::hit_color_midpoint(QPoint point) const
{
    if (!opacity_track_enabled_) {
        return -1;
    }
    for (int row = static_cast<int>(stops_.size()) - 1; row >= 0; --row) {
        if (widened_hit(color_midpoint_path(row), point)) {
            return row;
        }
    }
    return -1;
}

int GradientStopsEditorWidget::hit_opacity_midpoint(QPoint point) const
{
    if (!opacity_track_enabled_) {
        return -1;
    }
    for (int row = static_cast<int>(opacity_stops_.size()) - 1; row >= 0; --row) {
        if (widened_hit(opacity_midpoint_path(row), point)) {
            return row;
        }
    }
    return -1;
}

bool GradientStopsEditorWidget::is_delete_zone(Track track, QPoint point) const
{
    if (track == Track::Opacity) {
        return point.y() < -8 || point.y() > 35;
    }
    return point.y() < bar_bottom() - 7 || point.y() > std::max(height() - 1, bar_bottom()) + 8;
}

void GradientStopsEditorWidget::update_cursor(QPoint point)
{
    if (!rect().contains(point)) {
        unsetCursor();
    } else if (hit_color_midpoint(point) >= 0 || hit_opacity_midpoint(point) >= 0) {
        setCursor(Qt::SizeHorCursor);
    } else if (hit_stop(point) >= 0 || hit_opacity_stop(point) >= 0) {
        setCursor(Qt::PointingHandCursor);
    } else if ((bar_rect().contains(point) && current_row_ >= 0 && current_row_ < static_cast<int>(stops_.size()))
        || handle_area_rect().contains(point) || (opacity_track_enabled_ && opacity_handle_area_rect().contains(point))) {
        setCursor(Qt::CrossCursor);
    } else {
        unsetCursor();
    }
}

void GradientStopsEditorWidget::start_stop_drag(Track track, int row, QPoint point, bool started)
{
    drag_track_ = track;
    drag_row_ = row;
    dragging_midpoint_ = false;
    press_position_ = point;
    drag_started_ = started;
    delete_pending_ = false;
}

void GradientStopsEditorWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QPoint const point = event->position().toPoint();
    auto finish = [&] {
        event->accept();
        update_cursor(point);
        update();
    };
    int const opacity_midpoint = hit_opacity_midpoint(point);
    int const color_midpoint = opacity_midpoint >= 0 ? -1 : hit_color_midpoint(point);
    if (opacity_midpoint >= 0 || color_midpoint >= 0) {
        bool const opacity = opacity_midpoint >= 0;
        int const row = opacity ? opacity_midpoint : color_midpoint;
        drag_track_ = opacity ? Track::Opacity : Track::Color;
        drag_row_ = row;
        dragging_midpoint_ = true;
        press_position_ = point;
        drag_started_ = true;
        reclick_pending_ = false;
        delete_pending_ = false;
        if (opacity) {
            current_opacity_row_ = row;
            current_row_ = -1;
            if (opacity_stop_selected) {
                opacity_stop_selected(row);
            }
        } else {
            current_row_ = row;
            current_opacity_row_ = -1;
            if (stop_selected) {
                stop_selected(row);
            }
        }
        finish();
        return;
    }
    if (int const row = hit_opacity_stop(point); row >= 0) {
        current_opacity_row_ = row;
        current_row_ = -1;
        reclick_pending_ = false;
        start_stop_drag(Track::Opacity, row, point, false);
        if (opacity_stop_selected) {
            opacity_stop_selected(row);
        }
        finish();
        return;
    }
    if (int const row = hit_stop(point); row >= 0) {
        reclick_pending_ = row == current_row_;
        current_row_ = row;
        if (opacity_track_enabled_) {
            current_opacity_row_ = -1;
        }
        start_stop_drag(Track::Color, row, point, false);
        if (stop_selected) {
            stop_selected(row);
        }
        finish();
        return;
    }
    double const t = position_from_x(point.x());
    bool const has_current = current_row_ >= 0 && current_row_ < static_cast<int>(stops_.size());
    if (bar_rect().contains(point) && has_current) {
        QColor color;
        if (opacity_track_enabled_) {
            RgbColor const rgb = style_color_at(t);
            color = QColor(rgb.r, rgb.g, rgb.b);
        } else {
            EditColor const edit = gradient_color_at(normalized_gradient_stops(stops_), 1.0f, false, t);
            color = QColor(edit.r, edit.g, edit.b);
        }
        if (stop_color_picked) {
            stop_color_picked(current_row_, color);
        }
        event->accept();
        return;
    }
    if (opacity_track_enabled_ && bar_rect().contains(point)) {
        event->accept();
        return;
    }
    if (opacity_track_enabled_ && opacity_handle_area_rect().contains(point)) {
        if (opacity_stop_add_requested) {
            float const location = static_cast<float>(t);
            int const row = opacity_stop_add_requested(GradientAlphaStop{location, opacity_at(t), 0.5f});
            if (row >= 0) {
                current_opacity_row_ = row;
                current_row_ = -1;
                reclick_pending_ = false;
                start_stop_drag(Track::Opacity, row, point, true);
            }
        }
        finish();
        return;
    }
    if (handle_area_rect().contains(point)) {
        if (stop_add_requested) {
            EditColor color;
            if (opacity_track_enabled_) {
                RgbColor const rgb = style_color_at(t);
                color = EditColor{rgb.r, rgb.g, rgb.b, 255};
            } else {
                color = gradient_color_at(normalized_gradient_stops(stops_), 1.0f, false, t);
            }
            int const row = stop_add_requested(GradientStop{static_cast<float>(t), color});
            if (row >= 0) {
                current_row_ = row;
                if (opacity_track_enabled_) {
                    current_opacity_row_ = -1;
                }
                reclick_pending_ = false;
                start_stop_drag(Track::Color, row, point, true);
            }
        }
        finish();
        return;
    }
    QWidget::mousePressEvent(event);
}

void GradientStopsEditorWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPoint const point = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton) || drag_row_ < 0) {
        update_cursor(point);
        QWidget::mouseMoveEvent(event);
        return;
    }
    bool const opacity = drag_track_ == Track::Opacity;
    if (dragging_midpoint_) {
        int const previous = opacity ? previous_opacity_stop_row(drag_row_) : previous_color_stop_row(drag_row_);
        if (previous >= 0) {
            double const a = opacity ? opacity_stops_[static_cast<std::size_t>(previous)].location
                                     : stops_[static_cast<std::size_t>(previous)].location;
            double const b = opacity ? opacity_stops_[static_cast<std::size_t>(drag_row_)].location
                                     : stops_[static_cast<std::size_t>(drag_row_)].location;
            if (b > a) {
                double const t = static_cast<float>(position_from_x(point.x()));
                int const percent = std::clamp(static_cast<int>(std::lround((t - a) / (b - a) * 100.0)), 5, 95);
                auto const& report = opacity ? opacity_midpoint_changed : stop_midpoint_changed;
                if (report) {
                    report(drag_row_, percent);
                }
                event->accept();
                return;
            }
        }
    }
    std::size_t const count = opacity ? opacity_stops_.size() : stops_.size();
    if (count >= 3 && is_delete_zone(drag_track_, point)) {
        delete_pending_ = true;
        drag_started_ = true;
        reclick_pending_ = false;
        update();
        event->accept();
        return;
    }
    if (!drag_started_ && (point - press_position_).manhattanLength() < QApplication::startDragDistance()) {
        update_cursor(point);
        QWidget::mouseMoveEvent(event);
        return;
    }
    bool const was_pending = delete_pending_;
    drag_started_ = true;
    reclick_pending_ = false;
    delete_pending_ = false;
    if (was_pending) {
        update();
    }
    int const percent = static_cast<int>(std::lround(std::clamp(position_from_x(point.x()), 0.0, 1.0) * 100.0));
    auto const& report = opacity ? opacity_stop_location_changed : stop_location_changed;
    if (report) {
        report(drag_row_, percent);
    }
    event->accept();
}

void GradientStopsEditorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    int const row = drag_row_;
    bool const midpoint = dragging_midpoint_;
    drag_row_ = -1;
    dragging_midpoint_ = false;
    if (event->button() != Qt::LeftButton || row < 0) {
        reclick_pending_ = false;
        delete_pending_ = false;
        QWidget::mouseReleaseEvent(event);
        return;
    }
    QPoint const point = event->position().toPoint();
    if (midpoint) {
        reclick_pending_ = false;
        delete_pending_ = false;
        update_cursor(point);
        update();
        event->accept();
        return;
    }
    auto const& remove = drag_track_ == Track::Opacity ? opacity_stop_remove_requested : stop_remove_requested;
    if (delete_pending_ && remove) {
        reclick_pending_ = false;
        delete_pending_ = false;
        remove(row);
        update();
        event->accept();
        return;
    }
    if (drag_track_ == Track::Color && reclick_pending_ && !drag_started_) {
        reclick_pending_ = false;
        if (current_stop_clicked) {
            current_stop_clicked(row);
        }
        event->accept();
        return;
    }
    reclick_pending_ = false;
    delete_pending_ = false;
    update();
    QWidget::mouseReleaseEvent(event);
}

void GradientStopsEditorWidget::leaveEvent(QEvent* event)
{
    if (drag_row_ < 0) {
        unsetCursor();
    }
    QWidget::leaveEvent(event);
}

void GradientStopsEditorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect const bar = bar_rect();
    painter.setClipRect(bar);
    for (int y = bar.top(); y <= bar.bottom(); y += 8) {
        for (int x = bar.left(); x <= bar.right(); x += 8) {
            bool const even = (x / 8 + y / 8) % 2 == 0;
            painter.fillRect(QRect(x, y, 8, 8), even ? QColor(0xd2, 0xd7, 0xde) : QColor(0x8c, 0x94, 0x9e));
        }
    }
    QLinearGradient gradient(bar.left(), 0, bar.right(), 0);
    if (opacity_track_enabled_) {
        LayerStyleGradient const display = display_gradient();
        int const samples = std::clamp(bar.width(), 2, 1024);
        for (int i = 0; i < samples; ++i) {
            float const t = static_cast<float>(i) / static_cast<float>(samples - 1);
            RgbColor const color = gradient_color(display, t);
            int const alpha = static_cast<int>(std::lround(std::clamp(gradient_stop_opacity(display, t), 0.0f, 1.0f) * 255.0f));
            gradient.setColorAt(t, QColor(color.r, color.g, color.b, alpha));
        }
    } else {
        for (GradientStop const& stop : normalized_gradient_stops(stops_)) {
            gradient.setColorAt(stop.location, to_qcolor(stop.color));
        }
    }
    painter.fillRect(bar, gradient);
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0x9a, 0xa4, 0xb2), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
    painter.setRenderHint(QPainter::Antialiasing, true);

    bool const dragging_midpoint = drag_row_ >= 0 && dragging_midpoint_;
    if (opacity_track_enabled_) {
        auto draw_diamond = [&](QPainterPath const& path, bool dragged) {
            if (path.isEmpty()) {
                return;
            }
            painter.setPen(QPen(dragged ? QColor(0x4c, 0x9a, 0xff) : QColor(0xeb, 0xee, 0xf3), 1.5));
            painter.setBrush(QColor(0x5f, 0x67, 0x72));
            painter.drawPath(path);
        };
        for (int row = 0; row < static_cast<int>(stops_.size()); ++row) {
            draw_diamond(color_midpoint_path(row), dragging_midpoint && drag_track_ == Track::Color && drag_row_ == row);
        }
        for (int row = 0; row < static_cast<int>(opacity_stops_.size()); ++row) {
            draw_diamond(
                opacity_midpoint_path(row), dragging_midpoint && drag_track_ == Track::Opacity && drag_row_ == row);
        }
    }
    bool const hiding = drag_row_ >= 0 && !dragging_midpoint_ && delete_pending_;
    for (int row = 0; row < static_cast<int>(stops_.size()); ++row) {
        if (hiding && drag_track_ == Track::Color && drag_row_ == row) {
            continue;
        }
        painter.setPen(QPen(row == current_row_ ? QColor(0x4c, 0x9a, 0xff) : QColor(Qt::white), 2));
        painter.setBrush(to_qcolor(stops_[static_cast<std::size_t>(row)].color));
        painter.drawPath(handle_path(row));
    }
    if (opacity_track_enabled_) {
        for (int row = 0; row < static_cast<int>(opacity_stops_.size()); ++row) {
            if (hiding && drag_track_ == Track::Opacity && drag_row_ == row) {
                continue;
            }
            int const level = 255
                - static_cast<int>(std::lround(std::clamp(opacity_stops_[static_cast<std::size_t>(row)].opacity, 0.0f, 1.0f) * 255.0f));
            painter.setPen(QPen(row == current_opacity_row_ ? QColor(0x4c, 0x9a, 0xff) : QColor(Qt::white), 2));
            painter.setBrush(QColor(level, level, level));
            painter.drawPath(opacity_handle_path(row));
        }
    }
}

} // namespace velmor::ui
