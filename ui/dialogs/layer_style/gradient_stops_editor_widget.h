#pragma once

#include "core/paint/gradient_stops.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

namespace velmor::ui {

// A bar showing a list of gradient colour stops with a marker under the bar
// for each. The list stays in the caller's row order: every report names the
// caller's row, and the caller decides what changes (it hands the new list
// back through set_stops).
class GradientStopsEditorWidget : public QWidget {
public:
    explicit GradientStopsEditorWidget(QWidget* parent = nullptr);

    void set_stops(std::vector<GradientStop> stops);
    std::vector<GradientStop> const& stops() const { return stops_; }
    // A row outside the list selects nothing.
    void set_current_row(int row);
    int current_row() const { return current_row_; }

    // Marker pressed (row).
    std::function<void(int)> on_stop_pressed;
    // A marker that was already selected was pressed and released in place.
    std::function<void(int)> on_stop_clicked_again;
    // Marker dragged along the bar (row, new location in whole percent 0..100).
    std::function<void(int, int)> on_stop_dragged;
    // A click on the bar while a stop is selected (row, the opaque colour of
    // the gradient at that point).
    std::function<void(int, QColor)> on_color_picked;
    // A click on empty space below the bar: a new stop there with the
    // gradient's colour; returns the row the caller gave it, negative to refuse.
    std::function<int(GradientStop)> on_stop_added;
    // Marker dragged down off the bar and released (row).
    std::function<void(int)> on_stop_removed;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Widget geometry the tests and the painting share.
    QRect bar_rect() const;
    int marker_x(float location) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int marker_at(QPoint point) const;
    float location_at(int x) const;

    std::vector<GradientStop> stops_;
    int current_row_ = -1;
    int pressed_row_ = -1;
    bool pressed_was_current_ = false;
    bool dragged_ = false;
    bool off_bar_ = false;
    QPoint press_position_;
};

} // namespace velmor::ui
