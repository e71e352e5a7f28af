#include "ui/shell/helpers/layer_pixel_helpers.h"

#include "ui/shell/helpers/layer_predicates.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace velmor::ui {

void clear_layer_psd_style_source(Layer& layer)
{
    static constexpr std::array<std::string_view, 4> effect_keys{"lfx2", "lrFX", "lmfx", "vmFX"};
    std::vector<UnknownPsdBlock>& blocks = layer.unknown_psd_blocks();
    std::erase_if(blocks, [](UnknownPsdBlock const& block) {
        return std::find(effect_keys.begin(), effect_keys.end(), block.key) != effect_keys.end();
    });
}

void set_layer_pixels_preserving_origin(Layer& layer, PixelBuffer pixels, Rect rect)
{
    int const width = pixels.width();
    int const height = pixels.height();
    layer.set_pixels(std::move(pixels));
    layer.set_bounds(Rect{rect.x, rect.y, width, height});
}

void set_layer_pixels_with_bounds(Layer& layer, PixelBuffer pixels, Rect rect)
{
    set_layer_pixels_preserving_origin(layer, std::move(pixels), rect);
}

PixelBuffer make_solid_pixels(int width, int height, QColor const& color, PixelFormat format)
{
    bool const alpha = format.channels >= 4;
    PixelBuffer pixels(width, height, alpha ? PixelFormat::rgba8() : PixelFormat::rgb8());
    QColor const rgb = color.toRgb();
    std::array<std::uint8_t, 4> const value{static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
        static_cast<std::uint8_t>(rgb.blue()), static_cast<std::uint8_t>(rgb.alpha())};
    std::size_t const channels = alpha ? 4 : 3;
    // Fresh pixel memory is zero and not yet touched: a new transparent layer
    // need not write (and fault in) every page of it.
    if (std::all_of(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(channels),
            [](std::uint8_t byte) { return byte == 0; })) {
        return pixels;
    }
    std::span<std::uint8_t> bytes = pixels.data();
    for (std::size_t at = 0; at + channels <= bytes.size(); at += channels) {
        std::memcpy(bytes.data() + at, value.data(), channels);
    }
    return pixels;
}

std::optional<PixelBuffer> materialize_smart_filter_mask(SmartFilterMask const& mask, int width, int height)
{
    if (!smart_filter_mask_document_editing_supported(width, height) || mask.pixels.empty()
        || mask.pixels.format().channels != 1 || mask.pixels.format().bit_depth != BitDepth::bits_8
        || mask.bounds.width != mask.pixels.width() || mask.bounds.height != mask.pixels.height()) {
        return std::nullopt;
    }
    PixelBuffer plane(width, height, PixelFormat::gray8());
    plane.clear(mask.extend_with_white ? 255 : mask.fill_value);
    // In 64 bits: a rectangle far off the document must not wrap around.
    std::int64_t const left = std::max<std::int64_t>(0, mask.bounds.x);
    std::int64_t const top = std::max<std::int64_t>(0, mask.bounds.y);
    std::int64_t const right = std::min<std::int64_t>(width, std::int64_t(mask.bounds.x) + mask.bounds.width);
    std::int64_t const bottom = std::min<std::int64_t>(height, std::int64_t(mask.bounds.y) + mask.bounds.height);
    for (std::int64_t y = top; left < right && y < bottom; ++y) {
        std::uint8_t const* source =
            mask.pixels.pixel(static_cast<int>(left - mask.bounds.x), static_cast<int>(y - mask.bounds.y));
        std::memcpy(plane.pixel(static_cast<int>(left), static_cast<int>(y)), source,
            static_cast<std::size_t>(right - left));
    }
    return plane;
}

} // namespace velmor::ui
