#pragma once

#include "render/targets/qimage_render_target.h"
#include "render/walk/render_context.h"

#include <cstddef>
#include <vector>

namespace velmor::render_detail {

// One past the last of the layers from `first` on that a screen walk may
// blend together in one pass: visible RGBA8 pixel layers, each Normal at
// opacity and fill 1, without a mask, style, Blend If, clipping, substituted
// bounds or restricted channels. `first` itself when it is not such a layer.
std::size_t plain_layer_run_end(
    std::vector<Layer> const& layers, std::size_t first, std::size_t end, WalkContext const& context);

// Layers [first, end), a run plain_layer_run_end gave, blended into the
// target over the context's clip: the bytes the walk gives them one by one,
// in one pass over each piece of a row that the same layers cover.
void composite_plain_layer_run(ui::QImageRenderTarget& target, std::vector<Layer> const& layers,
    std::size_t first, std::size_t end, WalkContext const& context);

} // namespace velmor::render_detail
