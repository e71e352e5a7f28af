#pragma once

#include "core/model/document.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/selection/selection_mode.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <vector>

namespace velmor::ui {

// The grey a colour paints into a mask: (30 R + 59 G + 11 B) / 100.
std::uint8_t mask_value_from_color(QColor const& color);
// `value` laid over `base` with coverage `amount` (clamped to 0..1).
std::uint8_t blend_mask_value(std::uint8_t base, std::uint8_t value, float amount);
// y in the upper 32 bits, x in the lower: the key of per-stroke pixel maps.
std::uint64_t stroke_pixel_key(int x, int y);
// The rectangle with both points as inclusive corners.
QRect normalized_rect(QPoint a, QPoint b);

// The non-zero bytes of a width x height mask inside the inclusive box
// min..max, one rectangle per run, built into a region in one call.
QRegion region_from_mask(std::vector<std::uint8_t> const& mask, int width, int height, int min_x, int min_y, int max_x,
    int max_y);
// A Grayscale8 image of `bounds`: 255 inside the region, 0 elsewhere; null
// for an empty region or bounds.
QImage hard_mask_from_region(QRegion const& region, QRect bounds);

// How far a feather of this radius spreads: callers pad a mask by it.
int feather_mask_padding(int radius);
// Three box blurs (a near-Gaussian) of a Grayscale8 mask; outside counts as 0.
QImage feather_blur_mask(QImage mask, int radius);

// The glyph drawn beside the pointer for Add, Subtract and Intersect.
void paint_selection_mode_badge(QPainter& painter, SelectionMode mode, QPointF centre);

// Alt with the left button picks a colour with these tools.
bool tool_uses_alt_left_for_color_pick(CanvasTool tool);
// Alt with the right button drags the brush size and softness with these.
bool tool_supports_brush_adjust_drag(CanvasTool tool);

// The point clamped into the document's pixels.
QPoint clamped_document_point(Document const& document, QPoint point);

} // namespace velmor::ui
