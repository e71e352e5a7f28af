#include "render/flatten/bmp_flatten.h"

#include "render/targets/bmp_render_targets.h"
#include "render/walk/layer_composite_support.h"
#include "render/walk/strict_document_walk.h"

#include <stdexcept>

namespace velmor {

namespace bmp {

void composite_document_rgba8(Document const& document, PixelBuffer& buffer)
{
    RgbaRenderTarget target(buffer);
    if (buffer.width() != document.width() || buffer.height() != document.height()) {
        throw std::invalid_argument("The buffer to composite a document into must have the document's size.");
    }
    render_detail::composite_document_strict(target, document, Rect::from_size(document.width(), document.height()));
}

PixelBuffer flatten_document_rgb8(Document const& document)
{
    if (render_detail::layers_use_underlying_blend_if(document.layers())) {
        PixelBuffer rgba(document.width(), document.height(), PixelFormat::rgba8());
        composite_document_rgba8(document, rgba);
        return render_detail::rgba8_over_white(rgba);
    }
    PixelBuffer result(document.width(), document.height(), PixelFormat::rgb8());
    result.clear(255);
    RgbRenderTarget target(result, 1.0f);
    render_detail::composite_document_strict(target, document, Rect::from_size(document.width(), document.height()));
    return result;
}

} // namespace bmp

namespace render_detail {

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
            d[c] = std::uint8_t((s[c] * a + 255u * (255u - a) + 127u) / 255u);
        }
    }
    return result;
}

} // namespace render_detail

} // namespace velmor
