#pragma once

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <QImage>

#include <cstddef>

namespace velmor::ui {

// Renders of a whole document in which one layer's pixels are replaced, again
// and again (a warp or transform preview while the user drags). The layers
// under that layer do not change between renders, so they are drawn once and
// kept; each render copies them and draws only the layer and those above it.
// Every render has the bytes of qimage_from_document_rect_with_layer_pixels
// over the whole document, converted to RGBA8888: without alpha, or with it
// for a render made with `alpha` (one shown over the canvas's checkerboard).
//
// The cut is made only where the tree walk gives the same bytes either way:
// the layer lies at the top of the tree and starts a clipping group of its
// own (it is not clipped onto a layer beneath), nothing from it upward has
// layer styles, and the render needs no alpha (no Blend If on underlying
// layers), and, with alpha, the layers beneath are opaque everywhere (so the
// kept render over white is the one with alpha). Otherwise every render is
// the full one.
//
// The document must be the one prepared, unchanged under the layer; prepare
// again after any change there.
class LayerSubstitutionRender {
public:
    LayerSubstitutionRender() = default;
    LayerSubstitutionRender(Document const& document, unsigned long long layer_id, bool alpha = false);

    unsigned long long layer_id() const { return layer_id_; }
    // The layers beneath are kept, so renders draw only from the layer up.
    bool is_cut() const { return !below_.isNull(); }

    // The document with the pixels of layer `layer_id` replaced by `pixels`
    // at `bounds`; null for an empty document. Another layer than the
    // prepared one gets the full render.
    QImage render(Document const& document, unsigned long long layer_id, PixelBuffer const& pixels, Rect bounds) const;
    // The same render of the prepared layer in RGB888 (the bytes of
    // qimage_from_document_rect_with_layer_pixels itself, without alpha
    // whatever the render was made with) into `target`,
    // whose memory is used again when it already has the size and format
    // and shares it with no other image: a drag step then writes into warm
    // pages instead of tens of fresh megabytes.
    void render_rgb888_into(Document const& document, PixelBuffer const& pixels, Rect bounds, QImage& target) const;

    // render() of the prepared layer into `target`, its memory used again
    // as render_rgb888_into does.
    void render_rgba8888_into(Document const& document, PixelBuffer const& pixels, Rect bounds, QImage& target) const;

    // The bytes of qimage_from_document_rect_with_hidden_layers over the
    // whole document, the prepared layer hidden: RGB888 without alpha or
    // where the cut is made, else with alpha as that render gives it.
    QImage render_with_layer_hidden(Document const& document) const;

private:
    bool cut_fits(Document const& document) const;

    unsigned long long layer_id_ = 0;
    std::size_t index_ = 0;
    bool alpha_ = false;
    QImage below_; // RGB888: the layers under the cut over white
};

} // namespace velmor::ui
