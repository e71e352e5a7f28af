#pragma once

#include "core/pixels/blend_mode.h"
#include "filters/engine/filter_types.h"

#include <vector>

namespace velmor {

// One step of a recipe: the step's result is blended over its input with its
// own opacity (0..1, 0 skips it) and mode (Normal 1 to Divide 21).
struct FilterRecipeEntry {
    FilterInvocation invocation;
    bool enabled = true;
    double opacity = 1.0;
    BlendMode blend_mode = BlendMode::normal;
};

// Entries run first to last. Saved looks store exactly these fields.
struct FilterRecipe {
    std::vector<FilterRecipeEntry> entries;
};

// The bounds each entry received during a recipe render, one per entry in
// entry order, skipped entries included.
struct FilterRecipeRenderTrace {
    std::vector<Rect> input_bounds;
};

} // namespace velmor
