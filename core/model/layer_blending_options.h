#pragma once

#include "core/model/layer.h"

namespace velmor {

// Advanced blending options that a layered file keeps in blocks read and
// written back byte for byte ("brst", "knko", "clbl", "infx"), read here for
// drawing.

// Which of red, green and blue a layer blends into; a channel left out keeps
// what lay beneath the layer.
struct BlendChannels {
    bool red = true;
    bool green = true;
    bool blue = true;

    bool all() const { return red && green && blue; }
    bool includes(int channel) const { return channel == 0 ? red : channel == 1 ? green : blue; }
    friend bool operator==(BlendChannels const&, BlendChannels const&) = default;
};

// The channels the "brst" block leaves in: it lists, four bytes each, the
// channel numbers a layer does not blend into (0 red, 1 green, 2 blue).
// Numbers past blue name alpha or spot channels and change nothing here.
BlendChannels layer_blend_channels(Layer const& layer);

// Whether the layer knocks out (the "knko" block's first byte is not 0): it
// is drawn over what lay beneath its group instead of over the layers of the
// group below it.
bool layer_knocks_out(Layer const& layer);

// Whether the layer keeps both group-blending options at their defaults:
// "Blend Clipped Layers as Group" on (the "clbl" block, on when absent) and
// "Blend Interior Effects as Group" off (the "infx" block, off when absent).
bool layer_has_default_group_blending(Layer const& layer);

} // namespace velmor
