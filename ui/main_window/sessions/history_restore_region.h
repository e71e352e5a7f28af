#pragma once

#include "core/model/document.h"

#include <QRegion>

#include <optional>

namespace velmor::ui {

// What an undo or redo from `before` to `after` must repaint, in document
// coordinates: nothing (an empty region) when nothing visible changed, the
// before and after render bounds of each layer whose render revision or
// visibility changed, and no region at all (repaint everything) when the
// size, palette, grid, guides or layer structure changed.
std::optional<QRegion> history_restore_region(Document const& before, Document const& after);

// At or above this many pixels a restore repaints the whole document.
inline constexpr long long history_full_repaint_pixels = 8'000'000;

// Summed area of the region's rectangles.
long long region_pixel_area(QRegion const& region);

} // namespace velmor::ui
