#pragma once

#include "core/model/document.h"
#include "ui/canvas/core/view_transform.h"
#include "ui/canvas/guides/view_aid_settings.h"

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QRectF>

namespace velmor::ui {

// The grid over the exposed part of the document at `target`; cycles closer
// than 3 screen pixels are skipped, and from 800 % subdivisions fall on
// pixel edges.
void draw_grid_overlay(QPainter& painter, Document const& document, ViewAidSettings const& settings,
    ViewTransform const& view, QRectF const& target, QRect exposed);
// The document's guides across the document, the selected one highlighted,
// and the guide being dragged (red and dashed when it would be removed).
void draw_guides_overlay(QPainter& painter, Document const& document, ViewAidSettings const& settings,
    ViewTransform const& view, int selected_guide, GuideDragState const& drag);
// The top and left rulers with ticks in the ruler unit; `pixels_per_unit`
// holds the document pixels of one unit along x and along y.
void draw_rulers(QPainter& painter, Document const& document, ViewAidSettings const& settings, ViewTransform const& view,
    QSize widget_size, QFont const& widget_font, QPointF pixels_per_unit);

// Offsets of the pixel-level subdivisions in a cell of `cycle` pixels.
std::vector<int> pixel_subdivision_offsets(int cycle, int subdivisions);

} // namespace velmor::ui
