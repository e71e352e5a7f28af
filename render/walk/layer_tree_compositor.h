#pragma once

#include "render/walk/advanced_blending.h"
#include "render/walk/layer_composite_support.h"
#include "render/walk/pixel_layer_composite.h"
#include "render/targets/scratch_target.h"
#include "render/targets/target_operations.h"

#include "core/adjust/adjustment_layer.h"
#include "core/adjust/apply_adjustment.h"
#include "core/model/layer_bounds.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::render_detail {

template <class Target>
void composite_layers(Target& target, std::vector<Layer> const& layers, WalkContext const& context);

template <class Target>
void composite_layer(Target& target, Layer const& layer, WalkContext const& context,
    BackdropSnapshot const* snapshot);

inline bool layer_draws(Layer const& layer, WalkContext const& context)
{
    return layer_visible_in_render(layer, context.overrides) && layer.opacity() > 0.0f;
}

inline bool layer_has_enabled_mask(Layer const& layer)
{
    return layer.mask().has_value() && !layer.mask()->disabled;
}

// The pixel loop of composite_isolated_group for the writes that go through
// blend_pixel, a piece of a row at a time through the row kernels.
template <class Target>
void blend_isolated_group_rows(Target& target, Layer const& group, ScratchTarget const& scratch, BlendMode mode,
    float opacity, float fill_opacity, std::optional<Rect> const& mask_placement, bool blend_if_on,
    LayerBlendIf const& blend_if, bool uses_underlying, BackdropSnapshot const* backdrop)
{
    Rect const rect = scratch.rect();
    bool const mask_on = layer_has_enabled_mask(group);
    float mask[row_chunk];
    float alpha[row_chunk];
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x0 = rect.x; x0 < rect.x + rect.width; x0 += row_chunk) {
            int const n = std::min(row_chunk, rect.x + rect.width - x0);
            std::size_t const first = scratch.index_of(x0, y);
            float const* coverage = scratch.alpha().data() + first;
            std::uint8_t const* colors = scratch.rgb().data() + first * 3;
            if (mask_on) {
                mask_alpha_row(group, x0, y, n, mask_placement, mask);
            }
            row_kernels().group_alpha(coverage, mask_on ? mask : nullptr, opacity, fill_opacity, n, alpha);
            if (blend_if_on) {
                for (int i = 0; i < n; ++i) {
                    if (alpha[i] > 0.0f) {
                        std::uint8_t const* c = colors + std::size_t(i) * 3;
                        alpha[i] = alpha[i]
                            * blend_if_pixel_factor(blend_if, Rgb8{c[0], c[1], c[2]}, uses_underlying, backdrop, x0 + i, y);
                    }
                }
            }
            blend_row(target, x0, y, colors, 3, alpha, n, mode);
        }
    }
}

// A group composited on its own and then blended into its parent like one
// layer: with its mode (Pass Through drawn as Normal), opacity, mask and Blend
// If, and with its fill opacity unless it is a pass-through group, which
// reaches this road only through Blend If.
template <class Target>
void composite_isolated_group(Target& target, Layer const& group, WalkContext const& context)
{
    Rect const rect = intersect_rect(context.clip, target.rect());
    if (rect.empty()) {
        return;
    }
    bool const blend_if_on = blend_if_active(group);
    LayerBlendIf const blend_if = blend_if_on ? group.blend_if() : LayerBlendIf{};
    bool const uses_underlying = blend_if_on && blend_if_uses_underlying(blend_if);
    std::optional<BackdropSnapshot> backdrop;
    if (uses_underlying) {
        backdrop = take_backdrop_snapshot(target, rect);
    }

    ScratchTarget scratch(rect, false);
    composite_layers(scratch, group.children(), context);

    bool const pass_through = group.blend_mode() == BlendMode::pass_through;
    BlendMode const mode = pass_through ? BlendMode::normal : group.blend_mode();
    float const opacity = group.opacity();
    float const fill_opacity = pass_through ? 1.0f : group.fill_opacity();
    std::optional<Rect> const mask_placement = mask_bounds_override(group, context.overrides);

    if constexpr (TargetWithRowKernels<Target>) {
        if (!(fill_opacity != 1.0f && blend_mode_has_special_fill(mode))) {
            blend_isolated_group_rows(target, group, scratch, mode, opacity, fill_opacity, mask_placement, blend_if_on,
                blend_if, uses_underlying, backdrop ? &*backdrop : nullptr);
            return;
        }
    }

    std::size_t i = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x, ++i) {
            float const sa = scratch.alpha()[i];
            if (!(sa > 0.0f)) {
                continue;
            }
            float const m = mask_alpha_with_placement(group, x, y, mask_placement);
            float const cov = sa * m;
            float a = sa * opacity * m;
            if (fill_opacity != 1.0f) {
                a = a * fill_opacity;
            }
            if (!(a > 0.0f)) {
                continue;
            }
            Rgb8 const color{scratch.rgb()[i * 3], scratch.rgb()[i * 3 + 1], scratch.rgb()[i * 3 + 2]};
            float f = 1.0f;
            if (blend_if_on) {
                f = blend_if_pixel_factor(blend_if, color, uses_underlying, backdrop ? &*backdrop : nullptr, x, y);
                a = a * f;
                if (!(a > 0.0f)) {
                    continue;
                }
            }
            write_layer_pixel(target, x, y, color, mode, a, cov * f, fill_opacity, opacity);
        }
    }
}

