#pragma once

#include "render/walk/layer_composite_support.h"
#include "render/effects/layer_style_pipeline.h"
#include "render/kernels/row_blend_kernels.h"
#include "render/targets/scratch_target.h"
#include "render/targets/target_operations.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace velmor::render_detail {

// Targets that blend whole rows of plain Normal pixels themselves.
template <class Target>
concept TargetWithRowBlend = requires(Target& target, std::uint8_t const* row) {
    target.blend_rgba8_row(0, 0, row, 0, 0, 1.0f);
};

// Targets that blend a layer's own four-byte pixels with its alphas worked
// out inside the blend kernel.
template <class Target>
concept TargetWithLayerRowKernels = requires(Target& target, std::uint8_t const* row, float const* mask) {
    target.blend_layer_row(0, 0, row, mask, row, 1.0f, 1.0f, 0, BlendMode::normal);
};

// composite_base_pixels on a target with row kernels, for every case that
// writes through blend_pixel (all but the special fill): the alphas of a piece
// of a row are worked out as the pixel loop works them out, then blended at once.
template <class Target>
void composite_base_rows(Target& target, Layer const& layer, PixelBuffer const& pixels, Rect work_rect,
    Rect layer_rect, std::optional<Rect> const& mask_placement, bool blend_if_on, LayerBlendIf const& blend_if,
    bool uses_underlying, BackdropSnapshot const* backdrop)
{
    std::size_t const pixel_bytes = bytes_per_pixel(pixels.format());
    std::size_t const stride = pixels.stride_bytes();
    std::uint8_t const* const bytes = pixels.data().data();
    bool const mask_on = layer.mask().has_value() && !layer.mask()->disabled;
    RowKernels const& kernels = row_kernels();
    float mask[row_chunk];
    float alpha[row_chunk];
    for (int y = work_rect.y; y < work_rect.y + work_rect.height; ++y) {
        std::uint8_t const* row = bytes + std::size_t(y - layer_rect.y) * stride;
        if constexpr (TargetWithLayerRowKernels<Target>) {
            // Without a mask, or with one whose bytes cover the row, the
            // kernel takes the whole row at once: it works pixel by pixel,
            // so the pieces below give the same bytes, each at a cost of
            // its own.
            if (pixel_bytes == 4 && !blend_if_on) {
                std::uint8_t const* mask_bytes
                    = mask_on ? mask_row_bytes(layer, work_rect.x, y, work_rect.width, mask_placement) : nullptr;
                if (!mask_on || mask_bytes != nullptr) {
                    target.blend_layer_row(work_rect.x, y, row + std::size_t(work_rect.x - layer_rect.x) * 4,
                        nullptr, mask_bytes, layer.opacity(), layer.fill_opacity(), work_rect.width,
                        layer.blend_mode());
                    continue;
                }
            }
        }
        for (int x0 = work_rect.x; x0 < work_rect.x + work_rect.width; x0 += row_chunk) {
            int const n = std::min(row_chunk, work_rect.x + work_rect.width - x0);
            std::uint8_t const* s = row + std::size_t(x0 - layer_rect.x) * pixel_bytes;
            std::uint8_t const* mask_bytes = mask_on ? mask_row_bytes(layer, x0, y, n, mask_placement) : nullptr;
            if constexpr (TargetWithLayerRowKernels<Target>) {
                // Without Blend If nothing reads the alphas before the blend:
                // the kernel works them out on the way.
                if (pixel_bytes == 4 && !blend_if_on) {
                    if (mask_on && mask_bytes == nullptr) {
                        mask_alpha_row(layer, x0, y, n, mask_placement, mask);
                    }
                    target.blend_layer_row(x0, y, s, mask_on && mask_bytes == nullptr ? mask : nullptr, mask_bytes,
                        layer.opacity(), layer.fill_opacity(), n, layer.blend_mode());
                    continue;
                }
            }
            if (mask_bytes != nullptr) {
                kernels.layer_alpha_mask_bytes(
                    s, int(pixel_bytes), mask_bytes, layer.opacity(), layer.fill_opacity(), n, alpha);
            } else {
                if (mask_on) {
                    mask_alpha_row(layer, x0, y, n, mask_placement, mask);
                }
                kernels.layer_alpha(s, int(pixel_bytes), mask_on ? mask : nullptr, layer.opacity(),
                    layer.fill_opacity(), n, alpha);
            }
            if constexpr (std::is_base_of_v<ScratchTarget, Target>) {
                if (target.separate_clip_alpha() && !target.clip_to_alpha()) {
                    for (int i = 0; i < n; ++i) {
                        if (alpha[i] > 0.0f) {
                            target.raise_clip_alpha(x0 + i, y, alpha[i]);
                        }
                    }
                }
            }
            if (blend_if_on) {
                for (int i = 0; i < n; ++i) {
                    if (alpha[i] > 0.0f) {
                        std::uint8_t const* p = s + std::size_t(i) * pixel_bytes;
                        alpha[i] = alpha[i]
                            * blend_if_pixel_factor(
                                blend_if, Rgb8{p[0], p[1], p[2]}, uses_underlying, backdrop, x0 + i, y);
                    }
                }
            }
            blend_row(target, x0, y, s, int(pixel_bytes), alpha, n, layer.blend_mode());
        }
    }
}

