#pragma once

#include "core/palette/palette_mapping.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace velmor {

class Layer;
struct PaletteLut;

// Walks of a layer tree in stored order, bottom to top, into groups. Mapping
// and counting skip adjustment layers and smart objects (their pixels are
// rendered from a source); the clean check looks at every layer with pixels,
// smart objects and text included, since the canvas shows them all snapped.

// Width x height summed over the buffers mapping would touch: non-empty,
// 8-bit and with at least three channels.
std::uint64_t palette_pixel_count(std::vector<Layer> const& layers);

// apply_palette_to_pixels on each such buffer, mapped side by side on worker
// threads (in bands of rows unless the dither diffuses errors);
// `after_layer`, when set, runs on the calling thread once for each layer as
// it finishes. Buffers already clean are left alone, so
// they keep sharing their bytes with undo snapshots. An exception of one
// layer's mapping is thrown again once every worker has stopped.
void map_layers_to_palette(std::vector<Layer>& layers, PaletteLut const& lut, PaletteDither dither,
    unsigned char alpha_threshold, std::function<void()> const& after_layer = {});

// False at the first layer holding a colour outside the palette.
bool layers_are_palette_clean(std::vector<Layer> const& layers, PaletteLut const& lut);

} // namespace velmor
