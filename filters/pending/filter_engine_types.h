#pragma once

// Stand-in for the filter engine's shared value types until the registry
// branch lands; it is deleted then and its includes point at the real header.

#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace velmor {

enum class FilterProgressStage : std::int32_t {
    filtering = 0,
    blurring = 1,
    sharpening = 2,
    detecting_edges = 3,
    distorting = 4,
    twisting = 5,
    embossing = 6,
    generating_clouds = 7,
    pixelating = 8,
    rendering_halftone = 9,
    adding_grain = 10,
    applying_vignette = 11,
};

using FilterProgress = std::function<bool(int done, int total, FilterProgressStage stage)>;

class FilterCancelled : public std::runtime_error {
public:
    FilterCancelled() : std::runtime_error("Filter cancelled") {}
};

struct FilterRenderResult {
    PixelBuffer pixels;
    Rect bounds;
};

FilterProgress filter_progress_phase(FilterProgress const* outer, int phase, int phase_count);

} // namespace velmor