// The target's colours and coverage over rect, copied into a scratch of that
// rect: the backdrop that pass-through contents draw over before the result
// is mixed back.
template <class Target>
void copy_target_into_scratch(Target const& target, ScratchTarget& scratch, Rect const& rect)
{
    if constexpr (TargetWithRowMix<Target>) {
        std::uint8_t rgb[row_chunk * 3];
        float alpha[row_chunk];
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x0 = rect.x; x0 < rect.x + rect.width; x0 += row_chunk) {
                int const n = std::min(row_chunk, rect.x + rect.width - x0);
                target.read_row(x0, y, n, rgb, alpha);
                scratch.set_row(x0, y, rgb, alpha, n);
            }
        }
    } else {
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                scratch.set_pixel(x, y, target.read(x, y));
            }
        }
    }
}

// A pass-through group that is faded or masked: its children are drawn over a
// copy of the backdrop, as if the group were not there, and the result is
// mixed back into the backdrop by opacity times mask.
template <class Target>
void composite_faded_pass_through_group(Target& target, Layer const& group, WalkContext const& context)
{
    Rect const rect = intersect_rect(context.clip, target.rect());
    if (rect.empty()) {
        return;
    }
    ScratchTarget scratch(rect, false);
    float const opacity = group.opacity();
    std::optional<Rect> const mask_placement = mask_bounds_override(group, context.overrides);
    copy_target_into_scratch(target, scratch, rect);
    composite_layers(scratch, group.children(), context);
    if constexpr (TargetWithRowMix<Target>) {
        float weight[row_chunk];
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x0 = rect.x; x0 < rect.x + rect.width; x0 += row_chunk) {
                int const n = std::min(row_chunk, rect.x + rect.width - x0);
                mask_alpha_row(group, x0, y, n, mask_placement, weight);
                for (int i = 0; i < n; ++i) {
                    weight[i] = clamp_unit(opacity * weight[i]);
                }
                std::size_t const first = scratch.index_of(x0, y);
                target.mix_row(x0, y, scratch.rgb().data() + first * 3, scratch.alpha().data() + first, weight, n);
            }
        }
        return;
    }
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            float const weight = clamp_unit(opacity * mask_alpha_with_placement(group, x, y, mask_placement));
            if (weight > 0.0f) {
                target.mix_toward(x, y, scratch.read(x, y), weight);
            }
        }
    }
}

template <class Target>
void composite_group(Target& target, Layer const& group, WalkContext const& context)
{
    if (group.blend_mode() != BlendMode::pass_through || blend_if_active(group)) {
        composite_isolated_group(target, group, context);
    } else if (group.opacity() < 1.0f || layer_has_enabled_mask(group)) {
        composite_faded_pass_through_group(target, group, context);
    } else {
        composite_layers(target, group.children(), context);
    }
}

// Targets that read whole rows of colours and coverage and write rows of
// colours.
template <class Target>
concept TargetWithColorRows = requires(Target& target, Target const& view, std::uint8_t* rgb, float* alpha) {
    view.read_row(0, 0, 0, rgb, alpha);
    target.set_color_row(0, 0, rgb, 0);
};

// Targets that lend their pixels' bytes for changes in place: three colour
// bytes, then an alpha byte when a pixel takes four.
template <class Target>
concept TargetWithPixelBytes = requires(Target& target, Target const& view) {
    { target.pixel_bytes_at(0, 0) } -> std::same_as<std::uint8_t*>;
    { view.pixel_bytes() } -> std::same_as<int>;
};

