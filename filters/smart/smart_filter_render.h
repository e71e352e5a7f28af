#pragma once

#include "core/model/smart_filter_stack.h"
#include "filters/engine/filter_types.h"

#include <string>

namespace velmor {

// Renders a smart object's preview through its smart-filter stack: each
// active entry filters the current image and is blended over it with its
// opacity and mode, then the stack's mask mixes the result with the
// unfiltered preview. The result is RGBA8 in canvas coordinates, trimmed to
// its visible pixels (the whole canvas rectangle, transparent, when none is).
// `preview_bounds` says where the preview lies on the canvas; `canvas_bounds`
// is the document rectangle, which spreading filters may fill.
//
// Throws std::invalid_argument "Smart Filters require a bounds-matched RGBA8
// preview", "Unsupported Smart Filter stack" (marked unsupported, no entries,
// a linked mask), "Unsupported Smart Filter mask" and "Unsupported Smart
// Filter entry" before any pixel work; FilterCancelled when the progress
// answers false.
FilterRenderResult render_smart_filter_stack(PixelBuffer const& preview, Rect preview_bounds, Rect canvas_bounds,
    SmartFilterStack const& stack, FilterProgress const* progress);
FilterRenderResult render_smart_filter_stack(
    PixelBuffer const& preview, Rect preview_bounds, SmartFilterStack const& stack, FilterProgress const* progress);

// Whether the mask leaves every pixel filtered: off, or without pixels of its
// own and white beyond them.
bool smart_filter_mask_is_white(SmartFilterMask const& mask);

// The stack's last step on its own: `filtered` (a render of the stack with
// its mask off) mixed with `unfiltered` by `mask` where it lies on the canvas,
// and trimmed, as render_smart_filter_stack does. A transform's preview moves
// both renderings with the layer and mixes them under the mask, which stays.
// Throws as render_smart_filter_stack does for previews that do not match
// their bounds and for bounds out of range.
FilterRenderResult mix_by_smart_filter_mask(SmartFilterMask const& mask, PixelBuffer const& unfiltered,
    Rect unfiltered_bounds, PixelBuffer const& filtered, Rect filtered_bounds, Rect canvas_bounds);

// The display form: a stack that comes damaged from a file (a mask, bounds or
// settings it cannot use) does not stop the layer from showing. It renders as
// the unfiltered preview, trimmed to its visible pixels, with a full-sentence
// warning; `warning` is empty when the stack rendered. A preview that does not
// match its bounds is the caller's error and still throws.
struct SmartFilterStackRender {
    FilterRenderResult result;
    std::string warning;
};
SmartFilterStackRender render_smart_filter_stack_or_unfiltered(PixelBuffer const& preview, Rect preview_bounds,
    Rect canvas_bounds, SmartFilterStack const& stack, FilterProgress const* progress);

} // namespace velmor
