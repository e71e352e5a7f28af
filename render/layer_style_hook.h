#pragma once

#include "render/render_context.h"

namespace velmor::render_detail {

// Where a layer's style is drawn around its own pixels: the effects that lie
// under the layer, then (after the pixels) the satin and the effects over it.
enum class StyleStage {
    below_pixels,
    above_pixels,
};

// Layer-style effects are not rendered yet: every stage draws nothing, so a
// styled layer shows its plain pixels.
template <class Target>
void draw_layer_style_stage(Target&, Layer const&, StyleStage, WalkContext const&)
{
}

} // namespace velmor::render_detail