// Whether adjustment layers take the whole-row road where the target allows
// it; benchmarks and tests turn it off to measure and check the per-pixel
// road beside it. The bytes are the same either way.
bool& adjustment_row_roads_allowed();

// The adjusted colour mixed over the stored one by weight t (mask and
// opacities), weighted by Blend If; nothing when the pixel stays as it is.
inline std::optional<Rgb8> mixed_adjusted_color(
    float t, TargetPixel const& stored, Rgb8 const& adjusted, bool blend_if_on, LayerBlendIf const& blend_if)
{
    if (blend_if_on) {
        RgbColor const under{stored.color[0], stored.color[1], stored.color[2]};
        RgbColor const over{adjusted[0], adjusted[1], adjusted[2]};
        t = t
            * (float(blend_if_source_alpha_byte(blend_if, over)) / 255.0f
                * (stored.alpha * float(blend_if_underlying_alpha_byte(blend_if, under)) / 255.0f + (1.0f - stored.alpha)));
        if (!(t > 0.0f)) {
            return std::nullopt;
        }
    }
    float const w = clamp_unit(t);
    if (!(w > 0.0f)) {
        return std::nullopt;
    }
    if (w == 1.0f) {
        return adjusted; // the mix below gives the adjusted bytes exactly
    }
    Rgb8 mixed;
    for (int c = 0; c < 3; ++c) {
        mixed[c] = clamp_byte(float(adjusted[c]) * w + float(stored.color[c]) * (1.0f - w));
    }
    return mixed;
}

