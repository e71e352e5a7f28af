#pragma once

#include "core/model/layer.h"
#include "core/model/layer_style.h"
#include "core/model/pattern_store.h"
#include "render/effects/bevel_emboss.h"
#include "render/effects/overlay_effects.h"
#include "render/walk/render_context.h"
#include "render/effects/satin_effect.h"
#include "render/effects/shadow_glow_effects.h"
#include "render/effects/stroke_effect.h"
#include "render/screen/style_step_report.h"
#include "render/targets/target_operations.h"

#include <chrono>
#include <concepts>
#include <optional>
#include <string>
#include <vector>

namespace velmor::render_detail {

// Targets that report the time of every style step (the screen's).
template <class Target>
concept TargetWithStepReport = requires(Target const& target) {
    { target.label() } -> std::convertible_to<std::string const&>;
};

// Runs one step; on a reporting target it is timed and reported whether or
// not it drew anything, so a disabled effect still shows up in the profile.
template <class Target, typename Step>
void run_style_step(Target& target, char const* name, Layer const& layer, Rect rect, Step&& step)
{
    if constexpr (TargetWithStepReport<Target>) {
        auto const start = std::chrono::steady_clock::now();
        step();
        auto const elapsed = std::chrono::steady_clock::now() - start;
        double const ms = double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / 1000000.0;
        report_profile_step(target.label(), name, layer, rect, ms);
    } else {
        step();
    }
}

// What the per-layer composite worked out for the style's steps.
struct StyledLayerInputs {
    Layer const& layer;
    PixelBuffer const& pixels;
    Rect clip;      // the part of the target the effects may draw into
    Rect layer_rect;
    Rect work_rect; // where the layer's own pixels are drawn
    std::optional<Rect> const& mask_placement;
    StyleMaskProvider const* style_masks;
    PatternStore const* patterns;
};

// The layer's style around its own pixels, in a fixed order on every target:
// drop shadows and outer glows under the pixels; the satin masks prepared;
// the parts of the strokes outside the layer's shape; the pixels
// (`draw_pixels(satins)`, which mixes the satins into the layer's colour where
// it can); the satin drawn on its own where it could not; then inner shadows,
// inner glows, pattern, gradient and colour overlays, bevels, the parts of the
// strokes inside the shape and last the stroke embosses, each list first
// record to last.
//
// `after_pixels()` runs once, after the pixels and the satin and before the
// effects drawn over them: the layers clipped to a base go there, under the
// base's inner effects, overlays, bevels and strokes.
template <class Target, typename DrawPixels, typename AfterPixels>
void run_layer_style_pipeline(Target& target, StyledLayerInputs const& in, bool satin_drawn_separately,
    DrawPixels&& draw_pixels, AfterPixels&& after_pixels)
{
    LayerStyle const& style = in.layer.layer_style();
    bool const shown = style.show_effects;
    Layer const& layer = in.layer;
    PixelBuffer const& pixels = in.pixels;
    Rect const clip = in.clip;
    auto blend = [&target](int x, int y, RgbColor color, BlendMode mode, float amount) {
        blend_pixel(target, x, y, Rgb8{color.r, color.g, color.b}, mode, amount);
    };

    if (shown) {
        for (std::size_t i = 0; i < style.drop_shadows.size(); ++i) {
            run_style_step(target, "drop_shadow", layer, clip, [&] {
                render_drop_shadow(target, layer, pixels, clip, in.layer_rect, style.drop_shadows[i],
                    in.mask_placement, in.style_masks, int(i));
            });
        }
        for (std::size_t i = 0; i < style.outer_glows.size(); ++i) {
            run_style_step(target, "outer_glow", layer, clip, [&] {
                render_outer_glow(target, layer, pixels, clip, in.layer_rect, style.outer_glows[i],
                    in.mask_placement, in.style_masks, int(i));
            });
        }
    }

    // Each stroke is worked out once: the part outside the layer's shape
    // goes beneath its pixels, the part inside over everything else.
    std::vector<StrokePaint> strokes(shown ? style.strokes.size() : 0);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        run_style_step(target, "stroke_under", layer, clip, [&] {
            EffectMaskSource const source{layer, pixels, in.layer_rect, in.mask_placement};
            strokes[i] = stroke_paint(source, clip, style.strokes[i], in.style_masks, int(i));
            draw_stroke_paint(blend, strokes[i], style.strokes[i].blend_mode, StrokePass::under_pixels);
        });
    }

