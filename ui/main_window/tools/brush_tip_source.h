#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <optional>

namespace velmor::ui {

// The largest side a brush tip may be defined from.
inline constexpr int largest_defined_tip_side = 4096;

// The area a tip is defined from: the selection's bounds inside the
// document, or the whole document; empty when that is empty or a side
// exceeds the largest tip side.
QRect brush_tip_define_area(QSize document_size, std::optional<QRect> selection_bounds);

// The 8-bit coverage of a rendered area (ARGB, straight alpha): dark opaque
// pixels paint, light or transparent ones do not. gray = (11 r + 16 g + 5 b)
// / 32, coverage = (255 - gray) * a / 255, then * s / 255 with the
// selection's strength s at the document pixel when `selection_alpha` is set.
// A null image gives a null image.
QImage brush_tip_coverage(QImage const& rendered, QPoint area_origin, std::function<int(QPoint)> const& selection_alpha);

} // namespace velmor::ui
