#pragma once

#include "core/model/smart_filter_stack.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "filters/engine/filter_types.h"

namespace velmor::ui {

// render_smart_filter_stack without progress, keeping its last result: a
// smart-filter dialog's last preview is then also its commit's rendering, so
// the filters run once for both. The result counts only for the very same
// unfiltered bytes (by their identity and write count), bounds, canvas and a
// stack that renders the same. Thread-safe; the render runs unlocked.
FilterRenderResult render_smart_filter_stack_kept(
    PixelBuffer const& unfiltered, Rect unfiltered_bounds, Rect canvas, SmartFilterStack const& stack);

// Whether two stacks give the same pixels from the same unfiltered
// rendering: everything but the names and ids kept for writing back.
bool smart_filter_stacks_render_alike(SmartFilterStack const& a, SmartFilterStack const& b);

} // namespace velmor::ui
