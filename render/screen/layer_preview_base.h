#pragma once

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <QImage>

#include <cstddef>
#include <optional>

namespace velmor::ui {

// The whole document drawn up to one top-level layer and kept, so that a
// preview which changes only that layer's pixels (a free transform drag)
// composites just that layer and the layers above it over a copy, instead of
// every layer each time. Each pixel of a render is its layers composited one
// after another onto the white page, so continuing from the kept pixels gives
// the bytes of a whole render.
class LayerPreviewBase {
public:
    // Null when a cut at the layer would not give a whole render's bytes: a
    // document with layer styles or Blend If that reads the underlying
    // colour, a layer that is not at the top level, or one that clips or is
    // clipped.
    static std::optional<LayerPreviewBase> make(Document const& document, unsigned long long layer_id);

    // The bytes of qimage_from_document_rect_with_layer_pixels(document, the
    // whole document, false, layer_id, pixels, bounds) for the same document
    // (the layers under the cut as they were when this was made).
    QImage render_with_layer_pixels(Document const& document, PixelBuffer const& pixels, Rect bounds) const;
    // The same into `target`, whose memory is used again when it already
    // has the size and format and shares it with no other image: a drag
    // step then writes into warm pages instead of tens of fresh megabytes.
    void render_with_layer_pixels_into(
        Document const& document, PixelBuffer const& pixels, Rect bounds, QImage& target) const;

    unsigned long long layer_id() const { return layer_id_; }

private:
    unsigned long long layer_id_ = 0;
    std::size_t index_ = 0;
    QImage below_;
};

} // namespace velmor::ui
