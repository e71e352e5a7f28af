/*
 * Answers the questions the layer walk asks before and while it blends: which layers need Blend If
 * or styles, how a clip is cut into strips, where a moved layer or mask lies, and how strongly a
 * mask or Blend If weighs a pixel. The two list scans recurse through groups and stop at the first
 * match. The mask helpers take the placement that mask_bounds_override returns and fall back to
 * the mask's own bounds without one. Apart from one process-wide switch at the end, nothing here
 * keeps state between calls.
 */
#include "render/walk/layer_composite_support.h"

#include "render/kernels/row_blend_kernels.h"

#include "core/model/layer_bounds.h"

#include <algorithm>
#include <cstdint>

namespace velmor::render_detail {

namespace {

constexpr BlendIfThresholds full_range{};

RgbColor as_rgb(Rgb8 color)
{
    return RgbColor{color[0], color[1], color[2]};
}

} // namespace

// A payload that was not decoded counts as no Blend If at all, so its thresholds are never
// consulted.
bool blend_if_active(Layer const& layer)
{
    return layer.blend_if_payload_status() == BlendIfPayloadStatus::decoded
        && !blend_if_is_identity(layer.blend_if());
}

bool blend_if_uses_underlying(LayerBlendIf const& blend_if)
{
    return !(blend_if.gray_underlying == full_range) || !(blend_if.red_underlying == full_range)
        || !(blend_if.green_underlying == full_range) || !(blend_if.blue_underlying == full_range);
}

bool blend_if_uses_underlying(Layer const& layer)
{
    return blend_if_active(layer) && blend_if_uses_underlying(layer.blend_if());
}

// Visibility is not checked, so a hidden layer also gives true.
bool layers_use_underlying_blend_if(std::vector<Layer> const& layers)
{
    for (Layer const& layer : layers) {
        if (blend_if_uses_underlying(layer)) {
            return true;
        }
        if (layer.kind() == LayerKind::group && layers_use_underlying_blend_if(layer.children())) {
            return true;
        }
    }
    return false;
}

bool layers_have_layer_styles(std::vector<Layer> const& layers)
{
    for (Layer const& layer : layers) {
        if (!layer.layer_style().empty()) {
            return true;
        }
        if (layer.kind() == LayerKind::group && layers_have_layer_styles(layer.children())) {
            return true;
        }
    }
    return false;
}

// Divides 65536 pixels by the width: 1000 wide gives 65 rows, 20000 wide gives 3, raised to 4. The
// inner max keeps a zero width from dividing by zero.
int walk_strip_rows(int width)
{
    return std::clamp(65536 / std::max(width, 1), 4, 1024);
}

std::vector<Rect> walk_strips(Rect clip)
{
    // An empty clip still comes back as one strip, so a loop over the result runs once.
    if (clip.empty()) {
        return {clip};
    }
    int const rows = walk_strip_rows(clip.width);
    if (clip.height <= 2 * rows) {
        return {clip};
    }
    std::vector<Rect> strips;
    // At width 1000 (65 rows), a height of 130 stays whole, while 131 gives strips of 65, 65 and
    // 1; the min trims the last one to the clip.
    for (int first = 0; first < clip.height; first += rows) {
        strips.push_back(Rect{clip.x, clip.y + first, clip.width, std::min(rows, clip.height - first)});
    }
    return strips;
}

Rect layer_bounds_with_override(Layer const& layer, LayerBoundsOverrides const* overrides)
{
    if (LayerBoundsOverride const* record = find_override(overrides, layer.id())) {
        return record->bounds;
    }
    return layer_pixel_bounds(layer);
}

std::optional<Rect> mask_bounds_override(Layer const& layer, LayerBoundsOverrides const* overrides)
{
    if (LayerBoundsOverride const* record = find_override(overrides, layer.id())) {
        return record->mask_bounds;
    }
    return std::nullopt;
}

void mask_alpha_row(Layer const& layer, int x, int y, int count, std::optional<Rect> const& placement, float* out)
{
    if (count <= 0) {
        return;
    }
    if (!layer.mask() || layer.mask()->disabled) {
        std::fill(out, out + count, 1.0f);
        return;
    }
    LayerMask const& mask = *layer.mask();
    Rect const bounds = placement ? *placement : mask.bounds;
    // The default colour goes in first, so each early return below leaves a complete row.
    std::fill(out, out + count, float(mask.default_color) / 255.0f);
    if (mask.pixels.empty() || mask.pixels.format() != PixelFormat::gray8()) {
        return;
    }
    // The columns that fall inside both the mask's bounds and its pixels.
    std::int64_t const my = std::int64_t(y) - bounds.y;
    if (my < 0 || my >= bounds.height || my >= mask.pixels.height()) {
        return;
    }
    // With bounds.x 10, width 4, x 8 and count 5, lo is 10 and hi 13: three mask bytes land at out
    // + 2, and out[0] and out[1] keep the default. The 64-bit sums keep x + count from
    // overflowing.
    std::int64_t const lo = std::max<std::int64_t>(x, bounds.x);
    std::int64_t const hi = std::min({std::int64_t(x) + count, std::int64_t(bounds.x) + bounds.width,
        std::int64_t(bounds.x) + mask.pixels.width()});
    if (hi <= lo) {
        return;
    }
    row_kernels().byte_fractions(mask.pixels.row(int(my)).data() + (lo - bounds.x), int(hi - lo), out + (lo - x));
}

std::uint8_t const* mask_row_bytes(Layer const& layer, int x, int y, int count, std::optional<Rect> const& placement)
{
    if (count <= 0 || !layer.mask() || layer.mask()->disabled) {
        return nullptr;
    }
    LayerMask const& mask = *layer.mask();
    if (mask.pixels.empty() || mask.pixels.format() != PixelFormat::gray8()) {
        return nullptr;
    }
    // The same columns mask_alpha_row reads from the mask: all of them.
    Rect const bounds = placement ? *placement : mask.bounds;
    std::int64_t const my = std::int64_t(y) - bounds.y;
    if (my < 0 || my >= bounds.height || my >= mask.pixels.height()) {
        return nullptr;
    }
    std::int64_t const hi = std::min({std::int64_t(x) + count, std::int64_t(bounds.x) + bounds.width,
        std::int64_t(bounds.x) + mask.pixels.width()});
    // A partly covered run is refused, since the caller reads count bytes from the pointer. That
    // pointer borrows the mask's storage and must not outlive it.
    if (x < bounds.x || hi != std::int64_t(x) + count) {
        return nullptr;
    }
    return mask.pixels.row(int(my)).data() + (std::int64_t(x) - bounds.x);
}

bool pixels_are_compositable(PixelBuffer const& pixels)
{
    PixelFormat const format = pixels.format();
    return format.bit_depth == BitDepth::bits_8 && format.channels > 2;
}

float blend_if_pixel_factor(LayerBlendIf const& blend_if, Rgb8 source, bool uses_underlying,
    BackdropSnapshot const* backdrop, int x, int y)
{
    float factor = float(blend_if_source_alpha_byte(blend_if, as_rgb(source))) / 255.0f;
    if (uses_underlying) {
        TargetPixel const under = backdrop != nullptr ? snapshot_pixel(*backdrop, x, y) : TargetPixel{};
        float const b = clamp_unit(under.alpha);
        // Where the backdrop is transparent its colour has no say. With a source factor of 1, an
        // underlying byte of 0 and b = 0.5, the result is 0.5 * 0 + 0.5 = 0.5.
        factor = factor
            * (b * float(blend_if_underlying_alpha_byte(blend_if, as_rgb(under.color))) / 255.0f + (1.0f - b));
    }
    return factor;
}

} // namespace velmor::render_detail

namespace velmor::render_detail {

// Returned by reference so callers can assign to it. It is a plain bool without locking, so change
// it only while no other thread is compositing.
bool& adjustment_row_roads_allowed()
{
    static bool allowed = true;
    return allowed;
}

} // namespace velmor::render_detail
