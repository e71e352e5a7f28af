#pragma once

#include "core/pixels/rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::render_detail {

// One node step of a profiled screen render.
struct RenderProfileEntry {
    std::string path;
    std::string kind;
    std::string outcome;
    Rect rect;
    std::int64_t area = 0;
    double elapsed_ms = 0.0;
};

// What a profiled screen render did, layer by layer. Filled only by renders
// that run on one thread.
struct RenderProfile {
    std::int32_t visited_layers = 0;
    std::int32_t skipped_invisible = 0;
    std::int32_t skipped_zero_opacity = 0;
    std::int32_t skipped_empty_clip = 0;
    std::int32_t skipped_unsupported = 0;
    std::int32_t group_layers = 0;
    std::int32_t pixel_layers = 0;
    std::int32_t adjustment_layers = 0;
    std::int64_t pixel_area = 0;
    std::vector<RenderProfileEntry> entries; // in completion order
};

} // namespace velmor::render_detail
