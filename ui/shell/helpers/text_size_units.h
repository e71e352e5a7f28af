#pragma once

#include "core/model/document.h"

namespace velmor::ui {

// The document's horizontal print resolution clamped to 1..9999, or 300 when
// it is not a positive finite number.
double text_size_ppi(Document const& document);
// At least 1 pixel in, at least 0.01 points out.
double text_pixels_to_points(int pixels, Document const& document);
// 1 for a size that is not finite; otherwise rounded, at least 1, and never
// beyond what an int holds.
int text_points_to_pixels(double points, Document const& document);

} // namespace velmor::ui
