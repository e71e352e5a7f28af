#pragma once

// What a re-rendered text preview changes on the canvas. Typing a key
// changes a few glyphs of a line, so the canvas redraws the pixels that
// differ between the preview's last render and the new one, grown by the
// reach of the layer's drop shadows, instead of the whole line and its
// effects.

#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <optional>
#include <vector>

namespace velmor::ui {

// The document areas that change when `preview` (still holding its last
// render) takes `pixels` at `placement` and the look of `edited` (opacity,
// fill opacity, blend mode, style); an empty list when nothing changes. Nothing when
// it cannot be told from the pixels: the look changed, or the style draws an
// effect other than drop shadows without spread, whose pixels depend on the
// whole layer; the whole old and new extents are then drawn again.
std::optional<std::vector<Rect>> text_preview_changed_area(Layer const& preview, PixelBuffer const& pixels, Rect placement,
    Layer const& edited);

} // namespace velmor::ui
