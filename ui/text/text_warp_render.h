#pragma once

// A text layer rendered through its warp and placement: the text is
// rendered flat (supersampled when that stays within memory and the 16384
// pixel side), bent through the warp style's mesh and placed through the
// transform; an identity warp places the flat rendering. Also the plain
// re-render that layer commands use when a text layer has no pixels.

#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/warp/text_warp.h"
#include "ui/text/text_layer_geometry.h"
#include "ui/text/text_layer_metadata.h"

#include <QTransform>

#include <optional>

namespace velmor::ui {

// How many times the flat rendering of a w x h text is drawn larger before
// it is bent: 3 or 2 while w x h x factor^2 x 4 bytes stay within 2^28 and
// factor x max(w, h) within 16384, else 1 (no supersampling).
int text_warp_supersampling_factor(double width, double height);

// Nothing for an identity warp, a style without a mesh, or when a step
// yields nothing. A warp without a box gets the flat rendering's rectangle
// (and, for point text, the first baseline); `warp_out` receives the
// completed warp.
std::optional<TransformedTextRaster> render_warped_text_layer_pixels(TextLayerData const& data, TextWarp& warp,
    QTransform const& placement, TextWarp& warp_out);

// The pixels painted through the transform, each side held within 16384;
// nothing when that image cannot be made.
std::optional<TransformedTextRaster> transform_rendered_pixels(PixelBuffer const& pixels, QTransform const& transform);

// Point text read from a PSD type layer, not re-rendered since: the file
// places it by its first baseline, this program by its top. The stored
// transform moved so that a fresh flat rendering of the layer's own text
// lands on the stored ink (the aligned transform for a shape-changing one,
// else by the stored bounding box), and the stored text bounds moved along
// when the bounding box was used. Nothing for other layers or without the
// stored rectangles.
struct PsdPointTextPlacement {
    QTransform placement;
    std::optional<QRectF> box;
};
std::optional<PsdPointTextPlacement> psd_point_text_placement(Layer const& layer);

// Where a warped point text read from a PSD type layer is laid out from
// when it is edited: its transform places the file's first baseline, so the
// warp's stored box, which the file keeps in the same coordinates, says where
// the top of a flat rendering of its text goes; without a stored box, as
// `psd_point_text_placement`. Nothing for box text, for text whose transform
// is no longer the file's, or without a rendering.
std::optional<QTransform> warped_psd_point_text_placement(Layer const& layer);

// Re-renders the layer through the warp (an identity warp removes it) and
// rewrites its pixels, bounds, warp, transform and raster status. False,
// with the layer untouched, when nothing could be rendered.
bool apply_text_warp_to_layer(Layer& layer, TextWarp const& warp);

// The layer's text rendered flat, without placement; nothing without text.
std::optional<PixelBuffer> render_text_layer_from_metadata(Layer const& layer);

} // namespace velmor::ui
