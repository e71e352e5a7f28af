#pragma once

#include "core/model/layer.h"
#include "core/model/layer_effects.h"
#include "core/model/pattern_store.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "render/cache/style_mask_cache.h"

#include <optional>
#include <vector>

namespace velmor::render_detail {

// The relief a bevel lights. Every step is local: a value depends only on
// coverage within the bevel's reach (size, soften and stroke width), so a
// height map computed over part of the full mask rect, far enough from that
// part's border, equals the same part of the whole map.

enum class PlaneDirection {
    rows,
    columns,
};

// Each value becomes the average of itself and its neighbours inside the
// plane along one direction (two samples at a line's ends, one for a line of
// length 1), all read from the values before the pass.
void smooth_3tap(std::vector<float>& plane, int width, int height, PlaneDirection direction);

// How far the relief reaches on one side of the edge: the bevel's size, but
// half of it for an emboss and a pillow emboss, which rise across the edge
// and spend half their size outside and half inside (layer_effects.psd's
// emboss reaches 20 of its 41 pixels out).
float bevel_relief_size(BevelEffect const& effect);

// The height of a coverage plane for the bevel's technique, relief size and
// soften, each value in 0..1: for the smooth technique the edge blurred by
// two boxes of half the relief size each (a tent as wide as the relief);
// for the chisels a straight slope from 0 at the relief size outside the
// edge to 1 at that size inside (chisel soft rounded by a one-pixel box).
std::vector<float> bevel_height_from_coverage(std::vector<float> const& coverage, int width, int height,
    BevelEffect const& effect);

// The height map over `mask_rect` as the entry's values and the coverage it
// was built from as its source coverage: the layer's alpha (with its mask),
// or for a stroke emboss the layer's enabled strokes combined. The pillow
// fold, the shape contour and the texture (when its pattern can be found)
// are applied to the height.
StyleMaskEntry compute_bevel_height_map(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect,
    Rect mask_rect, std::optional<Rect> const& placement, BevelEffect const& effect, PatternStore const* patterns,
    std::vector<StrokeEffect> const* strokes, bool stroke_emboss);

// Whether a stroke takes part in a stroke emboss: enabled, with an opacity
// and a size above 0.
bool stroke_draws(StrokeEffect const& stroke);

// The layer mask's alpha at a document point, the mask at `placement` when given.
float bevel_layer_mask_alpha(Layer const& layer, int x, int y, std::optional<Rect> const& placement);

} // namespace velmor::render_detail
