/*
 * Holds the table of ready-made layer styles, each row pairing descriptive data with a function
 * that builds the style. Small helper functions fill in one effect each with shared settings, so a
 * preset states only its colours, strengths and sizes, and now and then changes a field
 * afterwards. Listing and lookup work on a copy of the descriptive rows that is made once, while a
 * style is built afresh whenever it is requested by id. Patterns are referred to by name and id
 * only; no pixels are loaded here.
 */
#include "core/presets/builtin_style_presets.h"

#include "core/adjust/style_contour.h"

#include <QtGlobal>

#include <array>
#include <initializer_list>

namespace velmor {
namespace {

// Ties a pattern's name to its id so that the two cannot be mixed up at the call sites. Both must
// repeat a row of the pattern tables exactly; the compiler does not check this, so changing an id
// there means changing it here.
struct PatternRef {
    char const* name;
    char const* id;
};

// Procedural patterns (computed) and photo patterns (image resources).
constexpr PatternRef brushed_metal{"Brushed Metal", "c4a11e00-0008-4b1d-9c3e-7a7c9e55b008"};
constexpr PatternRef bumps{"Bumps", "c4a11e00-0009-4b1d-9c3e-7a7c9e55b009"};
// Ids that begin with f0705a00 belong to photo textures, which exist only if their image resource
// is present; those that begin with c4a11e00 are computed and need no resource.
constexpr PatternRef fine_wood_grain{"Fine Wood Grain", "f0705a00-0001-4c8b-9e3d-2a5b6c77e001"};
constexpr PatternRef dark_walnut{"Dark Walnut", "f0705a00-0002-4c8b-9e3d-2a5b6c77e002"};
constexpr PatternRef oak_veneer{"Oak Veneer", "f0705a00-0003-4c8b-9e3d-2a5b6c77e003"};
constexpr PatternRef weathered_wood{"Weathered Wood", "f0705a00-0004-4c8b-9e3d-2a5b6c77e004"};
constexpr PatternRef old_planks{"Old Planks", "f0705a00-0005-4c8b-9e3d-2a5b6c77e005"};
constexpr PatternRef tree_bark{"Tree Bark", "f0705a00-0007-4c8b-9e3d-2a5b6c77e007"};
constexpr PatternRef weathered_marble{"Weathered Marble", "f0705a00-0008-4c8b-9e3d-2a5b6c77e008"};
constexpr PatternRef slate_slabs{"Slate Slabs", "f0705a00-0009-4c8b-9e3d-2a5b6c77e009"};
constexpr PatternRef granite_blocks{"Granite Blocks", "f0705a00-000a-4c8b-9e3d-2a5b6c77e00a"};
constexpr PatternRef coarse_rust{"Coarse Rust", "f0705a00-000c-4c8b-9e3d-2a5b6c77e00c"};
constexpr PatternRef steel_plate{"Steel Plate", "f0705a00-000d-4c8b-9e3d-2a5b6c77e00d"};
constexpr PatternRef brown_leather{"Brown Leather", "f0705a00-000e-4c8b-9e3d-2a5b6c77e00e"};
constexpr PatternRef snow{"Snow", "f0705a00-0012-4c8b-9e3d-2a5b6c77e012"};
constexpr PatternRef cracked_earth{"Cracked Earth", "f0705a00-0013-4c8b-9e3d-2a5b6c77e013"};

// The shared settings of each kind of instance; the table below gives only
// what differs from them.

DropShadowEffect drop_shadow(RgbColor color, float opacity, float distance, float size,
    BlendMode mode = BlendMode::multiply, float angle = 120.0f)
{
    // The numeric parameters are all floats, so swapping distance and size compiles without a
    // warning. The order is opacity, distance, size, and opacity runs from 0 to 1.
    DropShadowEffect e;
    e.blend_mode = mode;
    e.color = color;
    e.opacity = opacity;
    e.angle = angle;
    e.distance = distance;
    e.spread = 0.0f;
    e.size = size;
    // With global light off, each shadow keeps its own angle, which Arcade Cabinet (135) and Comic
    // Pow (128) rely on.
    e.use_global_light = false;
    return e;
}

InnerShadowEffect inner_shadow(RgbColor color, float opacity, float distance, float size)
{
    InnerShadowEffect e;
    // Multiply can only darken, so the colour given should be dark; white would leave the layer
    // unchanged.
    e.blend_mode = BlendMode::multiply;
    e.color = color;
    e.opacity = opacity;
    e.angle = 120.0f;
    e.distance = distance;
    e.choke = 0.0f;
    e.size = size;
    e.use_global_light = false;
    return e;
}

OuterGlowEffect outer_glow(RgbColor color, float opacity, float size, float spread = 0.0f)
{
    OuterGlowEffect e;
    // Screen can only lighten: a black glow would have no effect, and on a white backdrop no glow
    // shows at all.
    e.blend_mode = BlendMode::screen;
    e.color = color;
    e.opacity = opacity;
    // The parameter order is size and then spread, so outer_glow(colour, 0.85f, 16, 8) means size
    // 16 with spread 8.
    e.spread = spread;
    e.size = size;
    return e;
}

InnerGlowEffect inner_glow(RgbColor color, float opacity, float size)
{
    InnerGlowEffect e;
    e.blend_mode = BlendMode::screen;
    e.color = color;
    e.opacity = opacity;
    e.choke = 0.0f;
    e.size = size;
    // The glow starts at the edge of the shape and fades inwards, rather than spreading from its
    // centre.
    e.source_edge = true;
    return e;
}

ColorOverlayEffect color_overlay(RgbColor color)
{
    ColorOverlayEffect e;
    // Normal mode at full opacity replaces the layer's own colours completely. The gradient and
    // pattern overlays do the same, which is why no preset combines two of these kinds.
    e.blend_mode = BlendMode::normal;
    e.color = color;
    e.opacity = 1.0f;
    return e;
}

// The member order is what lets the table write {0.45f, {201, 138, 43}}. The midpoint may be left
// out; only Chrome Bumper and Space Cadet set one.
struct StopSpec {
    float location;
    RgbColor color;
    float midpoint = 0.5f;
};

LayerStyleGradient overlay_gradient(std::initializer_list<StopSpec> stops)
{
    // Builds the gradient for overlays and also for the gradient stroke in Royal Decree, so a
    // change here reaches both.
    LayerStyleGradient g;
    g.name = "Custom";
    g.form = LayerStyleGradientForm::solid;
    g.smoothness = 4096;
    g.gradient_style = LayerStyleGradientStyle::linear;
    g.angle = 90.0f;
    g.scale = 1.0f;
    g.reverse = false;
    g.dither = false;
    g.interpolation = GradientInterpolation::classic;
    g.align_with_layer = true;
    g.offset_x = 0.0f;
    g.offset_y = 0.0f;
    // Stops are taken in the order given, without sorting or checking, so callers list them by
    // rising location from 0 to 1. They are copied because the initializer list does not outlive
    // the calling expression.
    for (StopSpec const& stop : stops) {
        g.color_stops.push_back(
           StyleGradientColorStop{stop.location, stop.color, stop.midpoint, StyleGradientStopKind::user_color});
    }
    // Two fully opaque stops at the ends keep the whole gradient solid; transparency comes only
    // from the effect's own opacity.
    g.opacity_stops = {GradientAlphaStop{0.0f, 1.0f, 0.5f}, GradientAlphaStop{1.0f, 1.0f, 0.5f}};
    return g;
}

GradientOverlayEffect gradient_overlay(std::initializer_list<StopSpec> stops)
{
    GradientOverlayEffect e;
    e.blend_mode = BlendMode::normal;
    e.opacity = 1.0f;
    e.gradient = overlay_gradient(stops);
    return e;
}

PatternOverlayEffect pattern_overlay(PatternRef pattern, float scale)
{
    PatternOverlayEffect e;
    e.blend_mode = BlendMode::normal;
    e.opacity = 1.0f;
    // The photo textures are used at 0.5 and the computed Brushed Metal at 1.0.
    e.scale = scale;
    // Only the reference is stored, and nothing verifies that the pattern exists, so a mistyped id
    // would go unnoticed at this point.
    e.pattern_name = pattern.name;
    e.pattern_id = pattern.id;
    e.angle = 0.0f;
    e.link_with_layer = true;
    e.phase_x = 0.0f;
    e.phase_y = 0.0f;
    return e;
}

StrokeEffect stroke(RgbColor color, float size, StrokePosition position = StrokePosition::outside,
    float opacity = 1.0f)
{
    StrokeEffect e;
    e.blend_mode = BlendMode::normal;
    e.color = color;
    e.opacity = opacity;
    e.size = size;
    e.position = position;
    // The stroke is a solid colour by default and its gradient is left empty. A caller that wants
    // a gradient stroke has to set both fields afterwards.
    e.fill_type = StrokeFillType::color;
    e.gradient = LayerStyleGradient{};
    return e;
}

BevelEffect bevel(RgbColor highlight, float highlight_opacity, RgbColor shadow, float shadow_opacity, float depth,
    float size)
{
    BevelEffect e;
    // The highlight is screened and the shadow multiplied, so the lit side can only become lighter
    // and the other side only darker, whatever fill lies below.
    e.highlight_blend_mode = BlendMode::screen;
    e.highlight_color = highlight;
    e.highlight_opacity = highlight_opacity;
    e.shadow_blend_mode = BlendMode::multiply;
    e.shadow_color = shadow;
    e.shadow_opacity = shadow_opacity;
    e.angle = 120.0f;
    e.altitude = 30.0f;
    e.depth = depth;
    e.size = size;
    e.direction_up = true;
    e.use_global_light = false;
    e.bevel_style = BevelStyle::inner_bevel;
    e.technique = BevelTechnique::smooth;
    e.soften = 0.0f;
    // Starts with the default contour and no texture. Chrome Bumper replaces the contour, and
    // textured() switches the texture on.
    e.gloss_contour = StyleContour{};
    e.gloss_anti_aliased = false;
    e.use_contour = false;
    e.contour_range = 0.5f;
    e.use_texture = false;
    return e;
}

BevelEffect textured(BevelEffect e, PatternRef pattern, float scale, float depth)
{
    // Works on its own copy of the bevel and returns it, so it can wrap a bevel() call directly.
    // Everything but the texture fields passes through unchanged.
    e.use_texture = true;
    e.texture_pattern_name = pattern.name;
    // This pattern shapes the relief only; the visible surface comes from a separate pattern
    // overlay, which may use another pattern.
    e.texture_pattern_id = pattern.id;
    e.texture_scale = scale;
    e.texture_depth = depth;
    e.texture_invert = false;
    e.texture_link_with_layer = true;
    e.texture_phase_x = 0.0f;
    e.texture_phase_y = 0.0f;
    return e;
}

SatinEffect satin(RgbColor color, float opacity, float distance, float size)
{
    SatinEffect e;
    // Screen makes the satin a sheen that lightens, so the presets pass it pale colours.
    e.blend_mode = BlendMode::screen;
    e.color = color;
    e.opacity = opacity;
    e.angle = 19.0f;
    e.distance = distance;
    e.size = size;
    e.invert = true;
    e.custom_contour_preserved = false;
    return e;
}

// build is a plain function pointer, so the lambdas in the table must not capture anything. The
// style is made only when it is asked for, not when the table is set up.
struct StyleDefinition {
    BuiltinStylePreset row;
    LayerStyle (*build)();
};

// clang-format off
StyleDefinition const definitions[] = {
    {{"57a1e500-0001-4c6d-8f2a-9b3d4e55c001", QT_TRANSLATE_NOOP("QObject", "Adventure"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        // The effect lists may hold several entries of one kind; a list that a preset does not set
        // keeps its default.
        LayerStyle s;
        // Size 0 gives a shadow with a hard edge, here moved by 7; Soft Shadow, with size 10,
        // shows the blurred kind.
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.9f, 7, 0)};
        s.gradient_overlays = {gradient_overlay({{0.0f, {122, 59, 16}}, {0.45f, {201, 138, 43}}, {0.78f, {244, 212, 120}}, {1.0f, {255, 242, 184}}})};
        s.strokes = {stroke({58, 31, 10}, 3)};
        s.bevels = {bevel({255, 255, 255}, 0.6f, {64, 38, 10}, 0.6f, 1.5f, 3)};
        return s;
    }},
    {{"57a1e500-0002-4c6d-8f2a-9b3d4e55c002", QT_TRANSLATE_NOOP("QObject", "Hack the Gibson"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        // The glow and the fill below share one green, so a change of colour has to be made in
        // both places.
        s.outer_glows = {outer_glow({0, 255, 65}, 0.85f, 16, 8)};
        s.inner_glows = {inner_glow({200, 255, 200}, 0.6f, 4)};
        s.color_overlays = {color_overlay({0, 255, 65})};
        return s;
    }},
    {{"57a1e500-0003-4c6d-8f2a-9b3d4e55c003", QT_TRANSLATE_NOOP("QObject", "A Galaxy Far Away"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.color_overlays = {color_overlay({255, 232, 31})};
        // With no shadow or glow in this style, the black outline alone separates the yellow from
        // a light backdrop.
        s.strokes = {stroke({0, 0, 0}, 3)};
        return s;
    }},
    {{"57a1e500-0004-4c6d-8f2a-9b3d4e55c004", QT_TRANSLATE_NOOP("QObject", "Neon Nights"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        // Size 24 makes this the widest glow in the table; its pink is a shade deeper than that of
        // the fill.
        s.outer_glows = {outer_glow({255, 64, 190}, 0.9f, 24, 10)};
        s.inner_glows = {inner_glow({255, 214, 240}, 0.75f, 6)};
        s.color_overlays = {color_overlay({255, 72, 196})};
        return s;
    }},
    {{"57a1e500-0005-4c6d-8f2a-9b3d4e55c005", QT_TRANSLATE_NOOP("QObject", "Arcade Cabinet"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        // Two hard copies at the same angle, at distances 4 and 8, form a stepped trail. Normal
        // mode is needed because multiplied neon colours would vanish on a dark backdrop.
        s.drop_shadows = {drop_shadow({0, 229, 255}, 1.0f, 4, 0, BlendMode::normal, 135),
            drop_shadow({255, 43, 214}, 1.0f, 8, 0, BlendMode::normal, 135)};
        s.color_overlays = {color_overlay({255, 255, 255})};
        return s;
    }},
    {{"57a1e500-0006-4c6d-8f2a-9b3d4e55c006", QT_TRANSLATE_NOOP("QObject", "Chrome Bumper"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.6f, 5, 8)};
        // The drop from a pale tone at 0.42 to a near-black one at 0.52 draws the horizon line
        // typical of chrome, and the low midpoint of 0.12 shifts the blend off centre.
        s.gradient_overlays = {gradient_overlay({{0.0f, {124, 90, 46}}, {0.42f, {216, 201, 163}}, {0.52f, {31, 42, 51}, 0.12f},
            {0.78f, {143, 180, 204}}, {1.0f, {223, 234, 242}}})};
        s.strokes = {stroke({27, 34, 43}, 2)};
        BevelEffect chrome = bevel({255, 255, 255}, 0.85f, {0, 0, 0}, 0.7f, 2.0f, 5);
        // If the contour is not found, the bevel keeps the default contour that bevel() gave it,
        // so the style still works but loses its ringed gloss.
        if (BuiltinContourPreset const* ring = find_builtin_contour_preset("contour.ring")) {
            chrome.gloss_contour = ring->contour;
        }
        chrome.gloss_anti_aliased = true;
        s.bevels = {chrome};
        return s;
    }},
    {{"57a1e500-0007-4c6d-8f2a-9b3d4e55c007", QT_TRANSLATE_NOOP("QObject", "Liquid Gold"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.55f, 5, 7)};
        s.inner_glows = {inner_glow({255, 220, 120}, 0.45f, 6)};
        s.gradient_overlays = {gradient_overlay({{0.0f, {138, 90, 14}}, {0.5f, {232, 185, 60}}, {0.8f, {255, 224, 138}}, {1.0f, {255, 246, 201}}})};
        // Depth 2.2 and size 8 are the largest bevel values in the table and give the thick,
        // rounded look.
        s.bevels = {bevel({255, 255, 255}, 0.8f, {74, 47, 5}, 0.75f, 2.2f, 8)};
        return s;
    }},
    {{"57a1e500-0008-4c6d-8f2a-9b3d4e55c008", QT_TRANSLATE_NOOP("QObject", "Ice Cold"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.outer_glows = {outer_glow({120, 200, 255}, 0.6f, 12)};
        s.inner_glows = {inner_glow({255, 255, 255}, 0.7f, 5)};
        s.gradient_overlays = {gradient_overlay({{0.0f, {74, 166, 216}}, {0.55f, {178, 226, 248}}, {1.0f, {238, 250, 255}}})};
        // The pale glow disappears on a white backdrop, so the blue outline is what keeps the edge
        // visible there.
        s.strokes = {stroke({159, 217, 242}, 2)};
        s.bevels = {bevel({255, 255, 255}, 0.75f, {38, 90, 128}, 0.5f, 1.4f, 4)};
        return s;
    }},
    {{"57a1e500-0009-4c6d-8f2a-9b3d4e55c009", QT_TRANSLATE_NOOP("QObject", "Molten Core"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.outer_glows = {outer_glow({255, 120, 0}, 0.8f, 18, 6)};
        s.inner_glows = {inner_glow({255, 230, 120}, 0.6f, 5)};
        // This gradient runs from bright at 0 to dark at 1, the reverse of Adventure or Liquid
        // Gold; reversing the stops would put the hot end on the other side.
        s.gradient_overlays = {gradient_overlay({{0.0f, {255, 223, 94}}, {0.4f, {255, 138, 0}}, {0.75f, {224, 48, 0}}, {1.0f, {138, 13, 0}}})};
        s.strokes = {stroke({90, 16, 4}, 2)};
        return s;
    }},
    {{"57a1e500-000a-4c6d-8f2a-9b3d4e55c00a", QT_TRANSLATE_NOOP("QObject", "Toxic Ooze"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.outer_glows = {outer_glow({110, 255, 40}, 0.7f, 14)};
        s.gradient_overlays = {gradient_overlay({{0.0f, {31, 122, 8}}, {0.6f, {94, 196, 17}}, {1.0f, {200, 255, 60}}})};
        s.strokes = {stroke({20, 60, 8}, 3)};
        // The pale satin adds wet-looking streaks over the gradient, which on its own would look
        // flat.
        s.satins = {satin({230, 255, 150}, 0.5f, 8, 10)};
        return s;
    }},
    {{"57a1e500-000b-4c6d-8f2a-9b3d4e55c00b", QT_TRANSLATE_NOOP("QObject", "Midnight Horror"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.9f, 6, 0)};
        // Black multiplied at 0.85 leaves 15 percent of the fill where the shadow is full: the red
        // 143 drops to about 21.
        s.inner_shadows = {inner_shadow({0, 0, 0}, 0.85f, 6, 8)};
        s.color_overlays = {color_overlay({143, 15, 15})};
        return s;
    }},
    {{"57a1e500-000c-4c6d-8f2a-9b3d4e55c00c", QT_TRANSLATE_NOOP("QObject", "Wanted Poster"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        // A light tan shadow in normal mode covers the backdrop like a second sheet; multiplied,
        // it would hardly show on a dark one.
        s.drop_shadows = {drop_shadow({196, 164, 110}, 1.0f, 5, 0, BlendMode::normal)};
        s.color_overlays = {color_overlay({120, 66, 18})};
        s.strokes = {stroke({58, 30, 8}, 3)};
        return s;
    }},
    {{"57a1e500-000d-4c6d-8f2a-9b3d4e55c00d", QT_TRANSLATE_NOOP("QObject", "Comic Pow"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        // The mode repeats the default only because angle comes after it in the parameter list.
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.9f, 7, 0, BlendMode::multiply, 128)};
        s.color_overlays = {color_overlay({255, 205, 0})};
        // One stroke lies inside the edge and one outside, so they meet at the outline instead of
        // overlapping, forming a red band of 3 and a white band of 6.
        s.strokes = {stroke({226, 6, 44}, 3, StrokePosition::inside), stroke({255, 255, 255}, 6)};
        return s;
    }},
    {{"57a1e500-000e-4c6d-8f2a-9b3d4e55c00e", QT_TRANSLATE_NOOP("QObject", "Bubble Pop"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        // A pink shadow tints instead of greying: on white, green falls from 255 to 0.6 x 255 +
        // 0.4 x 60 = 177, while red barely changes.
        s.drop_shadows = {drop_shadow({233, 60, 140}, 0.4f, 4, 6)};
        s.gradient_overlays = {gradient_overlay({{0.0f, {255, 90, 168}}, {0.6f, {255, 138, 194}}, {1.0f, {255, 209, 232}}})};
        s.strokes = {stroke({255, 255, 255}, 3)};
        s.bevels = {bevel({255, 255, 255}, 0.8f, {150, 30, 90}, 0.55f, 1.8f, 7)};
        s.satins = {satin({255, 255, 255}, 0.35f, 6, 12)};
        return s;
    }},
    {{"57a1e500-000f-4c6d-8f2a-9b3d4e55c00f", QT_TRANSLATE_NOOP("QObject", "Saturday Cartoon"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.5f, 6, 6)};
        s.color_overlays = {color_overlay({255, 150, 26})};
        // The white outline keeps the orange fill apart from the shadow, which is drawn in black
        // at half strength.
        s.strokes = {stroke({255, 255, 255}, 5)};
        return s;
    }},
    {{"57a1e500-0010-4c6d-8f2a-9b3d4e55c010", QT_TRANSLATE_NOOP("QObject", "Space Cadet"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.outer_glows = {outer_glow({0, 229, 255}, 0.65f, 10, 4)};
        // Blue turns almost black between 0.48 and 0.52, a much tighter step than in Chrome
        // Bumper, so the horizon looks like a hard line.
        s.gradient_overlays = {gradient_overlay({{0.0f, {13, 32, 54}}, {0.48f, {59, 116, 168}}, {0.52f, {11, 26, 44}, 0.1f}, {1.0f, {95, 182, 232}}})};
        s.strokes = {stroke({8, 20, 34}, 2)};
        return s;
    }},
    {{"57a1e500-0011-4c6d-8f2a-9b3d4e55c011", QT_TRANSLATE_NOOP("QObject", "Royal Decree"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.6f, 5, 8)};
        s.gradient_overlays = {gradient_overlay({{0.0f, {58, 16, 80}}, {0.5f, {122, 47, 160}}, {1.0f, {184, 120, 216}}})};
        StrokeEffect gold = stroke({0, 0, 0}, 3);
        // Both fields have to change: with fill_type alone, the stroke would use the empty
        // gradient set by stroke().
        gold.fill_type = StrokeFillType::gradient;
        // The first and last stops are the same dark gold, so the band is brightest in the middle
        // and matches at both ends.
        gold.gradient = overlay_gradient({{0.0f, {138, 90, 14}}, {0.5f, {242, 207, 92}}, {1.0f, {138, 90, 14}}});
        s.strokes = {gold};
        return s;
    }},
    {{"57a1e500-0012-4c6d-8f2a-9b3d4e55c012", QT_TRANSLATE_NOOP("QObject", "Stamped Steel"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.6f, 4, 5)};
        s.pattern_overlays = {pattern_overlay(brushed_metal, 1.0f)};
        s.strokes = {stroke({30, 34, 40}, 2)};
        // The surface shows Brushed Metal while the relief comes from Bumps. Both are computed
        // patterns, so this style needs no image resource.
        s.bevels = {textured(bevel({255, 255, 255}, 0.75f, {20, 24, 30}, 0.65f, 1.6f, 5), bumps, 1.0f, 0.5f)};
        return s;
    }},
    {{"57a1e500-0013-4c6d-8f2a-9b3d4e55c013", QT_TRANSLATE_NOOP("QObject", "Honey Drip"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({120, 70, 10}, 0.5f, 4, 6)};
        s.inner_glows = {inner_glow({255, 200, 90}, 0.5f, 5)};
        s.gradient_overlays = {gradient_overlay({{0.0f, {122, 74, 8}}, {0.5f, {216, 145, 42}}, {1.0f, {255, 217, 128}}})};
        s.bevels = {bevel({255, 255, 255}, 0.6f, {110, 62, 8}, 0.5f, 1.2f, 3)};
        // A cream satin over the amber gradient gives the translucent sheen; the bevel is kept
        // shallow at 1.2 so that it does not compete.
        s.satins = {satin({255, 240, 180}, 0.5f, 10, 12)};
        return s;
    }},
    {{"57a1e500-0014-4c6d-8f2a-9b3d4e55c014", QT_TRANSLATE_NOOP("QObject", "Blueprint"), QT_TRANSLATE_NOOP("QObject", "Text"), 1}, [] {
        LayerStyle s;
        s.outer_glows = {outer_glow({200, 230, 255}, 0.55f, 9)};
        s.color_overlays = {color_overlay({255, 255, 255})};
        // The position is written out, although it is the default, because opacity is the
        // parameter after it.
        s.strokes = {stroke({255, 255, 255}, 2, StrokePosition::outside, 0.85f)};
        return s;
    }},
    {{"57a1e500-0015-4c6d-8f2a-9b3d4e55c015", QT_TRANSLATE_NOOP("QObject", "Soft Shadow"), QT_TRANSLATE_NOOP("QObject", "Basics"), 1}, [] {
        LayerStyle s;
        // There is no overlay here, nor in the other Basics presets, so the layer keeps its own
        // colours and gains only the effect.
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.55f, 6, 10)};
        return s;
    }},
    {{"57a1e500-0016-4c6d-8f2a-9b3d4e55c016", QT_TRANSLATE_NOOP("QObject", "Sticker Outline"), QT_TRANSLATE_NOOP("QObject", "Basics"), 1}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.45f, 4, 6)};
        s.strokes = {stroke({255, 255, 255}, 6)};
        return s;
    }},
    {{"57a1e500-0017-4c6d-8f2a-9b3d4e55c017", QT_TRANSLATE_NOOP("QObject", "Simple Emboss"), QT_TRANSLATE_NOOP("QObject", "Basics"), 1}, [] {
        LayerStyle s;
        // White and black at equal opacity keep the emboss neutral, so it suits a fill of any hue.
        s.bevels = {bevel({255, 255, 255}, 0.75f, {0, 0, 0}, 0.75f, 1.0f, 5)};
        return s;
    }},
    {{"57a1e500-0018-4c6d-8f2a-9b3d4e55c018", QT_TRANSLATE_NOOP("QObject", "Warm Glow"), QT_TRANSLATE_NOOP("QObject", "Basics"), 1}, [] {
        LayerStyle s;
        s.outer_glows = {outer_glow({255, 214, 130}, 0.8f, 16, 4)};
        return s;
    }},
    {{"57a1e500-0019-4c6d-8f2a-9b3d4e55c019", QT_TRANSLATE_NOOP("QObject", "Neon Edge"), QT_TRANSLATE_NOOP("QObject", "Basics"), 1}, [] {
        LayerStyle s;
        // Glow and stroke use the same colour so that the edge seems to be the source of the
        // light.
        s.outer_glows = {outer_glow({64, 255, 190}, 0.8f, 12)};
        s.strokes = {stroke({64, 255, 190}, 2)};
        return s;
    }},
    {{"57a1e500-001a-4c6d-8f2a-9b3d4e55c01a", QT_TRANSLATE_NOOP("QObject", "Letterpress"), QT_TRANSLATE_NOOP("QObject", "Basics"), 1}, [] {
        LayerStyle s;
        // A white shadow has to be in normal mode, as multiplying by white changes nothing. At
        // distance 1 and size 0 it is a thin bright lip below the shape.
        s.drop_shadows = {drop_shadow({255, 255, 255}, 0.8f, 1, 0, BlendMode::normal)};
        // Together with the bright lip, the dark inner edge makes the shape look pressed into the
        // page.
        s.inner_shadows = {inner_shadow({0, 0, 0}, 0.6f, 2, 3)};
        return s;
    }},
    {{"57a1e500-001b-4c6d-8f2a-9b3d4e55c01b", QT_TRANSLATE_NOOP("QObject", "Carved Oak"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({30, 18, 8}, 0.55f, 5, 6)};
        s.pattern_overlays = {pattern_overlay(oak_veneer, 0.5f)};
        s.strokes = {stroke({74, 46, 20}, 2)};
        // The relief uses Tree Bark at a smaller scale than the Oak Veneer surface, so the bumps
        // are finer than the picture and do not simply repeat it.
        s.bevels = {textured(bevel({255, 244, 220}, 0.7f, {56, 34, 14}, 0.7f, 1.8f, 5), tree_bark, 0.35f, 0.35f)};
        return s;
    }},
    {{"57a1e500-001c-4c6d-8f2a-9b3d4e55c01c", QT_TRANSLATE_NOOP("QObject", "Walnut Gloss"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.5f, 4, 6)};
        s.pattern_overlays = {pattern_overlay(dark_walnut, 0.5f)};
        s.bevels = {bevel({255, 240, 214}, 0.75f, {24, 12, 4}, 0.7f, 1.5f, 4)};
        // A low opacity of 0.3 suggests varnish without washing out the dark wood below.
        s.satins = {satin({255, 236, 200}, 0.3f, 8, 12)};
        return s;
    }},
    {{"57a1e500-001d-4c6d-8f2a-9b3d4e55c01d", QT_TRANSLATE_NOOP("QObject", "Weathered Sign"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        // Hard-edged like the shadow in Adventure, but at 0.75 some of the backdrop still shows
        // through.
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.75f, 5, 0)};
        s.pattern_overlays = {pattern_overlay(old_planks, 0.5f)};
        s.strokes = {stroke({40, 26, 12}, 3)};
        s.bevels = {bevel({240, 228, 205}, 0.6f, {32, 22, 12}, 0.65f, 1.2f, 3)};
        return s;
    }},
    {{"57a1e500-001e-4c6d-8f2a-9b3d4e55c01e", QT_TRANSLATE_NOOP("QObject", "Driftwood"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({20, 22, 24}, 0.45f, 4, 7)};
        // The glow is kept weak at 0.4 because screening lightens the wood and would bleach it if
        // stronger.
        s.inner_glows = {inner_glow({230, 225, 210}, 0.4f, 5)};
        s.pattern_overlays = {pattern_overlay(weathered_wood, 0.5f)};
        s.strokes = {stroke({90, 88, 82}, 2)};
        return s;
    }},
    {{"57a1e500-001f-4c6d-8f2a-9b3d4e55c01f", QT_TRANSLATE_NOOP("QObject", "Timber Grain"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.55f, 5, 5)};
        s.pattern_overlays = {pattern_overlay(fine_wood_grain, 0.5f)};
        s.strokes = {stroke({48, 30, 12}, 2)};
        // The highlight is cream and the shadow dark brown instead of white and black, so the
        // bevel keeps the warmth of the wood.
        s.bevels = {bevel({250, 232, 200}, 0.65f, {26, 16, 6}, 0.7f, 1.5f, 4)};
        return s;
    }},
    {{"57a1e500-0020-4c6d-8f2a-9b3d4e55c020", QT_TRANSLATE_NOOP("QObject", "Marble Monument"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.5f, 5, 8)};
        // This shadow darkens the rim on the inside while the bevel lights it, which makes the
        // letters look cut from a block.
        s.inner_shadows = {inner_shadow({30, 30, 34}, 0.5f, 3, 5)};
        s.pattern_overlays = {pattern_overlay(weathered_marble, 0.5f)};
        s.strokes = {stroke({70, 70, 74}, 2)};
        s.bevels = {bevel({255, 255, 255}, 0.7f, {40, 40, 44}, 0.65f, 1.6f, 6)};
        return s;
    }},
    {{"57a1e500-0021-4c6d-8f2a-9b3d4e55c021", QT_TRANSLATE_NOOP("QObject", "Slate Etched"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        // The same pressed-in method as Letterpress: a light shadow in normal mode at distance 1
        // plus a dark inner shadow. A raised bevel would work against it.
        s.drop_shadows = {drop_shadow({196, 200, 206}, 0.7f, 1, 0, BlendMode::normal)};
        s.inner_shadows = {inner_shadow({0, 0, 0}, 0.7f, 2, 3)};
        s.pattern_overlays = {pattern_overlay(slate_slabs, 0.5f)};
        return s;
    }},
    {{"57a1e500-0022-4c6d-8f2a-9b3d4e55c022", QT_TRANSLATE_NOOP("QObject", "Granite Bold"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.7f, 6, 0)};
        s.pattern_overlays = {pattern_overlay(granite_blocks, 0.5f)};
        // The deep bevel of 2.0 and the wide size of 7 keep the edges readable against the coarse
        // stone texture.
        s.bevels = {bevel({235, 235, 235}, 0.7f, {18, 18, 20}, 0.75f, 2.0f, 7)};
        return s;
    }},
    {{"57a1e500-0023-4c6d-8f2a-9b3d4e55c023", QT_TRANSLATE_NOOP("QObject", "Rust Bucket"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({20, 8, 4}, 0.6f, 5, 5)};
        s.pattern_overlays = {pattern_overlay(coarse_rust, 0.5f)};
        s.strokes = {stroke({46, 20, 10}, 2)};
        // Highlight and shadow are both tinted towards rust, since pure white would read as clean
        // metal.
        s.bevels = {bevel({255, 214, 170}, 0.6f, {30, 12, 6}, 0.7f, 1.4f, 4)};
        return s;
    }},
    {{"57a1e500-0024-4c6d-8f2a-9b3d4e55c024", QT_TRANSLATE_NOOP("QObject", "Riveted Steel"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({0, 0, 0}, 0.6f, 4, 5)};
        s.pattern_overlays = {pattern_overlay(steel_plate, 0.5f)};
        s.strokes = {stroke({24, 28, 34}, 2)};
        // Combines both pattern sources: a photo for the surface and the computed Bumps for the
        // relief.
        s.bevels = {textured(bevel({240, 246, 252}, 0.75f, {12, 16, 22}, 0.7f, 1.6f, 5), bumps, 1.0f, 0.4f)};
        return s;
    }},
    {{"57a1e500-0025-4c6d-8f2a-9b3d4e55c025", QT_TRANSLATE_NOOP("QObject", "Leather Stamp"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({24, 12, 6}, 0.35f, 3, 4)};
        s.inner_shadows = {inner_shadow({30, 14, 6}, 0.75f, 3, 5)};
        s.pattern_overlays = {pattern_overlay(brown_leather, 0.5f)};
        // An inside stroke leaves the outline where it is; an outside one would make the stamped
        // shape grow by 2.
        s.strokes = {stroke({52, 28, 14}, 2, StrokePosition::inside)};
        return s;
    }},
    {{"57a1e500-0026-4c6d-8f2a-9b3d4e55c026", QT_TRANSLATE_NOOP("QObject", "Frost Drift"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.outer_glows = {outer_glow({170, 215, 255}, 0.6f, 12)};
        s.inner_glows = {inner_glow({255, 255, 255}, 0.6f, 5)};
        s.pattern_overlays = {pattern_overlay(snow, 0.5f)};
        // The shadow side is a light blue at only 0.4, so the snow keeps its cold tint and does
        // not turn grey.
        s.bevels = {bevel({255, 255, 255}, 0.7f, {120, 160, 200}, 0.4f, 1.2f, 3)};
        return s;
    }},
    {{"57a1e500-0027-4c6d-8f2a-9b3d4e55c027", QT_TRANSLATE_NOOP("QObject", "Cracked Desert"), QT_TRANSLATE_NOOP("QObject", "Materials"), 2}, [] {
        LayerStyle s;
        s.drop_shadows = {drop_shadow({60, 30, 10}, 0.6f, 5, 6)};
        s.pattern_overlays = {pattern_overlay(cracked_earth, 0.5f)};
        s.strokes = {stroke({96, 64, 34}, 2)};
        // Shallow relief, with depth 1.3 and size 3, leaves the cracks in the texture as the main
        // detail.
        s.bevels = {bevel({255, 240, 210}, 0.6f, {60, 36, 16}, 0.65f, 1.3f, 3)};
        return s;
    }},
};
// clang-format on