// The layer's own pixels over the work rect, with opacity, fill opacity,
// layer mask and Blend If.
template <class Target>
void composite_base_pixels(Target& target, Layer const& layer, PixelBuffer const& pixels, Rect work_rect,
    Rect layer_rect, std::optional<Rect> const& mask_placement, bool blend_if_on, LayerBlendIf const& blend_if,
    bool uses_underlying, BackdropSnapshot const* backdrop, std::vector<SatinMask> const& satins)
{
    std::size_t const pixel_bytes = bytes_per_pixel(pixels.format());
    bool const has_alpha = pixels.format().channels >= 4;
    std::size_t const stride = pixels.stride_bytes();
    std::uint8_t const* const bytes = pixels.data().data();
    float const opacity = layer.opacity();
    float const fill_opacity = layer.fill_opacity();
    BlendMode const mode = layer.blend_mode();
    // The satin tints the layer's colour before its blend mode applies, unless
    // Blend If or a fill opacity asks for it to be drawn on its own.
    bool const mix_satins = !satins.empty() && fill_opacity == 1.0f;

    if constexpr (TargetWithRowBlend<Target>) {
        bool const mask_on = layer.mask().has_value() && !layer.mask()->disabled;
        if (!blend_if_on && !mask_on && fill_opacity == 1.0f && mode == BlendMode::normal && satins.empty()) {
            for (int y = work_rect.y; y < work_rect.y + work_rect.height; ++y) {
                std::uint8_t const* row = bytes + std::size_t(y - layer_rect.y) * stride
                    + std::size_t(work_rect.x - layer_rect.x) * pixel_bytes;
                target.blend_rgba8_row(work_rect.x, y, row, work_rect.width, int(pixel_bytes), opacity);
            }
            return;
        }
    }

    if constexpr (TargetWithRowKernels<Target>) {
        // The row kernels blend the layer's own colours: a satin mixed into
        // them keeps the per-pixel road.
        if (!(fill_opacity != 1.0f && blend_mode_has_special_fill(mode)) && !(mix_satins && !blend_if_on)) {
            composite_base_rows(target, layer, pixels, work_rect, layer_rect, mask_placement, blend_if_on, blend_if,
                uses_underlying, backdrop);
            return;
        }
    }

    for (int y = work_rect.y; y < work_rect.y + work_rect.height; ++y) {
        std::uint8_t const* row = bytes + std::size_t(y - layer_rect.y) * stride;
        for (int x = work_rect.x; x < work_rect.x + work_rect.width; ++x) {
            std::uint8_t const* s = row + std::size_t(x - layer_rect.x) * pixel_bytes;
            float const sa = has_alpha ? float(s[3]) / 255.0f : 1.0f;
            float const m = mask_alpha_with_placement(layer, x, y, mask_placement);
            float const cov = sa * m;
            float a = cov * opacity;
            if (fill_opacity != 1.0f) {
                a = a * fill_opacity;
            }
            if (!(a > 0.0f)) {
                continue;
            }
            if constexpr (std::is_base_of_v<ScratchTarget, Target>) {
                if (target.separate_clip_alpha() && !target.clip_to_alpha()) {
                    target.raise_clip_alpha(x, y, a);
                }
            }
            Rgb8 color{s[0], s[1], s[2]};
            if (mix_satins && !blend_if_on) {
                color = mix_satins_into_color(color, x, y, satins);
            }
            float f = 1.0f;
            if (blend_if_on) {
                f = blend_if_pixel_factor(blend_if, color, uses_underlying, backdrop, x, y);
                a = a * f;
                if (!(a > 0.0f)) {
                    continue;
                }
            }
            write_layer_pixel(target, x, y, color, mode, a, cov * f, fill_opacity, opacity);
        }
    }
}

