#pragma once

#include "core/pixels/blend_mode.h"
#include "core/pixels/colors.h"
#include "core/model/layer_style_gradient.h"
#include "core/adjust/style_contour.h"

#include <cstdint>
#include <string>

namespace velmor {

// The effect records of a layer style. Each is a plain value; the defaults
// are what a newly created instance gets. Opacities are 0..1, angles degrees,
// distances and sizes pixels, spread and choke percent, depths, scales and
// ranges fractions (1.0 = 100 %).

struct DropShadowEffect {
    bool enabled = true;
    BlendMode blend_mode = BlendMode::multiply;
    RgbColor color{0, 0, 0};
    float opacity = 0.75f;
    float angle = 120.0f;
    float distance = 5.0f;
    float spread = 0.0f;
    float size = 5.0f;
    bool use_global_light = false;

    friend bool operator==(DropShadowEffect const&, DropShadowEffect const&) = default;
};

struct InnerShadowEffect {
    bool enabled = true;
    BlendMode blend_mode = BlendMode::multiply;
    RgbColor color{0, 0, 0};
    float opacity = 0.75f;
    float angle = 120.0f;
    float distance = 5.0f;
    float choke = 0.0f;
    float size = 5.0f;
    bool use_global_light = false;

    friend bool operator==(InnerShadowEffect const&, InnerShadowEffect const&) = default;
};

struct OuterGlowEffect {
    bool enabled = true;
    // A new instance blends normally; a Photoshop descriptor without a mode
    // means screen, which its reader sets itself.
    BlendMode blend_mode = BlendMode::normal;
    RgbColor color{255, 255, 190};
    float opacity = 0.75f;
    float spread = 0.0f;
    float size = 5.0f;

    friend bool operator==(OuterGlowEffect const&, OuterGlowEffect const&) = default;
};

struct InnerGlowEffect {
    bool enabled = true;
    BlendMode blend_mode = BlendMode::screen;
    RgbColor color{255, 255, 190};
    float opacity = 0.75f;
    float choke = 0.0f;
    float size = 5.0f;
    bool source_edge = true; // true: from the edges ("Edge"); false: from the centre ("Center")

    friend bool operator==(InnerGlowEffect const&, InnerGlowEffect const&) = default;
};

struct ColorOverlayEffect {
    bool enabled = true;
    BlendMode blend_mode = BlendMode::normal;
    RgbColor color{255, 0, 0};
    float opacity = 1.0f;

    friend bool operator==(ColorOverlayEffect const&, ColorOverlayEffect const&) = default;
};

struct GradientOverlayEffect {
    bool enabled = true;
    BlendMode blend_mode = BlendMode::normal;
    float opacity = 1.0f;
    LayerStyleGradient gradient = default_gradient_overlay_gradient();

    friend bool operator==(GradientOverlayEffect const&, GradientOverlayEffect const&) = default;
};

// The first built-in procedural pattern, which a new pattern overlay shows.
inline constexpr char const* default_overlay_pattern_name = "Checkerboard";
inline constexpr char const* default_overlay_pattern_id = "c4a11e00-0001-4b1d-9c3e-7a7c9e55b001";

struct PatternOverlayEffect {
    bool enabled = true;
    BlendMode blend_mode = BlendMode::normal;
    float opacity = 1.0f;
    float scale = 1.0f;
    // The name is kept for display and for the Photoshop descriptor; the id
    // names an entry of the document's pattern store (empty: no pattern). An
    // id the store lacks is legal: the effect then draws nothing.
    std::string pattern_name = default_overlay_pattern_name;
    std::string pattern_id = default_overlay_pattern_id;
    float angle = 0.0f;
    bool link_with_layer = true;
    float phase_x = 0.0f;
    float phase_y = 0.0f;

    friend bool operator==(PatternOverlayEffect const&, PatternOverlayEffect const&) = default;
};

enum class StrokePosition : std::int32_t {
    outside = 0,
    inside = 1,
    center = 2,
};

enum class StrokeFillType : std::int32_t {
    color = 0,
    gradient = 1,
};

struct StrokeEffect {
    bool enabled = true;
    BlendMode blend_mode = BlendMode::normal;
    // A new instance is red; a Photoshop descriptor without a colour means
    // black, which its reader sets itself.
    RgbColor color{255, 0, 0};
    float opacity = 1.0f;
    float size = 3.0f;
    StrokePosition position = StrokePosition::outside;
    StrokeFillType fill_type = StrokeFillType::color;
    LayerStyleGradient gradient; // used when fill_type is gradient

    friend bool operator==(StrokeEffect const&, StrokeEffect const&) = default;
};

enum class BevelStyle : std::int32_t {
    inner_bevel = 0,
    outer_bevel = 1,
    emboss = 2,
    pillow_emboss = 3,
    stroke_emboss = 4,
};

enum class BevelTechnique : std::int32_t {
    smooth = 0,
    chisel_hard = 1,
    chisel_soft = 2,
};

// Bevel and Emboss with its Contour and Texture sub-effects.
struct BevelEffect {
    bool enabled = true;
    BlendMode highlight_blend_mode = BlendMode::screen;
    RgbColor highlight_color{255, 255, 255};
    float highlight_opacity = 0.75f;
    BlendMode shadow_blend_mode = BlendMode::multiply;
    RgbColor shadow_color{0, 0, 0};
    float shadow_opacity = 0.75f;
    float angle = 120.0f;
    float altitude = 30.0f;
    float depth = 1.0f;
    float size = 5.0f;
    bool direction_up = true;
    bool use_global_light = false;
    BevelStyle bevel_style = BevelStyle::inner_bevel;
    BevelTechnique technique = BevelTechnique::smooth;
    float soften = 0.0f;
    StyleContour gloss_contour;
    bool gloss_anti_aliased = false;
    bool use_contour = false;
    StyleContour contour;
    bool contour_anti_aliased = false;
    float contour_range = 0.5f;
    bool use_texture = false;
    std::string texture_pattern_name;
    std::string texture_pattern_id;
    float texture_scale = 1.0f;
    float texture_depth = 1.0f; // signed
    bool texture_invert = false;
    bool texture_link_with_layer = true;
    float texture_phase_x = 0.0f;
    float texture_phase_y = 0.0f;

    friend bool operator==(BevelEffect const&, BevelEffect const&) = default;
};

// A satin is always drawn with the identity contour, not anti-aliased.
// `custom_contour_preserved` records that the Photoshop file's own satin
// contour differed, so the user can be told; the contour and its
// anti-aliasing are kept so that saving writes the satin back as it was read.
struct SatinEffect {
    bool enabled = true;
    BlendMode blend_mode = BlendMode::multiply;
    RgbColor color{0, 0, 0};
    float opacity = 0.5f;
    float angle = 19.0f;
    float distance = 11.0f;
    float size = 14.0f;
    bool invert = true;
    bool custom_contour_preserved = false;
    StyleContour contour;
    bool contour_anti_aliased = false;

    friend bool operator==(SatinEffect const&, SatinEffect const&) = default;
};

} // namespace velmor
