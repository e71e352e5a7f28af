#pragma once

#include "ui/canvas/input/every_pointer_sample.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>

#include <memory>
#include <optional>

namespace velmor::ui {

// The interactions that a press starts and a release ends, and what the
// handlers remember between events.
struct PointerState {
    QPoint last_pointer;
    bool read_gesture_active = false;

    bool stroke_in_progress = false;
    std::unique_ptr<EveryPointerSample> every_sample; // while stroke_in_progress
    QPoint last_stroke_point;
    QPointF last_stroke_point_f;
    QPointF previous_stroke_end;
    bool has_previous_stroke_end = false;

    bool shape_drag_active = false;
    QPoint shape_start;
    QPoint shape_end;
    bool shape_square = false;
    bool shape_from_centre = false;
    bool repositioning = false;
    QPoint reposition_origin;

    bool text_box_active = false;
    QPoint text_start;
    QPoint text_end;

    bool color_pick_active = false;

    // The pending first digit of a two-digit opacity entry.
    int opacity_first_digit = -1;
    QElapsedTimer opacity_digit_timer;
    // Replaces the application's Alt state for one cursor update.
    std::optional<bool> alt_override;
    int ants_phase = 0;
};

} // namespace velmor::ui