template <class Target>
void composite_adjustment_layer(Target& target, Layer const& layer, WalkContext const& context)
{
    if (!layer_draws(layer, context)) {
        return;
    }
    std::optional<AdjustmentSettings> const settings = adjustment_settings_from_layer(layer);
    if (!settings || !adjustment_has_effect(*settings)) {
        return;
    }
    LayerBoundsOverride const* record = find_override(context.overrides, layer.id());
    Rect const bounds = record != nullptr ? record->bounds : layer.bounds();
    Rect rect = intersect_rect(context.clip, target.rect());
    if (!bounds.empty()) {
        rect = intersect_rect(rect, bounds);
    }
    if (rect.empty()) {
        return;
    }
    bool const blend_if_on = blend_if_active(layer);
    LayerBlendIf const blend_if = blend_if_on ? layer.blend_if() : LayerBlendIf{};
    std::optional<Rect> const mask_placement = mask_bounds_override(layer, context.overrides);
    float const opacity = layer.opacity();
    float const fill_opacity = layer.fill_opacity();

    if constexpr (TargetWithPixelBytes<Target>) {
        // A layer that covers every pixel fully, without Blend If, gives each
        // pixel with any alpha its adjusted colour: the rows are adjusted in
        // place, run by run between transparent pixels.
        bool const mask_on = layer.mask() && !layer.mask()->disabled;
        if (adjustment_row_roads_allowed() && !blend_if_on && !mask_on && 1.0f * opacity * fill_opacity >= 1.0f) {
            AdjustmentRowMap const map(*settings);
            std::size_t const step = std::size_t(target.pixel_bytes());
            for (int y = rect.y; y < rect.y + rect.height; ++y) {
                std::uint8_t* const row = target.pixel_bytes_at(rect.x, y);
                if (step < 4) {
                    map.map_pixels(row, std::size_t(rect.width), step);
                    continue;
                }
                std::size_t const width = std::size_t(rect.width);
                for (std::size_t i = 0; i < width;) {
                    while (i < width && row[i * 4 + 3] == 0) {
                        ++i;
                    }
                    std::size_t const first = i;
                    while (i < width && row[i * 4 + 3] != 0) {
                        ++i;
                    }
                    if (i > first) {
                        map.map_pixels(row + first * 4, i - first, 4);
                    }
                }
            }
            return;
        }
    }

    if constexpr (TargetWithColorRows<Target>) {
        if (adjustment_row_roads_allowed()) {
            // A row at a time: the colours are read, adjusted together (tables
            // or vector lanes) in a copy, and the copy is written back once
            // each pixel in it holds what the per-pixel road gives it: the
            // adjusted colour where the layer covers it fully, the mix where
            // it covers it in part, its own colour where it does not at all.
            AdjustmentRowMap const map(*settings);
            std::uint8_t stored_rgb[row_chunk * 3];
            std::uint8_t out_rgb[row_chunk * 3];
            float stored_alpha[row_chunk];
            float weight[row_chunk];
            for (int y = rect.y; y < rect.y + rect.height; ++y) {
                for (int x0 = rect.x; x0 < rect.x + rect.width; x0 += row_chunk) {
                    int const n = std::min(row_chunk, rect.x + rect.width - x0);
                    std::size_t const bytes = std::size_t(n) * 3;
                    mask_alpha_row(layer, x0, y, n, mask_placement, weight);
                    target.read_row(x0, y, n, stored_rgb, stored_alpha);
                    std::copy(stored_rgb, stored_rgb + bytes, out_rgb);
                    map.map_rgb(out_rgb, std::size_t(n));
                    bool changed = false;
                    for (int i = 0; i < n; ++i) {
                        float const t = weight[i] * opacity * fill_opacity;
                        std::uint8_t const* s = stored_rgb + std::size_t(i) * 3;
                        std::uint8_t* o = out_rgb + std::size_t(i) * 3;
                        if (!(t > 0.0f) || !(stored_alpha[i] > 0.0f)) {
                            o[0] = s[0];
                            o[1] = s[1];
                            o[2] = s[2];
                            continue;
                        }
                        if (!blend_if_on && t >= 1.0f) {
                            changed = true; // a full weight gives the adjusted bytes
                            continue;
                        }
                        std::optional<Rgb8> const mixed = mixed_adjusted_color(
                            t, TargetPixel{Rgb8{s[0], s[1], s[2]}, stored_alpha[i]}, Rgb8{o[0], o[1], o[2]}, blend_if_on, blend_if);
                        Rgb8 const kept = mixed ? *mixed : Rgb8{s[0], s[1], s[2]};
                        o[0] = kept[0];
                        o[1] = kept[1];
                        o[2] = kept[2];
                        changed = changed || mixed.has_value();
                    }
                    if (changed) {
                        target.set_color_row(x0, y, out_rgb, n);
                    }
                }
            }
            return;
        }
    }

    std::optional<AdjustmentLut> const lut = build_adjustment_lut(*settings);
    auto adjusted_color = [&](Rgb8 color) {
        if (lut) {
            return Rgb8{(*lut)[color[0]], (*lut)[256 + color[1]], (*lut)[512 + color[2]]};
        }
        RgbColor const out = apply_adjustment_to_color(RgbColor{color[0], color[1], color[2]}, *settings);
        return Rgb8{out.r, out.g, out.b};
    };
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            float const t = mask_alpha_with_placement(layer, x, y, mask_placement) * opacity * fill_opacity;
            if (!(t > 0.0f)) {
                continue;
            }
            TargetPixel const stored = target.read(x, y);
            if (!(stored.alpha > 0.0f)) {
                continue; // nothing drawn here yet: nothing to adjust
            }
            if (std::optional<Rgb8> const mixed
                = mixed_adjusted_color(t, stored, adjusted_color(stored.color), blend_if_on, blend_if)) {
                target.set_color(x, y, *mixed);
            }
        }
    }
}

// Whether the layers clipped above a layer clip to it: an unclipped pixel
// layer or group. Saved pictures clip to a group's drawn pixels, and clip
// groups as well as single layers.
inline bool can_be_clipping_base(Layer const& layer)
{
    return !layer.clipped() && (layer.kind() == LayerKind::pixel || layer.kind() == LayerKind::group);
}

// One past the last layer clipped to layers[i]; i + 1 when none is, or when
// layers[i] cannot be a base.
inline std::size_t clipping_group_end(std::vector<Layer> const& layers, std::size_t i)
{
    std::size_t const n = layers.size();
    std::size_t j = i + 1;
    if (can_be_clipping_base(layers[i])) {
        while (j < n && layers[j].clipped()) {
            ++j;
        }
    }
    return j;
}

