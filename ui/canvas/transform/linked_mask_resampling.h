#pragma once

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/pixels/rect.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <QImage>

#include <optional>

namespace velmor::ui {

// A layer's mask goes with its pixels through a transform or warp when it is
// linked and the layer has one; an unlinked mask stays where it is.
bool layer_mask_follows_pixels(Layer const& layer);

// The mask's values over `area` (canvas coordinates) as an opaque gray image
// in RGBA8888, its default colour where the area leaves its pixels: a source
// the resamplers take as they take the layer's pixels over the same area.
QImage mask_resampling_source(LayerMask const& mask, Rect area);

// The mask as a warp's source sees it: each pixel of a `width` x `height`
// source image takes the mask's value (bilinear, the default colour outside
// its pixels) where `grid` puts that pixel's centre on the canvas. For a
// source that is not the layer's pixels themselves (a smart object's
// contents), so that the mask then goes through the warp with them.
QImage mask_source_through_grid(LayerMask const& mask, WarpSurfaceGrid const& grid, int width, int height);

// A resampled mask source back as a mask at its placement. Where the
// resampler reached no source (outside the mapped area, partly at its edge)
// the default colour shows through, as it does outside any mask's pixels;
// the default colour and the disabled flag stay the mask's own.
LayerMask mask_from_resampled(ResampledImage const& resampled, LayerMask const& original);

// The layer with its mask replaced: the preview renders of a transform draw
// the mask the commit will give without touching the user's document.
Document document_with_layer_mask(Document const& document, unsigned long long layer_id, LayerMask mask);

} // namespace velmor::ui
