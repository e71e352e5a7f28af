#pragma once

// Measurements of a type layer's preview pixels, and the small built-in
// bitmap font drawn for a type layer whose file stores no pixels at all.

#include <array>
#include <optional>
#include <string_view>

#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "formats/psd/type/type_layer_types.h"

namespace velmor::psd {

// RGBA8, at least as large as the text needs: 5x7 glyphs drawn at twice
// their size in opaque black, 12 pixels apart, lines 18 apart.
PixelBuffer render_placeholder_text(std::string_view text, int width, int height);
bool has_visible_alpha(const PixelBuffer& pixels);
// The smallest rectangle of visible pixels (the whole buffer without alpha).
std::optional<Rect> visible_pixel_local_bounds(const PixelBuffer& pixels);
// The visible pixels within a layer-local rectangle mapped into the text's
// own space through the inverse of the type transform (xx, xy, yx, yy, tx,
// ty): the smallest box there around every such pixel.
std::optional<PsdTextBoundsD> visible_text_local_bounds_from_layer_pixels(const Layer& layer, const Rect& rect,
    const std::array<double, 6>& transform);
// A font size from the median height of the preview's text lines; 48 when
// nothing can be measured.
int estimate_text_size_from_alpha(const PixelBuffer& pixels);

} // namespace velmor::psd