// A pass-through group as a clipping base: the group draws as it would
// alone, its contents blending with what lies beneath; the layers clipped to
// it draw over that result, inside the shape its contents cover.
template <class Target>
void composite_pass_through_clipping_group(Target& target, std::vector<Layer> const& layers, std::size_t first,
    std::size_t end, WalkContext const& context)
{
    Layer const& base = layers[first];
    Rect const rect = intersect_rect(context.clip, target.rect());
    if (rect.empty()) {
        return;
    }
    composite_layer(target, base, context, nullptr);
    ScratchTarget scratch(rect, false);
    composite_layer(scratch, base, context, nullptr);
    scratch.copy_alpha_to_clip_alpha();
    copy_target_into_scratch(target, scratch, rect);
    scratch.set_clip_to_alpha(true);
    for (std::size_t i = first + 1; i < end; ++i) {
        composite_layer(scratch, layers[i], context, nullptr);
    }
    if constexpr (TargetWithRowMix<Target>) {
        float whole[row_chunk];
        std::fill(std::begin(whole), std::end(whole), 1.0f);
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x0 = rect.x; x0 < rect.x + rect.width; x0 += row_chunk) {
                int const n = std::min(row_chunk, rect.x + rect.width - x0);
                std::size_t const at = scratch.index_of(x0, y);
                target.mix_row(x0, y, scratch.rgb().data() + at * 3, scratch.alpha().data() + at, whole, n);
            }
        }
    } else {
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                target.mix_toward(x, y, scratch.read(x, y), 1.0f);
            }
        }
    }
}

// An unclipped base (a pixel layer or a group) and the clipped layers above
// it, drawn together in a scratch and blended with the base's mode.
template <class Target>
void composite_clipping_group(Target& target, std::vector<Layer> const& layers, std::size_t first,
    std::size_t end, WalkContext const& context)
{
    Layer const& base = layers[first];
    if (!layer_draws(base, context)) {
        return;
    }
    if (base.kind() == LayerKind::group && base.blend_mode() == BlendMode::pass_through && !blend_if_active(base)) {
        composite_pass_through_clipping_group(target, layers, first, end, context);
        return;
    }
    bool const group_base = base.kind() == LayerKind::group;
    Rect rect = intersect_rect(context.clip, target.rect());
    if (!group_base) {
        rect = intersect_rect(rect, layer_bounds_with_effects(base, layer_bounds_with_override(base, context.overrides)));
    }
    if (rect.empty()) {
        return;
    }
    std::optional<BackdropSnapshot> backdrop;
    if (blend_if_uses_underlying(base)) {
        backdrop = take_backdrop_snapshot(target, rect);
    }
    // A group's own fill opacity takes no part in its drawing, so its drawn
    // pixels are its clipping shape.
    bool const separate = blend_if_active(base) || (!group_base && base.fill_opacity() != 1.0f);
    ScratchTarget scratch(rect, separate);
    bool clipped_drawn = false;
    auto draw_clipped = [&] {
        if (!separate) {
            scratch.copy_alpha_to_clip_alpha();
        }
        scratch.set_clip_to_alpha(true);
        for (std::size_t i = first + 1; i < end; ++i) {
            composite_layer(scratch, layers[i], context, nullptr);
        }
        scratch.set_clip_to_alpha(false);
        clipped_drawn = true;
    };
    BackdropSnapshot const* const base_backdrop = backdrop ? &*backdrop : nullptr;
    if (!group_base && layer_blend_channels(base).all() && layer_has_default_group_blending(base)) {
        // A pixel base's effects that lie over its pixels are drawn over the
        // layers clipped to it too, as saved pictures show them with the
        // default group-blending options (stroke-composite.psd: the clipped
        // layers lie under the base's gradient overlay and stroke). Other
        // settings of those options keep the clipped layers above all of
        // the base.
        composite_pixel_layer(scratch, base, context, base_backdrop, draw_clipped);
    } else {
        composite_layer(scratch, base, context, base_backdrop);
    }
    if (!clipped_drawn) {
        draw_clipped();
    }
    // A pass-through base with Blend If draws isolated, as Normal.
    BlendMode const mode = base.blend_mode() == BlendMode::pass_through ? BlendMode::normal : base.blend_mode();
    composite_scratch(target, scratch, mode);
}

template <class Target>
void composite_layer_in_all_channels(Target& target, Layer const& layer, WalkContext const& context,
    BackdropSnapshot const* snapshot)
{
    switch (layer.kind()) {
    case LayerKind::group:
        composite_group(target, layer, context);
        return;
    case LayerKind::adjustment:
        composite_adjustment_layer(target, layer, context);
        return;
    default:
        composite_pixel_layer(target, layer, context, snapshot);
        return;
    }
}

