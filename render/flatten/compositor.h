#pragma once

#include "render/targets/coverage_rgb8_target.h"

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <vector>

namespace velmor {

// Flattens documents to straight RGB8 plus a coverage plane, for callers that
// need the merged colour and the merged transparency apart (merged composites
// of PSD files, merging layers, palettes, histograms). Large documents are
// composited in horizontal strips on worker threads. Holds nothing, so one
// value may serve any number of threads.
class Compositor {
public:
    // An RGB8 buffer whose pixel (0, 0) stands at document point (origin_x,
    // origin_y), with a float coverage per pixel that plays the part of alpha.
    class RenderTarget : public render_detail::CoverageRgb8Target {
    public:
        // Throws std::invalid_argument unless the buffer is RGB8.
        RenderTarget(PixelBuffer& buffer, std::int32_t origin_x, std::int32_t origin_y, float initial_coverage);
    };

    // The document's straight colour, black where nothing is drawn, as RGB8 of
    // its size. A non-null `coverage` receives clamp_byte(coverage x 255) of
    // every pixel, row-major, exactly width x height bytes. Throws
    // std::invalid_argument for a visible, non-empty pixel layer that is not
    // 8-bit with at least three channels.
    PixelBuffer flatten_rgb8(Document const& document, std::vector<unsigned char>* coverage) const;

    // One layer of any kind composited onto `buffer` (RGB8, pixel (0, 0) at
    // document point (0, 0)) inside `rect`. The buffer is an opaque backdrop:
    // blend modes meet its colours and adjustment layers change every pixel.
    // No pattern store is at hand, so pattern overlays draw nothing. Throws
    // std::invalid_argument for another buffer format, before drawing.
    void composite_layer(PixelBuffer& buffer, Layer const& layer, Rect rect) const;
    // The same, straight to the per-layer composite: only a visible pixel
    // layer with opacity above 0 draws.
    void composite_pixels(PixelBuffer& buffer, Layer const& layer, Rect rect) const;
};

namespace render_detail {

// How many strips flatten_rgb8 cuts a document of this size into on this
// many hardware threads; 1 means one pass on the calling thread.
int rgb8_flatten_workers(int width, int height, unsigned hardware_threads);

// flatten_rgb8 with the strip count fixed (1: one pass), whatever the size.
PixelBuffer flatten_rgb8_with_workers(Document const& document, std::vector<unsigned char>* coverage, int workers);

} // namespace render_detail

} // namespace velmor
