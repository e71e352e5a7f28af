#pragma once

#include "core/model/layer.h"
#include "core/model/smart_filter_stack.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <QColor>

#include <optional>

namespace velmor::ui {

// Drops the kept effect blocks ("lfx2", "lrFX", "lmfx", "vmFX"), so that the
// PSD writer writes the effects of the layer's current style; the others keep
// their order.
void clear_layer_psd_style_source(Layer& layer);
// New pixels at the rectangle's origin; their own size becomes the bounds.
void set_layer_pixels_preserving_origin(Layer& layer, PixelBuffer pixels, Rect rect);
void set_layer_pixels_with_bounds(Layer& layer, PixelBuffer pixels, Rect rect);
// RGB8 below four channels, RGBA8 otherwise; negative sizes throw.
PixelBuffer make_solid_pixels(int width, int height, QColor const& color, PixelFormat format);
// The mask as one document-sized gray8 plane to paint on; none when the
// document is too large or the mask's pixels do not match its rectangle.
std::optional<PixelBuffer> materialize_smart_filter_mask(SmartFilterMask const& mask, int width, int height);

} // namespace velmor::ui
