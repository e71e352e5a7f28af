#pragma once

#include "core/adjust/levels.h"
#include "core/pixels/pixel_buffer.h"
#include "ui/dialogs/adjustments/levels_graph_widgets.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace velmor::ui {

// The Levels dialog over the histogram of `source` (null shows a placeholder
// histogram). Live previews reach `on_preview` as (Preview checked,
// adjustment); OK returns the adjustment, Cancel or closing nothing.
std::optional<LevelsAdjustment> request_levels_settings(QWidget* parent,
    std::function<void(bool, LevelsAdjustment const&)> on_preview, LevelsAdjustment initial, PixelBuffer const* source);

// The histogram of one channel (0 luma, 1 red, 2 green, 3 blue) on a square
// grid of about a million samples, transparent pixels skipped; the
// placeholder when there is nothing to count.
LevelsHistogram levels_histogram(PixelBuffer const* source, LevelsChannel channel);
// The grid step of that sampling; the pixel count is taken in 64 bits, as
// a large document's layer overflows an int.
int levels_histogram_stride(int width, int height);

// Black and white input points that clip a thousandth of the samples at
// each end.
std::pair<int, int> auto_levels_points(LevelsHistogram const& histogram);

} // namespace velmor::ui
