#pragma once

#include "core/pixels/blend_mode.h"
#include "core/pixels/colors.h"
#include "core/model/layer.h"
#include "core/model/layer_effects.h"
#include "core/model/pattern_store.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "render/effects/pattern_sampler.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace velmor::render_detail {

// The rect a gradient overlay is laid over: the layer rect, or with
// align-with-layer the bounds of the layer's visible pixels when it has any.
Rect gradient_overlay_reference(Layer const& layer, PixelBuffer const& pixels, Rect layer_rect,
    LayerStyleGradient const& gradient);

// One overlay prepared for one render call. The overlays recolour the layer
// inside its own alpha (with its layer mask) and never reach outside the
// layer rect; they are painted a row at a time, so no plane the size of the
// render rect is ever held.
class OverlayRows {
public:
    static OverlayRows color(Layer const& layer, PixelBuffer const& pixels, Rect render_rect, Rect layer_rect,
        ColorOverlayEffect const& effect, std::optional<Rect> const& placement);
    static OverlayRows gradient(Layer const& layer, PixelBuffer const& pixels, Rect render_rect, Rect layer_rect,
        GradientOverlayEffect const& effect, std::optional<Rect> const& placement);
    // Nothing to paint without a store, or when the store lacks the pattern.
    static OverlayRows pattern(Layer const& layer, PixelBuffer const& pixels, Rect render_rect, Rect layer_rect,
        PatternOverlayEffect const& effect, std::optional<Rect> const& placement, PatternStore const* patterns);

    // Where the overlay paints; empty when it paints nothing.
    Rect rect() const { return rect_; }
    BlendMode blend_mode() const { return mode_; }
    // How much (0..1, 0 meaning untouched, every opacity applied) of which
    // colour each pixel of row y of rect() receives.
    void paint_row(int y, std::vector<float>& amount, std::vector<RgbColor>& color) const;

private:
    enum class Fill { color, gradient, pattern };

    OverlayRows(Layer const& layer, PixelBuffer const& pixels, Rect layer_rect, std::optional<Rect> const& placement,
        Fill fill);
    // Takes the effect's mode and opacity and the part of the render rect it
    // paints; false when it paints nothing.
    bool paints(Rect render_rect, bool enabled, BlendMode mode, float opacity);

    Layer const* layer_;
    PixelBuffer const* pixels_;
    Rect layer_rect_;
    std::optional<Rect> placement_;
    Fill fill_;
    Rect rect_;
    BlendMode mode_ = BlendMode::normal;
    float opacity_ = 0.0f;
    RgbColor color_;
    LayerStyleGradient const* gradient_ = nullptr;
    Rect reference_;
    std::optional<PatternSampler> sampler_;
};

// Writes an overlay through the target's pixel blend, which takes
// (x, y, colour, blend mode, amount).
template <typename Blend>
void draw_overlay_rows(OverlayRows const& rows, Blend&& blend)
{
    Rect const r = rows.rect();
    if (r.empty()) {
        return;
    }
    std::vector<float> amount;
    std::vector<RgbColor> color;
    for (int y = r.y; y < r.y + r.height; ++y) {
        rows.paint_row(y, amount, color);
        for (int x = 0; x < r.width; ++x) {
            std::size_t const i = std::size_t(x);
            if (amount[i] > 0.0f) {
                blend(r.x + x, y, color[i], rows.blend_mode(), amount[i]);
            }
        }
    }
}

template <typename Blend>
void render_color_overlay(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, ColorOverlayEffect const& effect, std::optional<Rect> const& placement)
{
    draw_overlay_rows(OverlayRows::color(layer, pixels, render_rect, layer_rect, effect, placement), blend);
}

template <typename Blend>
void render_gradient_overlay(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, GradientOverlayEffect const& effect, std::optional<Rect> const& placement)
{
    draw_overlay_rows(OverlayRows::gradient(layer, pixels, render_rect, layer_rect, effect, placement), blend);
}

template <typename Blend>
void render_pattern_overlay(Blend&& blend, Layer const& layer, PixelBuffer const& pixels, Rect render_rect,
    Rect layer_rect, PatternOverlayEffect const& effect, std::optional<Rect> const& placement,
    PatternStore const* patterns)
{
    draw_overlay_rows(OverlayRows::pattern(layer, pixels, render_rect, layer_rect, effect, placement, patterns),
        blend);
}

} // namespace velmor::render_detail
