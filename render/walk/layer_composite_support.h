#pragma once

#include "render/walk/render_context.h"

#include "core/pixels/blend_if.h"

#include <optional>

namespace velmor::render_detail {

inline constexpr char const* unsupported_layer_format_message
    = "The starter compositor currently supports RGB/RGBA 8-bit layers only";

bool blend_if_active(Layer const& layer);
bool blend_if_uses_underlying(LayerBlendIf const& blend_if);
bool blend_if_uses_underlying(Layer const& layer);
bool layers_use_underlying_blend_if(std::vector<Layer> const& layers);

// True when a layer of the list, or of a group inside it, has an enabled
// layer-style effect, whatever its visibility.
bool layers_have_layer_styles(std::vector<Layer> const& layers);

// The rows of the strips a large clip is walked in: strips of about 256 KiB of
// a four-byte target, so that the strip of the target (and of any group's
// scratch) stays in cache while every layer is drawn over it. A clip of at
// most two strips is one strip.
std::vector<Rect> walk_strips(Rect clip);
// The height of those strips for a clip this wide.
int walk_strip_rows(int width);

Rect layer_bounds_with_override(Layer const& layer, LayerBoundsOverrides const* overrides);
std::optional<Rect> mask_bounds_override(Layer const& layer, LayerBoundsOverrides const* overrides);

// mask_alpha_with_placement of the pixels x .. x + count - 1 of row y.
void mask_alpha_row(Layer const& layer, int x, int y, int count, std::optional<Rect> const& placement, float* out);
// The layer's mask bytes for the pixels x .. x + count - 1 of row y when its
// enabled 8-bit mask holds a byte for every one of them; null otherwise (the
// row then needs mask_alpha_row for the default colour outside the mask).
std::uint8_t const* mask_row_bytes(Layer const& layer, int x, int y, int count, std::optional<Rect> const& placement);

// 8 bits per channel with at least red, green and blue.
bool pixels_are_compositable(PixelBuffer const& pixels);

// The Blend If weight of a pixel: its source factor, and, when the layer reads
// the underlying colour, the backdrop's factor weighted by the backdrop alpha.
float blend_if_pixel_factor(LayerBlendIf const& blend_if, Rgb8 source, bool uses_underlying,
    BackdropSnapshot const* backdrop, int x, int y);

} // namespace velmor::render_detail
