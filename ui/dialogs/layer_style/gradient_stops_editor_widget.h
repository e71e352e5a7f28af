#pragma once

#include "core/model/layer_style_gradient.h"
#include "core/paint/gradient_stops.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <vector>

namespace velmor::ui {

// A gradient bar with a handle per colour stop under it and, with the
// opacity track, a handle per opacity stop above it and a midpoint diamond
// between neighbouring stops. It keeps only a display copy: every gesture is
// reported through a callback and the owner hands the new lists back. The
// lists stay in the owner's order; rows always name the owner's rows.
class GradientStopsEditorWidget : public QWidget {
    Q_OBJECT

public:
    enum class Track : int {
        Color = 0,
        Opacity = 1,
    };

    explicit GradientStopsEditorWidget(QWidget* parent = nullptr);

    // A press on a colour stop, or on the colour midpoint left of it.
    std::function<void(int row)> stop_selected;
    // A press and release on the colour stop that already was current.
    std::function<void(int row)> current_stop_clicked;
    std::function<void(int row, int percent)> stop_location_changed;
    std::function<void(int row, int percent)> stop_midpoint_changed; // 5..95
    // A press inside the bar while a colour stop is current: the opaque colour there.
    std::function<void(int row, QColor color)> stop_color_picked;
    // A press in the colour handle area away from the handles; returns the
    // owner's row for the new stop, negative to refuse.
    std::function<int(GradientStop stop)> stop_add_requested;
    std::function<void(int row)> stop_remove_requested;
    std::function<void(int row)> opacity_stop_selected;
    std::function<void(int row, int percent)> opacity_stop_location_changed;
    std::function<void(int row, int percent)> opacity_midpoint_changed;
    std::function<int(GradientAlphaStop stop)> opacity_stop_add_requested;
    std::function<void(int row)> opacity_stop_remove_requested;

    void set_opacity_track_enabled(bool enabled);
    bool opacity_track_enabled() const { return opacity_track_enabled_; }
    // A different stop count resets every midpoint to 0.5.
    void set_stops(std::vector<GradientStop> stops);
    std::vector<GradientStop> const& stops() const { return stops_; }
    void set_color_midpoints(std::vector<float> midpoints);
    std::vector<float> const& color_midpoints() const { return color_midpoints_; }
    // Without the opacity track a negative row selects row 0 when there are stops.
    void set_current_row(int row);
    int current_row() const { return current_row_; }
    void set_opacity_stops(std::vector<GradientAlphaStop> stops);
    std::vector<GradientAlphaStop> const& opacity_stops() const { return opacity_stops_; }
    void set_current_opacity_row(int row);
    int current_opacity_row() const { return current_opacity_row_; }

    int previous_color_stop_row(int row) const;
    int previous_opacity_stop_row(int row) const;
    RgbColor style_color_at(double t) const;
    float opacity_at(double t) const;

    // Geometry shared by painting, hit tests and the tests.
    QRect bar_rect() const;
    double position_from_x(int x) const;
    int x_from_position(double position) const;
    QRect handle_area_rect() const;
    QRect opacity_handle_area_rect() const;
    QPainterPath handle_path(int row) const;
    QPainterPath opacity_handle_path(int row) const;
    QPainterPath color_midpoint_path(int row) const;
    QPainterPath opacity_midpoint_path(int row) const;
    int hit_stop(QPoint point) const;
    int hit_opacity_stop(QPoint point) const;
    int hit_color_midpoint(QPoint point) const;
    int hit_opacity_midpoint(QPoint point) const;
    bool is_delete_zone(Track track, QPoint point) const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int bar_top() const { return opacity_track_enabled_ ? 30 : 2; }
    int bar_bottom() const { return opacity_track_enabled_ ? 60 : 32; }
    LayerStyleGradient display_gradient() const;
    QPainterPath midpoint_path(double from, double to, float midpoint, double centre_y) const;
    void start_stop_drag(Track track, int row, QPoint point, bool started);
    void update_cursor(QPoint point);
    void refresh_after_setter();

    bool opacity_track_enabled_ = false;
    std::vector<GradientStop> stops_;
    std::vector<float> color_midpoints_;
    std::vector<GradientAlphaStop> opacity_stops_;
    int current_row_ = -1;
    int current_opacity_row_ = -1;
    Track drag_track_ = Track::Color;
    int drag_row_ = -1;
    bool dragging_midpoint_ = false;
    QPoint press_position_;
    bool drag_started_ = false;
    bool reclick_pending_ = false;
    bool delete_pending_ = false;
};

} // namespace velmor::ui
