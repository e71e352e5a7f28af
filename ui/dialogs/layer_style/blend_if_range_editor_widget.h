#pragma once

#include "core/pixels/blend_if.h"

#include <QPainterPath>
#include <QWidget>

#include <functional>

namespace velmor::ui {

// The Blend If channel a ramp shows: its right end is white for gray, else
// the pure primary.
using BlendIfChannel = int; // 0 gray, 1 red, 2 green, 3 blue

// One Blend If range on a ramp with four triangular handles: the black and
// the white transition, each a pair of handles that moves as one while its
// two values are equal (Alt splits it). Like the stops bar it never changes
// what it shows by itself: every gesture is reported and the owner answers
// with `set_thresholds`.
class BlendIfRangeEditorWidget : public QWidget {
public:
    enum Handle : int {
        BlackLow = 0,
        BlackHigh = 1,
        WhiteLow = 2,
        WhiteHigh = 3,
    };

    explicit BlendIfRangeEditorWidget(QWidget* parent = nullptr);

    // The only output: a normalised record, with `commit` false while a drag
    // runs and true at its release and for keys.
    std::function<void(BlendIfThresholds, bool commit)> thresholds_requested;

    void set_thresholds(BlendIfThresholds thresholds);
    BlendIfThresholds value() const { return value_; }
    void set_ramp_channel(BlendIfChannel channel);
    BlendIfChannel ramp_channel() const { return ramp_channel_; }
    void set_accessibility_text(QString const& name, QString const& description);
    void request_thresholds(BlendIfThresholds thresholds, bool commit);
    int selected_handle() const { return selected_handle_; }

    // Geometry shared by painting, hit tests and the tests.
    QRect ramp_rect() const;
    int x_from_value(int value) const;
    QPainterPath handle_path(int handle) const;

    int handle_value(int handle) const;
    int minimum_for_handle(int handle) const;
    int maximum_for_handle(int handle) const;
    bool pair_is_joined(int handle) const;
    static bool handle_is_black(int handle) { return handle >= 0 && handle < 2; }
    static bool handle_is_left_half(int handle) { return handle == BlackLow || handle == WhiteLow; }
    BlendIfThresholds thresholds_with_handle_value(int handle, int value) const;
    BlendIfThresholds thresholds_with_joined_pair_value(int handle, int value) const;
    int hit_handle(QPoint point) const;
    void select_relative_handle(int delta);

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int dragged_value_from_x(int x) const;
    BlendIfThresholds dragged_record(int x) const;
    void update_cursor(QPoint point);

    BlendIfThresholds value_;
    BlendIfThresholds drag_value_;
    BlendIfChannel ramp_channel_ = 0;
    int selected_handle_ = BlackHigh;
    int drag_handle_ = -1;
    int press_x_ = 0;
    int drag_start_value_ = 0;
    bool joined_drag_ = false;
    bool moved_ = false;
};

// Each byte raised to at least the one before it.
BlendIfThresholds normalized_blend_if_thresholds(BlendIfThresholds thresholds);

} // namespace velmor::ui