std::span<BuiltinStylePreset const> table()
{
    // The rows are copied because a span needs them side by side, whereas in definitions each is
    // followed by its build pointer. A local static is set up once, on the first call, even when
    // several threads arrive together.
    static auto const rows = [] {
        std::array<BuiltinStylePreset, std::size(definitions)> filled{};
        for (std::size_t i = 0; i < std::size(definitions); ++i) {
           filled[i] = definitions[i].row;
        }
        return filled;
    }();
    return rows;
}

} // namespace

// The span views the static copy, so it and the pointers taken from it stay valid for the rest of
// the run. The order is that of definitions.
std::span<BuiltinStylePreset const> builtin_style_presets()
{
    return table();
}

BuiltinStylePreset const* find_builtin_style_preset(std::string_view id)
{
    // Compares the whole id, case included, and returns the first match; ids therefore have to be
    // unique, or a later row could never be reached.
    for (BuiltinStylePreset const& row : table()) {
        if (id == row.id) {
           return &row;
        }
    }
    return nullptr;
}

LayerStyle builtin_style_preset_style(std::string_view id)
{
    // Searches definitions itself, because the rows from table() carry no build function.
    for (StyleDefinition const& definition : definitions) {
        if (id == definition.row.id) {
           // Each call builds a new style, so the caller can change the result without affecting
           // the preset or later calls.
           return definition.build();
        }
    }
    // An unknown id yields a default style. A caller that must tell this apart from a real preset
    // can ask find_builtin_style_preset first, which returns null in that case.
    return LayerStyle{};
}

} // namespace velmor
