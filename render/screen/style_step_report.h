#pragma once

#include "core/model/layer.h"
#include "core/pixels/rect.h"

#include <string>

namespace velmor::render_detail {

// The smallest step time worth a line: VELMOR_RENDER_PROFILE_MIN_MS as a
// decimal integer, read anew each time so a running session can be tuned; 0
// when unset, not an integer or negative.
int style_step_report_min_ms();

// One line of the screen's per-step style profile on standard error, written
// only while VELMOR_RENDER_PROFILE is set and `milliseconds` reaches the
// minimum. The line names `label` when it is not empty, else the layer.
void report_profile_step(std::string const& label, char const* step, Layer const& layer, Rect rect,
    double milliseconds);

} // namespace velmor::render_detail
