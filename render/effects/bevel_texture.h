#pragma once

#include "core/model/layer.h"
#include "core/model/layer_effects.h"
#include "core/model/pattern_store.h"
#include "core/pixels/rect.h"

#include <vector>

namespace velmor::render_detail {

// Raises or sinks a bevel's height map over `mask_rect` by the brightness of
// its texture pattern, most where the bevel slopes (for an inner bevel and a
// stroke emboss, where `coverage` covers). Without a pattern store, with an
// unknown id or an empty pattern the height is left as it is.
void apply_bevel_texture(std::vector<float>& height, std::vector<float> const& coverage, Rect mask_rect,
    Layer const& layer, BevelEffect const& effect, PatternStore const* patterns);

} // namespace velmor::render_detail
