#pragma once

#include "core/model/layer_effects.h"
#include "core/model/layer_style_gradient.h"
#include "core/adjust/style_contour.h"

#include <vector>

namespace velmor {

// The effects drawn around and over a layer's pixels. Each list holds any
// number of instances of its kind, drawn first to last; the ten lists keep
// this order wherever a style is copied, read or written.
struct LayerStyle {
    bool show_effects = true;        // the master switch
    bool mask_hides_effects = false; // the layer mask clips shadows, glows and strokes
    std::vector<DropShadowEffect> drop_shadows;
    std::vector<InnerShadowEffect> inner_shadows;
    std::vector<OuterGlowEffect> outer_glows;
    std::vector<InnerGlowEffect> inner_glows;
    std::vector<ColorOverlayEffect> color_overlays;
    std::vector<GradientOverlayEffect> gradient_overlays;
    std::vector<PatternOverlayEffect> pattern_overlays;
    std::vector<StrokeEffect> strokes;
    std::vector<BevelEffect> bevels;
    std::vector<SatinEffect> satins;

    // True when no instance of any list is enabled. The two switches are not
    // consulted: whether anything is drawn is the compositor's question.
    bool empty() const;

    friend bool operator==(LayerStyle const&, LayerStyle const&) = default;
};

} // namespace velmor
