/*
 * Reduces a document's layers to flat 8-bit pixels, with alpha or laid over white. The RGB8 route
 * has two paths that differ in when white comes in: before the walk as the backdrop, or afterwards
 * through rgba8_over_white, which needs the RGBA8 composite first. Both white-laying functions
 * share one rounding formula, so they agree on every channel and differ only in byte order.
 */
#include "render/flatten/bmp_flatten.h"

#include "core/model/layer_blending_options.h"

#include "render/targets/bmp_render_targets.h"
#include "render/walk/layer_composite_support.h"
#include "render/walk/strict_document_walk.h"

#include <stdexcept>

namespace velmor {

namespace bmp {

void composite_document_rgba8(Document const& document, PixelBuffer& buffer)
{
    // The buffer is not cleared here, so whatever it already holds is what the layers are
    // composited onto.
    RgbaRenderTarget target(buffer);
    if (buffer.width() != document.width() || buffer.height() != document.height()) {
        throw std::invalid_argument("The buffer to composite a document into must have the document's size.");
    }
    render_detail::composite_document_strict(target, document, Rect::from_size(document.width(), document.height()));
}

PixelBuffer const* plain_layer_rgba8(Document const& document)
{
    if (document.layers().size() != 1) {
        return nullptr;
    }
    Layer const& layer = document.layers().front();
    bool const plain = layer.kind() == LayerKind::pixel && layer.children().empty() && layer.visible()
        && !layer.clipped() && layer.opacity() == 1.0f && layer.fill_opacity() == 1.0f
        && layer.blend_mode() == BlendMode::normal && !layer.mask().has_value() && layer.layer_style().empty()
        && layer.smart_filter_stack() == nullptr && !render_detail::blend_if_active(layer) && !layer_knocks_out(layer)
        && layer.bounds() == Rect::from_size(document.width(), document.height());
    // The pointer handed back refers to the layer's own buffer, so it is good only while the
    // document lives and that layer's pixels are not replaced.
    PixelBuffer const& pixels = layer.pixels();
    // The buffer's size is tested besides the layer's bounds, since a writer reading width x
    // height pixels relies on the buffer itself.
    if (!plain || pixels.format() != PixelFormat::rgba8() || pixels.width() != document.width()
        || pixels.height() != document.height() || !render_detail::pixels_are_compositable(pixels)) {
        return nullptr;
    }
    return &pixels;
}

PixelBuffer flatten_document_rgb8(Document const& document)
{
    if (render_detail::layers_use_underlying_blend_if(document.layers())) {
        PixelBuffer rgba(document.width(), document.height(), PixelFormat::rgba8());
        composite_document_rgba8(document, rgba);
        return render_detail::rgba8_over_white(rgba);
    }
    PixelBuffer result(document.width(), document.height(), PixelFormat::rgb8());
    // A new buffer is zero-filled, which is black in RGB8, so the white has to be in place before
    // the walk blends the layers with it.
    result.clear(255);
    RgbRenderTarget target(result, 1.0f);
    render_detail::composite_document_strict(target, document, Rect::from_size(document.width(), document.height()));
    return result;
}

} // namespace bmp

namespace render_detail {

namespace {

std::uint8_t channel_over_white(unsigned value, unsigned alpha)
{
    // Adding 127, half of 255 rounded down, turns the truncating division into rounding to
    // nearest. Value 100 at alpha 128 gives 12800 + 32385 + 127 = 45312, and 45312 / 255 is 177.
    return std::uint8_t((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

} // namespace

PixelBuffer rgba8_over_white(PixelBuffer const& rgba)
{
    if (rgba.format() != PixelFormat::rgba8()) {
        throw std::invalid_argument("Only an RGBA8 image can be laid over white.");
    }
    PixelBuffer result(rgba.width(), rgba.height(), PixelFormat::rgb8());
    if (rgba.empty()) {
        return result;
    }
    std::uint8_t const* s = rgba.data().data();
    std::uint8_t* d = result.data().data();
    std::size_t const count = std::size_t(rgba.width()) * std::size_t(rgba.height());
    for (std::size_t i = 0; i < count; ++i, s += 4, d += 3) {
        unsigned const a = s[3];
        for (int c = 0; c < 3; ++c) {
            d[c] = channel_over_white(s[c], a);
        }
    }
    return result;
}

// The two rows must not overlap: writing the blue byte first would destroy a red byte still to be
// read. Exactly 3 x count bytes are written, so row padding is left to the caller.
void rgba8_row_over_white_bgr(std::uint8_t const* rgba, std::uint8_t* bgr, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, rgba += 4, bgr += 3) {
        unsigned const a = rgba[3];
        // A shortcut with the same result as the formula: at alpha 255, value 200 gives (51000 +
        // 127) / 255 = 200.
        if (a == 255) {
            bgr[0] = rgba[2];
            bgr[1] = rgba[1];
            bgr[2] = rgba[0];
            continue;
        }
        bgr[0] = channel_over_white(rgba[2], a);
        bgr[1] = channel_over_white(rgba[1], a);
        bgr[2] = channel_over_white(rgba[0], a);
    }
}

} // namespace render_detail

} // namespace velmor
