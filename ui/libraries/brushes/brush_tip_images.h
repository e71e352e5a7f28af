#pragma once

#include "core/paint/brush_tip.h"

#include <QImage>
#include <QPixmap>

namespace velmor::ui {

// The tip stored in an 8-bit grey image (white is full coverage). The spacing
// is clamped to 0.01..10 and kept even when the tip comes out empty (a null or
// empty image).
BrushTip brush_tip_from_coverage_image(QImage const& image, double spacing);

// The tip as an 8-bit grey image; a null image for an empty tip.
QImage coverage_image_from_brush_tip(BrushTip const& tip);

// A size x size library thumbnail: a light rounded tile with the tip in black,
// scaled into the tile less a margin of max(size / 12, 2) pixels.
QPixmap brush_tip_thumbnail(BrushTip const& tip, int size);

// Crops the tip to the bounding box of its non-zero bytes, keeping its
// spacing. False, and the tip unchanged, when every byte is zero.
bool trim_brush_tip_to_coverage(BrushTip& tip);

} // namespace velmor::ui