// One pixel layer: admission, set-up, the Blend If backdrop, then the layer's
// style around its own pixels. `after_pixels()` runs once the pixels are
// drawn, before the effects that lie over them (not at all when the layer
// draws nothing); see run_layer_style_pipeline.
template <class Target, typename AfterPixels>
void composite_pixel_layer(Target& target, Layer const& layer, WalkContext const& context,
    BackdropSnapshot const* snapshot, AfterPixels&& after_pixels)
{
    if (!layer_visible_in_render(layer, context.overrides) || !(layer.opacity() > 0.0f)
        || layer.kind() != LayerKind::pixel) {
        return;
    }
    LayerBoundsOverride const* record = find_override(context.overrides, layer.id());
    PixelBuffer const& pixels = (record != nullptr && record->pixels != nullptr) ? *record->pixels : layer.pixels();
    if (pixels.empty()) {
        return;
    }
    if (!pixels_are_compositable(pixels)) {
        if (context.strict) {
            throw std::invalid_argument(unsupported_layer_format_message);
        }
        return;
    }

    Rect const layer_rect = layer_bounds_with_override(layer, context.overrides);
    std::optional<Rect> const mask_placement = mask_bounds_override(layer, context.overrides);
    // Substituted bounds of another size than the pixels must never read past them.
    Rect const pixel_rect{layer_rect.x, layer_rect.y, pixels.width(), pixels.height()};
    Rect const work_rect = intersect_rect(intersect_rect(context.clip, layer_rect), pixel_rect);
    bool const blend_if_on = blend_if_active(layer);
    LayerBlendIf const blend_if = blend_if_on ? layer.blend_if() : LayerBlendIf{};
    bool const uses_underlying = blend_if_on && blend_if_uses_underlying(blend_if);

    std::optional<BackdropSnapshot> own_backdrop;
    BackdropSnapshot const* backdrop = nullptr;
    if (uses_underlying) {
        if (snapshot != nullptr) {
            backdrop = snapshot;
        } else if (!work_rect.empty()) {
            own_backdrop = take_backdrop_snapshot(target, work_rect);
            backdrop = &*own_backdrop;
        }
    }

    StyledLayerInputs const inputs{layer, pixels, intersect_rect(context.clip, target.rect()), layer_rect, work_rect,
        mask_placement, context.style_masks, context.patterns};
    bool const satin_drawn_separately = blend_if_on || layer.fill_opacity() != 1.0f;
    run_layer_style_pipeline(
        target, inputs, satin_drawn_separately,
        [&](std::vector<SatinMask> const& satins) {
            composite_base_pixels(target, layer, pixels, work_rect, layer_rect, mask_placement, blend_if_on, blend_if,
                uses_underlying, backdrop, satins);
        },
        after_pixels);
}

template <class Target>
void composite_pixel_layer(Target& target, Layer const& layer, WalkContext const& context,
    BackdropSnapshot const* snapshot)
{
    composite_pixel_layer(target, layer, context, snapshot, [] {});
}

} // namespace velmor::render_detail
