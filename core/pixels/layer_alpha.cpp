#include "core/pixels/layer_alpha.h"

#include "core/model/document.h"
#include "core/model/layer_blending_options.h"
#include "core/model/layer_metadata_flags.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace velmor {

bool make_uniform_zero_alpha_opaque(PixelBuffer& pixels)
{
    auto const bytes = pixels.data();
    for (std::size_t i = 3; i < bytes.size(); i += 4) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    for (std::size_t i = 3; i < bytes.size(); i += 4) {
        bytes[i] = 255;
    }
    return true;
}

float pixel_alpha(std::uint8_t const* pixel, PixelFormat format)
{
    switch (format.bit_depth) {
    case BitDepth::bits_16: {
        std::uint16_t value = 0;
        std::memcpy(&value, pixel + 3 * sizeof value, sizeof value);
        return float(value) / 65535.0f;
    }
    case BitDepth::bits_32_float: {
        float value = 0.0f;
        std::memcpy(&value, pixel + 3 * sizeof value, sizeof value);
        return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    }
    case BitDepth::bits_8:
        break;
    }
    return float(pixel[3]) / 255.0f;
}

float layer_mask_alpha_at(Layer const& layer, int x, int y)
{
    if (!layer.mask() || layer.mask()->disabled) {
        return 1.0f;
    }
    return layer_mask_alpha_at(layer, x, y, layer.mask()->bounds);
}

bool layer_mask_hides_effects(Layer const& layer)
{
    return layer.layer_style().mask_hides_effects && layer.mask().has_value() && !layer.mask()->disabled;
}

float layer_mask_alpha_at(Layer const& layer, int x, int y, Rect mask_bounds)
{
    if (!layer.mask() || layer.mask()->disabled) {
        return 1.0f;
    }
    LayerMask const& mask = *layer.mask();
    if (!mask.pixels.empty() && mask.pixels.format() == PixelFormat::gray8() && mask_bounds.contains(x, y)) {
        int const mx = x - mask_bounds.x;
        int const my = y - mask_bounds.y;
        if (mx < mask.pixels.width() && my < mask.pixels.height()) {
            return float(*mask.pixels.pixel(mx, my)) / 255.0f;
        }
    }
    return float(mask.default_color) / 255.0f;
}

std::vector<float> layer_alpha_mask(PixelBuffer const& pixels, Layer const& layer, Rect layer_rect, Rect region,
    int origin_x, int origin_y, std::optional<Rect> mask_bounds)
{
    if (region.empty()) {
        return {};
    }
    std::vector<float> alpha(std::size_t(std::uint64_t(region.width) * std::uint64_t(region.height)), 0.0f);
    if (pixels.empty()) {
        return alpha;
    }
    // The pixels in region space; only the overlap is written.
    Rect const placed{layer_rect.x - origin_x, layer_rect.y - origin_y, pixels.width(), pixels.height()};
    Rect const overlap = intersect_rect(region, placed);
    if (overlap.empty()) {
        return alpha;
    }
    bool const masked = layer.mask() && !layer.mask()->disabled;
    PixelFormat const format = pixels.format();
    std::size_t const pixel_bytes = bytes_per_pixel(format);
    for (int y = overlap.y; y < overlap.y + overlap.height; ++y) {
        std::uint8_t const* row = pixels.row(y - placed.y).data();
        float* out = alpha.data() + std::size_t(y - region.y) * std::size_t(region.width);
        for (int x = overlap.x; x < overlap.x + overlap.width; ++x) {
            int const cx = x + origin_x;
            int const cy = y + origin_y;
            float m = 1.0f;
            if (mask_bounds) {
                m = layer_mask_alpha_at(layer, cx, cy, *mask_bounds);
            } else if (masked) {
                m = layer_mask_alpha_at(layer, cx, cy);
            }
            float value = m;
            if (format.channels >= 4) {
                value = m * pixel_alpha(row + std::size_t(x - placed.x) * pixel_bytes, format);
            }
            out[x - region.x] = value;
        }
    }
    return alpha;
}

std::vector<float> layer_alpha_mask(Layer const& layer, Rect layer_rect, Rect region, int origin_x, int origin_y,
    std::optional<Rect> mask_bounds)
{
    return layer_alpha_mask(layer.pixels(), layer, layer_rect, region, origin_x, origin_y, mask_bounds);
}

bool rgba8_has_alpha_below(PixelBuffer const& pixels, std::uint8_t cut)
{
    if (pixels.format() != PixelFormat::rgba8()) {
        return false;
    }
    auto const bytes = pixels.data();
    for (std::size_t i = 3; i < bytes.size(); i += 4) {
        if (bytes[i] < cut) {
            return true;
        }
    }
    return false;
}

Layer const* document_alpha_layer(Document const& document)
{
    if (document.layers().size() != 1) {
        return nullptr;
    }
    Layer const& layer = document.layers().front();
    if (layer.kind() != LayerKind::pixel || !layer.children().empty() || !layer_mask_is_document_alpha(layer)) {
        return nullptr;
    }
    if (!layer.mask() || layer.mask()->disabled || layer.mask()->pixels.empty()
        || layer.mask()->pixels.format() != PixelFormat::gray8()) {
        return nullptr;
    }
    // Anything that changes how the layer composites would make the colour
    // and mask differ from what the canvas shows.
    bool const composites_plainly = layer.visible() && !layer.clipped() && layer.opacity() == 1.0f
        && layer.fill_opacity() == 1.0f && layer.blend_mode() == BlendMode::normal && layer.layer_style().empty()
        && layer.smart_filter_stack() == nullptr && !layer_knocks_out(layer)
        && layer.bounds() == Rect::from_size(document.width(), document.height());
    PixelBuffer const& pixels = layer.pixels();
    if (!composites_plainly || pixels.width() != document.width() || pixels.height() != document.height()
        || (pixels.format() != PixelFormat::rgb8() && pixels.format() != PixelFormat::rgba8())
        || rgba8_has_alpha_below(pixels, 255)) {
        return nullptr;
    }
    return &layer;
}

std::optional<PixelBuffer> document_alpha_rgba8(Document const& document)
{
    Layer const* alpha_layer = document_alpha_layer(document);
    if (alpha_layer == nullptr) {
        return std::nullopt;
    }
    Layer const& layer = *alpha_layer;
    PixelBuffer const& pixels = layer.pixels();
    LayerMask const& mask = *layer.mask();
    std::size_t const channels = pixels.format().channels;
    PixelBuffer image(document.width(), document.height(), PixelFormat::rgba8());
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t const* in = pixels.row(y).data();
        std::uint8_t* out = image.row(y).data();
        for (int x = 0; x < image.width(); ++x) {
            out[4 * x] = in[channels * x];
            out[4 * x + 1] = in[channels * x + 1];
            out[4 * x + 2] = in[channels * x + 2];
            out[4 * x + 3] = mask.default_color;
        }
    }
    for (int my = 0; my < mask.pixels.height(); ++my) {
        std::int64_t const y = std::int64_t(mask.bounds.y) + my;
        if (y < 0 || y >= document.height()) {
            continue;
        }
        std::uint8_t const* in = mask.pixels.row(my).data();
        std::uint8_t* out = image.row(int(y)).data();
        for (int mx = 0; mx < mask.pixels.width(); ++mx) {
            std::int64_t const x = std::int64_t(mask.bounds.x) + mx;
            if (x >= 0 && x < document.width()) {
                out[4 * x + 3] = in[mx];
            }
        }
    }
    return image;
}

} // namespace velmor
