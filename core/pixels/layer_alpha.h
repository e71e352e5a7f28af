#pragma once

#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmor {

class Document;

// The fourth channel of one pixel of `format` (at least four channels) as
// 0..1, whatever the channel depth: a 16-bit or float alpha is not a byte.
float pixel_alpha(std::uint8_t const* pixel, PixelFormat format);

// Many writers leave the fourth byte of 32-bit pixels at zero with no
// meaning. When every alpha byte of the RGBA8 `pixels` is zero, sets them all
// to 255 and returns true; any other picture keeps its alpha and gives false.
bool make_uniform_zero_alpha_opaque(PixelBuffer& pixels);

// True when some pixel of the RGBA8 `pixels` has alpha below `cut` (255
// asks whether anything is short of opaque). Other formats carry no alpha
// here and give false.
bool rgba8_has_alpha_below(PixelBuffer const& pixels, std::uint8_t cut);

// Mask alpha 0..1 at a canvas point: 1 without a mask or with a disabled one,
// the mask's default colour outside its pixels.
float layer_mask_alpha_at(Layer const& layer, int x, int y);
// The same with the mask placed at `mask_bounds`.
float layer_mask_alpha_at(Layer const& layer, int x, int y, Rect mask_bounds);

// The layer's style cuts its effects by its mask: "Layer Mask Hides
// Effects" is on and an enabled mask is there to do it.
bool layer_mask_hides_effects(Layer const& layer);

// Alpha per pixel of `region`, row by row, with the mask applied. The region
// lies in a space offset from the canvas by (origin_x, origin_y); the pixels
// sit at layer_rect's origin on the canvas.
std::vector<float> layer_alpha_mask(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect, Rect region,
    int origin_x, int origin_y, std::optional<Rect> mask_bounds);
std::vector<float> layer_alpha_mask(Layer const& layer, Rect layer_rect, Rect region, int origin_x, int origin_y,
    std::optional<Rect> mask_bounds);

// The single layer of a document whose alpha lives in a document-alpha mask,
// when its colour and mask are exactly what the compositor shows: visible,
// Normal at full opacity and fill, unclipped, unstyled, without smart
// filters or knockout, opaque RGB(A)8 covering the canvas. Null otherwise.
Layer const* document_alpha_layer(Document const& document);

// That layer as one RGBA8 image, the mask as alpha (colour under a
// transparent pixel kept, so a file's own colour survives a save); nothing
// when the document is anything else.
std::optional<PixelBuffer> document_alpha_rgba8(Document const& document);

} // namespace velmor
