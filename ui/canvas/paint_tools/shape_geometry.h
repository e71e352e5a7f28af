#pragma once

#include "ui/canvas/core/marquee_style.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace velmor::ui {

// How a Rectangle or Ellipse drag turns its points into a rectangle.
struct ShapeDragRules {
    bool box_tool = true;     // Rectangle or Ellipse; other tools span the two points
    bool square = false;      // Shift
    bool from_centre = false; // Alt
    MarqueeStyle style = MarqueeStyle::Normal;
    QSize fixed_size{1024, 768};
};

// The document rectangle of a drag, both corner pixels included.
QRect shape_drag_rect(QPoint start, QPoint current, ShapeDragRules const& rules);

} // namespace velmor::ui