    std::vector<SatinMask> satins;
    if (shown && !in.work_rect.empty()) {
        for (std::size_t i = 0; i < style.satins.size(); ++i) {
            SatinEffect const& satin = style.satins[i];
            if (!satin.enabled || !(satin.opacity > 0.0f)) {
                continue;
            }
            run_style_step(target, "satin", layer, clip, [&] {
                collect_satin_mask(satins, pixels, layer, in.layer_rect, in.work_rect, satin, int(i),
                    in.mask_placement, in.style_masks);
            });
        }
    }

    if (!in.work_rect.empty()) {
        run_style_step(target, "base_pixels", layer, in.work_rect, [&] { draw_pixels(satins); });
        if (!satins.empty() && satin_drawn_separately) {
            run_style_step(target, "satin_effect", layer, in.work_rect, [&] {
                composite_satin_masks(blend, layer, pixels, in.work_rect, in.layer_rect, in.mask_placement, satins);
            });
        }
    }

    after_pixels();
    if (!shown) {
        return;
    }
    for (std::size_t i = 0; i < style.inner_shadows.size(); ++i) {
        run_style_step(target, "inner_shadow", layer, clip, [&] {
            render_inner_shadow(target, layer, pixels, clip, in.layer_rect, style.inner_shadows[i], in.mask_placement,
                in.style_masks, int(i));
        });
    }
    for (std::size_t i = 0; i < style.inner_glows.size(); ++i) {
        run_style_step(target, "inner_glow", layer, clip, [&] {
            render_inner_glow(target, layer, pixels, clip, in.layer_rect, style.inner_glows[i], in.mask_placement,
                in.style_masks, int(i));
        });
    }
    for (PatternOverlayEffect const& effect : style.pattern_overlays) {
        run_style_step(target, "pattern_overlay", layer, clip, [&] {
            render_pattern_overlay(blend, layer, pixels, clip, in.layer_rect, effect, in.mask_placement, in.patterns);
        });
    }
    for (GradientOverlayEffect const& effect : style.gradient_overlays) {
        run_style_step(target, "gradient_fill", layer, clip, [&] {
            render_gradient_overlay(blend, layer, pixels, clip, in.layer_rect, effect, in.mask_placement);
        });
    }
    for (ColorOverlayEffect const& effect : style.color_overlays) {
        run_style_step(target, "color_overlay", layer, clip, [&] {
            render_color_overlay(blend, layer, pixels, clip, in.layer_rect, effect, in.mask_placement);
        });
    }
    auto draw_bevels = [&](bool stroke_embosses, char const* step) {
        for (std::size_t i = 0; i < style.bevels.size(); ++i) {
            BevelEffect const& bevel = style.bevels[i];
            if ((bevel.bevel_style == BevelStyle::stroke_emboss) != stroke_embosses) {
                continue;
            }
            run_style_step(target, step, layer, clip, [&] {
                draw_bevel_shading_rows(target,
                    layer_bevel_shading(layer, pixels, clip, in.layer_rect, bevel, in.mask_placement, in.style_masks,
                        int(i), in.patterns, &style.strokes),
                    bevel, layer.opacity());
            });
        }
    };
    draw_bevels(false, "bevel_emboss");
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        run_style_step(target, "stroke", layer, clip, [&] {
            draw_stroke_paint(blend, strokes[i], style.strokes[i].blend_mode, StrokePass::over_pixels);
        });
    }
    draw_bevels(true, "stroke_emboss");
}

} // namespace velmor::render_detail