// Runs `draw()`, which draws the layer in every channel, and gives the
// channels the layer leaves out of its blend back what lay beneath.
template <class Target, typename Draw>
void composite_in_blend_channels(Target& target, Layer const& layer, WalkContext const& context, Draw&& draw)
{
    BlendChannels const channels = layer_blend_channels(layer);
    if (channels.all()) {
        draw();
        return;
    }
    Rect rect = intersect_rect(context.clip, target.rect());
    if (layer.kind() == LayerKind::pixel) {
        rect = intersect_rect(rect,
            layer_bounds_with_effects(layer, layer_bounds_with_override(layer, context.overrides)));
    }
    composite_with_blend_channels(target, channels, rect, draw);
}

template <class Target>
void composite_layer(Target& target, Layer const& layer, WalkContext const& context,
    BackdropSnapshot const* snapshot)
{
    if (!layer_draws(layer, context)) {
        return;
    }
    composite_in_blend_channels(
        target, layer, context, [&] { composite_layer_in_all_channels(target, layer, context, snapshot); });
}


// Whether a layer of the list knocks out to the list's backdrop: a pixel
// layer that is not clipped and is not the base of a clipping group.
inline bool knocks_out_in_list(std::vector<Layer> const& layers, std::size_t i, std::size_t clipping_end)
{
    Layer const& layer = layers[i];
    return clipping_end == i + 1 && layer.kind() == LayerKind::pixel && !layer.clipped() && layer_knocks_out(layer);
}

// Whether any layer of [first, end) of the list knocks out to the list's
// backdrop and draws.
inline bool layer_list_knocks_out(
    std::vector<Layer> const& layers, std::size_t first, std::size_t end, WalkContext const& context)
{
    for (std::size_t k = first; k < std::min(end, layers.size()); ++k) {
        if (knocks_out_in_list(layers, k, clipping_group_end(layers, k)) && layer_draws(layers[k], context)) {
            return true;
        }
    }
    return false;
}

// What lay beneath layers [first, end) of the list before the first of them
// drew, taken only when one of them knocks out to it.
template <class Target>
std::optional<BackdropSnapshot> list_knockout_backdrop(Target const& target, std::vector<Layer> const& layers,
    std::size_t first, std::size_t end, WalkContext const& context)
{
    if (!layer_list_knocks_out(layers, first, end, context)) {
        return std::nullopt;
    }
    return take_backdrop_snapshot(target, intersect_rect(context.clip, target.rect()));
}

// The walk's step for layer i of a list whose backdrop was kept: a layer that
// knocks out is drawn over that backdrop; returns false, drawing nothing, for
// any other layer.
template <class Target>
bool composite_knockout_step(Target& target, std::vector<Layer> const& layers, std::size_t i, std::size_t j,
    WalkContext const& context, std::optional<BackdropSnapshot> const& initial)
{
    Layer const& layer = layers[i];
    if (!initial || !knocks_out_in_list(layers, i, j) || !layer_draws(layer, context)) {
        return false;
    }
    composite_knockout_layer(target, layer, layer_bounds_with_override(layer, context.overrides),
        mask_bounds_override(layer, context.overrides), *initial,
        [&](ScratchTarget& scratch) { composite_layer(scratch, layer, context, nullptr); });
    return true;
}

template <class Target>
void composite_layers(Target& target, std::vector<Layer> const& layers, WalkContext const& context)
{
    std::size_t const n = layers.size();
    std::optional<BackdropSnapshot> const initial = list_knockout_backdrop(target, layers, 0, n, context);
    std::size_t i = 0;
    while (i < n) {
        Layer const& layer = layers[i];
        std::size_t const j = clipping_group_end(layers, i);
        if (composite_knockout_step(target, layers, i, j, context, initial)) {
            ++i;
            continue;
        }
        if (j == i + 1) {
            composite_layer(target, layer, context, nullptr);
            ++i;
            continue;
        }
        composite_clipping_group(target, layers, i, j, context);
        i = j;
    }
}

template <class Target>
void composite_layers(Target& target, std::vector<Layer> const& layers, Rect clip,
    LayerBoundsOverrides const* overrides, bool strict, StyleMaskProvider const* style_masks,
    PatternStore const* patterns)
{
    // Every step of an unstyled walk works pixel by pixel, so a walk strip by
    // strip gives the same bytes with the target's strip kept in cache.
    // Layer styles compute their masks for the clip they draw into, and are
    // walked whole.
    if (layers_have_layer_styles(layers)) {
        composite_layers(target, layers, WalkContext{clip, overrides, strict, style_masks, patterns});
        return;
    }
    for (Rect const& strip : walk_strips(clip)) {
        composite_layers(target, layers, WalkContext{strip, overrides, strict, style_masks, patterns});
    }
}

} // namespace velmor::render_detail
