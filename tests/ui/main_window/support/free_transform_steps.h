#pragma once

// Free Transform of the active layer about its reference point, as the
// options bar's fields set it, committed.
#include "ui/canvas/canvas_widget.h"

#include <QPointF>

#include <gtest/gtest.h>

namespace velmor::test {

inline void free_transform_active_layer(ui::CanvasWidget* canvas, double scale_percent, double angle)
{
    ASSERT_TRUE(canvas->begin_free_transform());
    auto const state = canvas->transform_controls_state();
    ASSERT_TRUE(state);
    ASSERT_TRUE(canvas->set_transform_controls_state(
        QPointF(state->reference_x, state->reference_y), scale_percent, scale_percent, angle));
    canvas->commit_free_transform();
}

} // namespace velmor::test
