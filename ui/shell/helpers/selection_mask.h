#pragma once

#include "core/pixels/pixel_buffer.h"

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <functional>

namespace velmor::ui {

// A gray8 mask of the selection over a document rectangle (inclusive
// coordinates): 255 inside the selected region, 0 outside, or, when the
// selection has partial coverage, that coverage pixel by pixel. An invalid
// rectangle gives an empty buffer. The canvas's own form passes its selected
// region and, when it has one, its coverage lookup.
PixelBuffer selection_mask_pixels(QRegion const& selected, std::function<std::uint8_t(int, int)> const& partial_alpha,
    QRect const& rect);

} // namespace velmor::ui
