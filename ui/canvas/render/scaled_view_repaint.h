#pragma once

#include "ui/canvas/core/view_transform.h"

#include <QRect>
#include <QRegion>
#include <QSize>

namespace velmor::ui {

// The widget rectangle to repaint when these document rectangles changed in
// a view below 100 %, where the document is drawn smoothly scaled. A scaled
// row is sampled from the pixel its span starts at onwards, so a row
// repainted from anywhere else than a whole frame starts it could round some
// pixels one step apart: the changed rows are repainted from the widget's
// left edge, and every pixel comes out as a whole frame draws it. They are
// one rectangle, so the painter keeps its plain rectangular clip. The
// document rectangles grow by the reach of the display sampling: the two
// taps of the halved copy in use and that copy's rounding to whole blocks.
QRect scaled_view_repaint_rect(ViewTransform const& view, QRegion const& document_region, QSize widget_size);

} // namespace velmor::ui
