#pragma once

#include "ui/canvas/selection/selection_state.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>

namespace velmor::ui {

// Row runs of mask values >= threshold, offset by rect's corner; empty
// unless the mask is gray8 and exactly rect's size.
QRegion region_from_mask_threshold(QImage const& mask, QRect rect, int threshold);
// The same pixels in the toolkit's banded form (rows with equal runs merged),
// so that regions built run by run compare equal to ones built from shapes.
QRegion banded_region(QRegion const& region);
// The mask's value at a document point; 0 outside rect or for a null or
// non-gray8 mask.
int mask_value_at(QImage const& mask, QRect rect, QPoint point);
// True when some value lies strictly between 0 and 255.
bool mask_has_partial_values(QImage const& mask);

// The coverage of the path over rect as gray8 (alpha of a white fill),
// feathered by `feather` pixels; null for an empty rect.
QImage render_path_mask(QPainterPath const& path, QRect rect, int feather, bool antialias);

// What a marquee drag is sized from.
struct MarqueeRectInput {
    QPoint start;
    QPoint current;
    MarqueeStyle style = MarqueeStyle::Normal;
    QSize fixed_size{1024, 768};
    bool from_centre = false;
    bool square = false;
    QSize document_size;
};
// The marquee rectangle (inclusive corners), never smaller than 1 x 1.
QRect marquee_rect(MarqueeRectInput const& input);

// A new shape against the base region under a combine mode.
QRegion combine_regions(QRegion const& base, QRegion const& shape, SelectionMode mode);
// One pixel's coverage: max, floor(a (255 - b) / 255), min, or b for New.
std::uint8_t combine_coverage(int a, int b, SelectionMode mode);

// The mode the modifiers ask for: Shift adds, Alt subtracts, both
// intersect, but only over a selection.
SelectionMode selection_mode_for_modifiers(SelectionMode current, bool has_selection, bool shift, bool alt);

// The region grown by a square of `radius`, clipped to `clip`: the same
// pixels as uniting every offset square, computed on a byte map in two
// separable passes whatever the region's rectangle count.
QRegion dilate_region_square(QRegion const& region, int radius, QRect clip);

} // namespace velmor::ui
