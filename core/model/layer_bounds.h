#pragma once

#include "core/model/layer.h"
#include "core/model/layer_style.h"
#include "core/pixels/rect.h"

namespace velmor {

class Document;

// intersect_rect(clip, outset_rect(r, max(margin, 0))).
Rect clipped_mask_bounds(Rect clip, Rect r, int margin);
// The layer's bounds, or (0, 0, pixels' size) when they are empty.
Rect layer_pixel_bounds(Layer const& layer);

// How far, in whole pixels, the style's effects reach beyond the pixels.
int layer_style_effect_padding(LayerStyle const& style);
// A group's is the largest of its children's: its own style draws around
// the composite and is not counted here.
int layer_effect_padding(Layer const& layer);
int document_effect_padding(Document const& document);
Rect layer_bounds_with_effects(Layer const& layer, Rect r);
// What a layer can touch when rendered; a group unites its children's.
Rect layer_render_bounds(Layer const& layer);
// Whether a live style preview of the layer in `view` is worth deferring:
// very wide effects, or effects over at least a quarter of the view.
bool layer_style_preview_is_expensive(Layer const& layer, Rect view);

} // namespace velmor
