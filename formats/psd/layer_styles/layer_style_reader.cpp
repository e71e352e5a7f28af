/*
 * Builds a LayerStyle from an effects descriptor. read_lfx2_layer_style checks the payload's
 * header, reads the descriptor and passes it to walk_effects, which runs one converter per kind of
 * effect through read_effect and appends the records to the style's lists. The converters supply a
 * default for each absent item, so a sparse descriptor still gives full records. Standard
 * exceptions stop at the entry points and become an empty result or a default style. Shadows and
 * bevels that follow the document's light keep their flag until resolve_global_light is called,
 * and merge_missing_layer_style_effects joins styles read from several blocks.
 */
#include "formats/psd/layer_styles/layer_style_reader.h"

#include "formats/psd/layers/blend_mode_keys.h"
#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/layer_styles/descriptor_color.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

namespace velmor::psd {

namespace {

using Object = DescriptorObject;

// --- Value conversions -------------------------------------------------

float fraction(double percent)
{
    // std::clamp returns NaN unchanged, so non-finite percentages are caught first; they count as
    // fully opaque, whatever their sign.
    if (!std::isfinite(percent)) {
        return 1.0f;
    }
    return std::clamp(float(percent / 100.0), 0.0f, 1.0f);
}

float plain_fraction(double percent)
{
    return std::clamp(float(percent / 100.0), 0.0f, 1.0f);
}

float non_negative(double value)
{
    return std::max(float(value), 0.0f);
}

float at_least_one(double value)
{
    return std::max(float(value), 1.0f);
}

float percent(double value)
{
    return std::clamp(float(value), 0.0f, 100.0f);
}

// The floor of 1 % keeps a scale from reaching zero or going negative; there is no upper limit.
// 100 gives 1.0, 250 gives 2.5 and 0 gives 0.01.
float scale_fraction(double percent_value)
{
    return std::max(float(percent_value / 100.0), 0.01f);
}

double round_half_away(double value)
{
    // The negative branch mirrors the positive one, so -2.5 gives -3 just as 2.5 gives 3; a plain
    // floor(value + 0.5) would give -2.
    return value < 0.0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

std::uint16_t rounded_4096(double value)
{
    // Infinities go to the nearer end of the range and NaN to 0. The clamp below comes before the
    // cast because converting an out-of-range double to an integer is undefined.
    if (!std::isfinite(value)) {
        return value > 0.0 ? 4096 : 0;
    }
    return std::uint16_t(std::clamp(round_half_away(value), 0.0, 4096.0));
}

// An item of another kind counts as absent: a text or number under the key gives the fallback, not
// an error. text_item keeps the same rule for texts.
std::string enum_text(Object const& object, std::string_view key, std::string_view fallback)
{
    DescriptorValue const* value = descriptor_value(object, key);
    return value && value->kind == DescriptorValueKind::Enum ? value->enum_value : std::string(fallback);
}

std::string text_item(Object const& object, std::string_view key, std::string_view fallback)
{
    DescriptorValue const* value = descriptor_value(object, key);
    return value && value->kind == DescriptorValueKind::Text ? value->text : std::string(fallback);
}

// The array reference makes the compiler insist on a fallback of exactly four characters plus the
// terminator, so a key that lost its padding space, "mul" for "mul ", does not compile.
BlendMode blend_item(Object const& object, std::string_view key, char const (&fallback)[5])
{
    DescriptorValue const* value = descriptor_value(object, key);
    std::string const name = value && value->kind == DescriptorValueKind::Enum ? value->enum_value : std::string();
    if (name.empty()) {
        return blend_mode_from_key(make_key(fallback));
    }
    // The fallback goes along with the name, so the default mode of the effect is known to the
    // lookup as well.
    return blend_mode_from_descriptor_enum(name, make_key(fallback));
}

// Visits the objects of a list in file order. A missing key or a value that is not a list visits
// nothing, and elements that are not objects are passed over, so callers need no checks of their
// own.
template <typename Visit>
void for_each_list_object(Object const& object, std::string_view key, Visit&& visit)
{
    DescriptorValue const* list = descriptor_value(object, key);
    if (!list || list->kind != DescriptorValueKind::List) {
        return;
    }
    for (DescriptorValue const& element : list->list) {
        if (element.kind == DescriptorValueKind::Object && element.object) {
            visit(*element.object);
        }
    }
}

// --- Shared pieces -----------------------------------------------------

StyleContour style_contour_from_descriptor(Object const& contour)
{
    StyleContour result;
    result.name = text_item(contour, "Nm  ", "Linear");
    for_each_list_object(contour, "Crv ", [&](Object const& point) {
        // The third field is the opposite of "Cnty": a point without that item counts as
        // continuous and gets false, the value that the identity points in normalise_identity are
        // compared with.
        result.points.push_back(StyleContourPoint{float(descriptor_number(point, "Hrzn", 0.0)),
            float(descriptor_number(point, "Vrtc", 0.0)), !descriptor_bool(point, "Cnty", true)});
    });
    return result;
}

// The identity line stored as its two end points is the model's identity
// contour without points; its name, often translated, stays.
void normalise_identity(StyleContour& contour)
{
    // Only these two points, in this order and with these exact values, count as the identity. A
    // straight line with a further point, such as (128, 128), keeps all its points.
    std::vector<StyleContourPoint> const identity{{0, 0, false}, {255, 255, false}};
    if (contour.points == identity) {
        contour.points.clear();
    }
}

// An absent contour and a stored identity line both end up without points; they can differ only in
// the name.
StyleContour contour_item(Object const& object, std::string_view key)
{
    Object const* contour = descriptor_object(object, key);
    StyleContour result = contour ? style_contour_from_descriptor(*contour) : StyleContour{};
    normalise_identity(result);
    return result;
}

// Without a "phase" object the caller's values stay as they are, so the effect's own defaults
// hold; an object that lacks a coordinate sets that one to 0.
void read_phase(Object const& object, float& x, float& y)
{
    if (Object const* phase = descriptor_object(object, "phase")) {
        x = float(descriptor_number(*phase, "Hrzn", 0.0));
        y = float(descriptor_number(*phase, "Vrtc", 0.0));
    }
}

// Unlike read_phase, this clears its targets first: an effect without a "Ptrn" object ends with an
// empty name and identifier, whatever they held before.
void read_pattern(Object const& object, std::string& name, std::string& id)
{
    name.clear();
    id.clear();
    if (Object const* pattern = descriptor_object(object, "Ptrn")) {
        name = text_item(*pattern, "Nm  ", "");
        id = text_item(*pattern, "Idnt", "");
    }
}

// One bound of a noise gradient, by its index in the list. A list that is too short, or an element
// that is not a long, falls back for that index alone, so the other bounds are still used. Values
// are held to 0..100, which also makes the narrowing to 16 bits lossless.
std::uint16_t noise_bound(Object const& gradient, std::string_view key, std::size_t i, std::uint16_t fallback)
{
    DescriptorValue const* list = descriptor_value(gradient, key);
    if (!list || list->kind != DescriptorValueKind::List || i >= list->list.size()
        || list->list[i].kind != DescriptorValueKind::Long) {
        return fallback;
    }
    return std::uint16_t(std::clamp(list->list[i].long_value, 0, 100));
}

LayerStyleGradient layer_style_gradient_from_descriptor(Object const& effect, CmykColorConverter const& converter)
{
    LayerStyleGradient g;
    // Only the form, the noise settings and the stops live in the "Grad" object. Angle, scale,
    // offset and the rest are items of the effect around it, and are therefore read after this
    // block even when "Grad" is missing.
    if (Object const* grad = descriptor_object(effect, "Grad")) {
        g.name = text_item(*grad, "Nm  ", "Custom");
        bool const noise = enum_text(*grad, "GrdF", "CstS") == "ClNs";
        g.form = noise ? LayerStyleGradientForm::noise : LayerStyleGradientForm::solid;
        // Smoothness keeps the file's 0..4096 scale, unlike the stop locations below, which become
        // fractions.
        g.smoothness = rounded_4096(descriptor_number(*grad, "Intr", 4096.0));
        if (noise) {
            g.noise_add_transparency = descriptor_bool(*grad, "ShTr", false);
            g.noise_restrict_colors = descriptor_bool(*grad, "VctC", true);
            std::string const model = enum_text(*grad, "ClrS", "RGBC");
            g.noise_color_model = (model == "HSBC" || model == "HSB " || model == "HSBl") ? NoiseColorModel::hsb
                : (model == "LABC" || model == "Lab " || model == "LbCl")                ? NoiseColorModel::lab
                                                                                          : NoiseColorModel::rgb;
            // The seed is 32 bits written as a signed long: a long keeps its
            // bits, so seeds of 2^31 and more survive a round trip.
            DescriptorValue const* seed_item = descriptor_value(*grad, "RndS");
            if (seed_item && seed_item->kind == DescriptorValueKind::Long) {
                g.noise_seed = seed_item->long_value;
            } else {
                // Reached when the seed is missing or not a long. The value is bounded before the
                // cast, since a double beyond 32 bits has no defined conversion.
                double const seed = descriptor_number(*grad, "RndS", 0.0);
                std::uint32_t seed_bits = 0;
                if (seed > 0.0) { // negative and NaN give 0
                    seed_bits = seed >= 4294967295.0 ? 4294967295u : std::uint32_t(seed);
                }
                // Keeps the 32 bits and not the number: a seed of 3000000000 is held as
                // -1294967296, the same form that a signed long in the file gives.
                g.noise_seed = std::int32_t(seed_bits);
            }
            g.noise_roughness = rounded_4096(descriptor_number(*grad, "Smth", 2048.0));
            for (std::size_t i = 0; i < 4; ++i) {
                g.noise_minimum[i] = noise_bound(*grad, "Mnm ", i, 0);
                g.noise_maximum[i] = noise_bound(*grad, "Mxm ", i, 100);
            }
        }
        // Both stop lists are read for noise gradients too, so stops stored beside the noise
        // settings are not lost.
        for_each_list_object(*grad, "Clrs", [&](Object const& stop) {
            StyleGradientColorStop s;
            std::string const type = enum_text(stop, "Type", "UsrS");
            s.kind = type == "FrgC" ? StyleGradientStopKind::foreground
                : type == "BckC"    ? StyleGradientStopKind::background
                                    : StyleGradientStopKind::user_color;
            // Locations run from 0 to 4096 in the file and from 0 to 1 in the model: 1024 becomes
            // 0.25.
            s.location = std::clamp(float(descriptor_number(stop, "Lctn", 0.0) / 4096.0), 0.0f, 1.0f);
            // The fallback matters for stops that hold no colour of their own; a background stop
            // then gets white, the other kinds the default colour.
            RgbColor const fallback = s.kind == StyleGradientStopKind::background ? RgbColor{255, 255, 255} : RgbColor{};
            s.color = descriptor_color(stop, "Clr ", converter, fallback);
            s.midpoint = std::clamp(float(descriptor_number(stop, "Mdpn", 50.0) / 100.0), 0.0f, 1.0f);
            g.color_stops.push_back(s);
        });
        for_each_list_object(*grad, "Trns", [&](Object const& stop) {
            GradientAlphaStop s;
            s.location = std::clamp(float(descriptor_number(stop, "Lctn", 0.0) / 4096.0), 0.0f, 1.0f);
            s.opacity = fraction(descriptor_number(stop, "Opct", 100.0));
            s.midpoint = std::clamp(float(descriptor_number(stop, "Mdpn", 50.0) / 100.0), 0.0f, 1.0f);
            g.opacity_stops.push_back(s);
        });
    }
    g.angle = float(descriptor_number(effect, "Angl", 90.0));
    g.scale = scale_fraction(descriptor_number(effect, "Scl ", 100.0));
    g.reverse = descriptor_bool(effect, "Rvrs", false);
    g.dither = descriptor_bool(effect, "Dthr", false);
    g.align_with_layer = descriptor_bool(effect, "Algn", true);
    if (Object const* offset = descriptor_object(effect, "Ofst")) {
        g.offset_x = float(descriptor_number(*offset, "Hrzn", 0.0));
        g.offset_y = float(descriptor_number(*offset, "Vrtc", 0.0));
    }
    std::string interpolation = enum_text(effect, "gradientsInterpolationMethod", "Gcls");
    // "gs99" is looked at second because it overrides "gradientsInterpolationMethod" when both are
    // there. A "gs99" that is not an enum is ignored.
    if (DescriptorValue const* gs99 = descriptor_value(effect, "gs99"); gs99 && gs99->kind == DescriptorValueKind::Enum) {
        interpolation = gs99->enum_value;
    }
    g.interpolation = (interpolation == "Smoo" || interpolation == "perceptual") ? GradientInterpolation::perceptual
        : interpolation == "linear"                                              ? GradientInterpolation::linear
                                                                                 : GradientInterpolation::classic;
    std::string const type = enum_text(effect, "Type", "Lnr ");
    g.gradient_style = type == "Rdl " ? LayerStyleGradientStyle::radial
        : type == "Angl"              ? LayerStyleGradientStyle::angle
        : type == "Rflc"              ? LayerStyleGradientStyle::reflected
        : type == "Dmnd"              ? LayerStyleGradientStyle::diamond
                                      : LayerStyleGradientStyle::linear;
    // The model holds its stops in ascending order, whatever the file does. The sort has to be
    // stable: two stops at the same location make a hard edge, and swapping them would exchange
    // the colours on its two sides.
    std::stable_sort(g.color_stops.begin(), g.color_stops.end(),
        [](auto const& a, auto const& b) { return a.location < b.location; });
    std::stable_sort(g.opacity_stops.begin(), g.opacity_stops.end(),
        [](auto const& a, auto const& b) { return a.location < b.location; });
    return g;
}

// --- Effects -----------------------------------------------------------

// An effect switched off in the file is kept as a record that is off; only
// an effect that is neither on nor part of the style is left out.
bool effect_is_kept(Object const& effect)
{
    // A missing "present" counts as true, so a record is dropped only when "present" is explicitly
    // false and "enab" is false or missing.
    return descriptor_bool(effect, "enab", false) || descriptor_bool(effect, "present", true);
}

// Serves drop and inner shadows alike. Their fields differ only in the name of the one filled from
// "Ckmt", spread in one and choke in the other, so the caller passes a pointer to that member.
template <typename Shadow>
Shadow shadow_from_descriptor(Object const& o, CmykColorConverter const& converter, float Shadow::*spread)
{
    Shadow e;
    e.enabled = descriptor_bool(o, "enab", false);
    e.blend_mode = blend_item(o, "Md  ", "mul ");
    e.color = descriptor_color(o, "Clr ", converter, RgbColor{0, 0, 0});
    e.opacity = fraction(descriptor_number(o, "Opct", 75.0));
    // The effect's own angle is read even when it follows the global light; resolve_global_light
    // replaces it later, once the document's angle is known.
    e.angle = float(descriptor_number(o, "lagl", 120.0));
    e.use_global_light = descriptor_bool(o, "uglg", false);
    e.distance = non_negative(descriptor_number(o, "Dstn", 5.0));
    // This field stays a percentage from 0 to 100, while opacity is a fraction: a stored 75 gives
    // 75 here but 0.75 there.
    e.*spread = percent(descriptor_number(o, "Ckmt", 0.0));
    e.size = non_negative(descriptor_number(o, "blur", 5.0));
    return e;
}

// The same member-pointer scheme as for shadows, with other defaults (screen mode, a pale yellow)
// and without the angle and distance that glows do not have.
template <typename Glow>
Glow glow_from_descriptor(Object const& o, CmykColorConverter const& converter, float Glow::*spread)
{
    Glow e;
    e.enabled = descriptor_bool(o, "enab", false);
    e.blend_mode = blend_item(o, "Md  ", "scrn");
    e.color = descriptor_color(o, "Clr ", converter, RgbColor{255, 255, 190});
    e.opacity = fraction(descriptor_number(o, "Opct", 75.0));
    e.*spread = percent(descriptor_number(o, "Ckmt", 0.0));
    e.size = non_negative(descriptor_number(o, "blur", 5.0));
    return e;
}

DropShadowEffect drop_shadow_from_descriptor(Object const& o, CmykColorConverter const& c)
{
    return shadow_from_descriptor<DropShadowEffect>(o, c, &DropShadowEffect::spread);
}

InnerShadowEffect inner_shadow_from_descriptor(Object const& o, CmykColorConverter const& c)
{
    return shadow_from_descriptor<InnerShadowEffect>(o, c, &InnerShadowEffect::choke);
}

OuterGlowEffect outer_glow_from_descriptor(Object const& o, CmykColorConverter const& c)
{
    return glow_from_descriptor<OuterGlowEffect>(o, c, &OuterGlowEffect::spread);
}

InnerGlowEffect inner_glow_from_descriptor(Object const& o, CmykColorConverter const& c)
{
    InnerGlowEffect e = glow_from_descriptor<InnerGlowEffect>(o, c, &InnerGlowEffect::choke);
    // Only "SrcC" selects the centre; a missing or unknown value means the edge.
    e.source_edge = enum_text(o, "glwS", "SrcE") != "SrcC";
    return e;
}

SatinEffect satin_from_descriptor(Object const& o, CmykColorConverter const& c)
{
    SatinEffect e;
    e.enabled = descriptor_bool(o, "enab", false);
    e.blend_mode = blend_item(o, "Md  ", "mul ");
    e.color = descriptor_color(o, "Clr ", c, RgbColor{0, 0, 0});
    e.opacity = fraction(descriptor_number(o, "Opct", 50.0));
    e.angle = float(descriptor_number(o, "lagl", 19.0));
    e.distance = non_negative(descriptor_number(o, "Dstn", 11.0));
    e.size = non_negative(descriptor_number(o, "blur", 14.0));
    e.invert = descriptor_bool(o, "Invr", true);
    e.contour_anti_aliased = descriptor_bool(o, "AntA", false);
    Object const* contour = descriptor_object(o, "MpgS");
    // Read directly and not through contour_item, because the flag below needs the points as
    // stored, before the identity is reduced to an empty list.
    if (contour) {
        e.contour = style_contour_from_descriptor(*contour);
    }
    // Has to come before normalise_identity. That call empties a stored identity line, whose empty
    // point list would then pass for a contour stored without points and set the flag wrongly. A
    // satin without a contour object sets it only through anti-aliasing.
    e.custom_contour_preserved = e.contour_anti_aliased
        || (contour && (e.contour.points.empty() || !style_contour_is_linear(e.contour)));
    normalise_identity(e.contour);
    return e;
}

BevelEffect bevel_from_descriptor(Object const& o, CmykColorConverter const& c)
{
    BevelEffect e;
    e.enabled = descriptor_bool(o, "enab", false);
    e.highlight_blend_mode = blend_item(o, "hglM", "scrn");
    e.highlight_color = descriptor_color(o, "hglC", c, RgbColor{255, 255, 255});
    e.highlight_opacity = fraction(descriptor_number(o, "hglO", 75.0));
    e.shadow_blend_mode = blend_item(o, "sdwM", "mul ");
    e.shadow_color = descriptor_color(o, "sdwC", c, RgbColor{0, 0, 0});
    e.shadow_opacity = fraction(descriptor_number(o, "sdwO", 75.0));
    e.angle = float(descriptor_number(o, "lagl", 120.0));
    e.use_global_light = descriptor_bool(o, "uglg", false);
    e.altitude = float(descriptor_number(o, "Lald", 30.0));
    // Depth shares the conversion of the scales: 100 % is 1.0, and a stored 0 becomes 0.01.
    e.depth = scale_fraction(descriptor_number(o, "srgR", 100.0));
    e.size = at_least_one(descriptor_number(o, "blur", 5.0));
    // Anything but "Out " counts as up, so a missing or unknown direction gives a raised bevel.
    e.direction_up = enum_text(o, "bvlD", "In  ") != "Out ";
    std::string const style = enum_text(o, "bvlS", "InrB");
    e.bevel_style = style == "OtrB" ? BevelStyle::outer_bevel
        : style == "Embs"           ? BevelStyle::emboss
        : style == "PlEb"           ? BevelStyle::pillow_emboss
        : style == "strokeEmboss"   ? BevelStyle::stroke_emboss
                                    : BevelStyle::inner_bevel;
    std::string const technique = enum_text(o, "bvlT", "SfBL");
    e.technique = technique == "PrBL" ? BevelTechnique::chisel_hard
        : technique == "Slmt"         ? BevelTechnique::chisel_soft
                                      : BevelTechnique::smooth;
    e.soften = non_negative(descriptor_number(o, "Sftn", 0.0));
    // A bevel has two contours: "TrnS" shapes the gloss and "MpgS" the edge, the key that in a
    // satin holds its only contour.
    e.gloss_contour = contour_item(o, "TrnS");
    e.gloss_anti_aliased = descriptor_bool(o, "antialiasGloss", false);
    e.use_contour = descriptor_bool(o, "useShape", false);
    e.contour = contour_item(o, "MpgS");
    e.contour_anti_aliased = descriptor_bool(o, "AntA", false);
    e.contour_range = plain_fraction(descriptor_number(o, "Inpr", 50.0));
    e.use_texture = descriptor_bool(o, "useTexture", false);
    e.texture_invert = descriptor_bool(o, "InvT", false);
    e.texture_link_with_layer = descriptor_bool(o, "Algn", true);
    e.texture_scale = scale_fraction(descriptor_number(o, "Scl ", 100.0));
    // Texture depth is signed, so it cannot go through scale_fraction, which would turn negative
    // values into 0.01: -250 % gives -2.5, and the limits are 1000 % either way.
    e.texture_depth = std::clamp(float(descriptor_number(o, "textureDepth", 100.0) / 100.0), -10.0f, 10.0f);
    read_pattern(o, e.texture_pattern_name, e.texture_pattern_id);
    read_phase(o, e.texture_phase_x, e.texture_phase_y);
    return e;
}

ColorOverlayEffect color_overlay_from_descriptor(Object const& o, CmykColorConverter const& c)
{
    ColorOverlayEffect e;
    e.enabled = descriptor_bool(o, "enab", false);
    e.blend_mode = blend_item(o, "Md  ", "norm");
    e.color = descriptor_color(o, "Clr ", c, RgbColor{255, 0, 0});
    e.opacity = fraction(descriptor_number(o, "Opct", 100.0));
    return e;
}

GradientOverlayEffect gradient_overlay_from_descriptor(Object const& o, CmykColorConverter const& c)
{
    GradientOverlayEffect e;
    e.enabled = descriptor_bool(o, "enab", false);
    e.blend_mode = blend_item(o, "Md  ", "norm");
    e.opacity = fraction(descriptor_number(o, "Opct", 100.0));
    e.gradient = layer_style_gradient_from_descriptor(o, c);
    return e;
}

// A pattern has no colour to convert; the unnamed parameter is there because read_effect calls
// every reader with an object and a converter.
PatternOverlayEffect pattern_overlay_from_descriptor(Object const& o, CmykColorConverter const&)
{
    PatternOverlayEffect e;
    e.enabled = descriptor_bool(o, "enab", false);
    e.blend_mode = blend_item(o, "Md  ", "norm");
    e.opacity = fraction(descriptor_number(o, "Opct", 100.0));
    e.scale = scale_fraction(descriptor_number(o, "Scl ", 100.0));
    read_pattern(o, e.pattern_name, e.pattern_id);
    e.angle = float(descriptor_number(o, "Angl", 0.0));
    e.link_with_layer = descriptor_bool(o, "Algn", true);
    read_phase(o, e.phase_x, e.phase_y);
    return e;
}

StrokeEffect stroke_from_descriptor(Object const& o, CmykColorConverter const& c)
{
    StrokeEffect e;
    e.enabled = descriptor_bool(o, "enab", false);
    e.blend_mode = blend_item(o, "Md  ", "norm");
    e.opacity = fraction(descriptor_number(o, "Opct", 100.0));
    // A stroke is at least one pixel wide here, so a stored 0 gives 1, whereas shadow and glow
    // sizes may be 0.
    e.size = at_least_one(descriptor_number(o, "Sz  ", 3.0));
    std::string const position = enum_text(o, "Styl", "OutF");
    e.position = position == "InsF" ? StrokePosition::inside
        : position == "CtrF"        ? StrokePosition::center
                                    : StrokePosition::outside;
    // The colour is read for gradient strokes as well, so it is there if the fill is switched to a
    // colour later.
    e.color = descriptor_color(o, "Clr ", c, RgbColor{0, 0, 0});
    bool const gradient = enum_text(o, "PntT", "SClr") == "GrFl";
    e.fill_type = gradient ? StrokeFillType::gradient : StrokeFillType::color;
    // The gradient is read only when "PntT" selects it; otherwise the record keeps the default
    // gradient.
    if (gradient) {
        e.gradient = layer_style_gradient_from_descriptor(o, c);
    }
    return e;
}

// Collects one kind of effect, from its single keys in the order given and then from its list of
// several. Records are appended and never replace one another, so their order in the style is that
// of these lookups. A converter that throws ends the whole walk, not just its own record.
template <typename Effect, typename Read>
void read_effect(Object const& effects, std::vector<Effect>& list, std::initializer_list<char const*> single_keys,
    char const* list_key, CmykColorConverter const& converter, Read read)
{
    for (char const* key : single_keys) {
        if (Object const* o = descriptor_object(effects, key); o && effect_is_kept(*o)) {
            list.push_back(read(*o, converter));
        }
    }
    for_each_list_object(effects, list_key, [&](Object const& o) {
        if (effect_is_kept(o)) {
            list.push_back(read(o, converter));
        }
    });
}

LayerStyle walk_effects(Object const& effects, CmykColorConverter const& c)
{
    LayerStyle style;
    // A descriptor without the master switch has its effects shown. When it is off the records are
    // still read, so that switching the effects on again brings them back.
    style.show_effects = descriptor_bool(effects, "masterFXSwitch", true);
    read_effect(effects, style.drop_shadows, {"DrSh"}, "dropShadowMulti", c, drop_shadow_from_descriptor);
    // Where two single keys are given, both are looked up, since the same kind of effect may be
    // stored under either name.
    read_effect(effects, style.inner_shadows, {"IrSh", "innerShadow"}, "innerShadowMulti", c, inner_shadow_from_descriptor);
    read_effect(effects, style.outer_glows, {"OrGl", "outerGlow"}, "outerGlowMulti", c, outer_glow_from_descriptor);
    read_effect(effects, style.inner_glows, {"IrGl", "innerGlow"}, "innerGlowMulti", c, inner_glow_from_descriptor);
    read_effect(effects, style.satins, {"ChFX", "chromeFX"}, "chromeFXMulti", c, satin_from_descriptor);
    read_effect(effects, style.bevels, {"ebbl", "bevelEmboss"}, "bevelEmbossMulti", c, bevel_from_descriptor);
    read_effect(effects, style.gradient_overlays, {"GrFl"}, "gradientFillMulti", c, gradient_overlay_from_descriptor);
    read_effect(effects, style.pattern_overlays, {"patternFill"}, "patternFillMulti", c, pattern_overlay_from_descriptor);
    read_effect(effects, style.color_overlays, {"SoFi", "solidFill"}, "solidFillMulti", c, color_overlay_from_descriptor);
    read_effect(effects, style.strokes, {"FrFX"}, "frameFXMulti", c, stroke_from_descriptor);
    // The descriptor's effects scale ("Scl ") is not applied: the sizes and
    // distances stored beside it are the ones the saved picture was drawn
    // with (layer_effects.psd, patterns.psd and double-stroke-effects.psd
    // hold 208 % and match only unscaled).
    return style;
}

} // namespace

LayerStyle layer_style_from_lefx_descriptor(DescriptorObject const& effects, CmykColorConverter const& converter)
{
    // walk_effects builds its style locally, so an exception loses all of it: the caller gets a
    // default style, never half of one, and cannot tell it from a descriptor without effects.
    try {
        return walk_effects(effects, converter);
    } catch (std::exception const&) {
        return LayerStyle{};
    }
}

LayerStyle layer_style_from_lefx_descriptor(DescriptorObject const& effects, CmykToRgbTransform const* transform)
{
    return layer_style_from_lefx_descriptor(effects, CmykColorConverter{transform});
}

std::optional<LayerStyle> read_lfx2_layer_style(ByteSpan payload, CmykColorConverter const& converter)
{
    try {
        BigEndianReader reader(payload);
        // The first number is read only to move past it; the second, the descriptor version, must
        // be 16, or the payload counts as unreadable.
        reader.read_u32(); // effects version
        if (reader.read_u32() != 16) {
            return std::nullopt;
        }
        return walk_effects(read_descriptor(reader), converter);
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

LayerStyle parse_lfx2_layer_style(ByteSpan payload, CmykColorConverter const& converter)
{
    // For callers that do not need that difference: an unreadable payload becomes a default style.
    return read_lfx2_layer_style(payload, converter).value_or(LayerStyle{});
}

// The source is taken by value so that its lists can be moved out of it; a caller that is done
// with its style passes it with std::move.
void merge_missing_layer_style_effects(LayerStyle& target, LayerStyle source)
{
    // Off wins: a source that hides its effects hides those of the target too, while a source that
    // shows them never switches a hidden target on.
    if (!source.show_effects) {
        target.show_effects = false;
    }
    // Lists are filled whole or not at all. A target with one drop shadow keeps just that one even
    // when the source has three, so two copies of the same effects do not add up.
    auto fill = [](auto& into, auto& from) {
        if (into.empty()) {
            into = std::move(from);
        }
    };
    fill(target.drop_shadows, source.drop_shadows);
    fill(target.inner_shadows, source.inner_shadows);
    fill(target.outer_glows, source.outer_glows);
    fill(target.inner_glows, source.inner_glows);
    fill(target.color_overlays, source.color_overlays);
    fill(target.gradient_overlays, source.gradient_overlays);
    fill(target.pattern_overlays, source.pattern_overlays);
    fill(target.strokes, source.strokes);
    fill(target.bevels, source.bevels);
    fill(target.satins, source.satins);
}

// Writes the document's light into the effects that follow it and clears their flag, so a second
// call changes nothing. With a global angle of 120, a shadow holding 45 ends at 120 if its flag is
// set and stays at 45 if not. Satins and gradients have angles of their own and are left alone.
void resolve_global_light(LayerStyle& style, float global_angle, float global_altitude)
{
    auto resolve = [&](auto& effect) {
        if (effect.use_global_light) {
            effect.angle = global_angle;
            effect.use_global_light = false;
        }
    };
    std::for_each(style.drop_shadows.begin(), style.drop_shadows.end(), resolve);
    std::for_each(style.inner_shadows.begin(), style.inner_shadows.end(), resolve);
    for (BevelEffect& bevel : style.bevels) {
        // The altitude has to be set before resolve, which clears the flag tested here; the other
        // way round a bevel would get the global angle but keep its own altitude.
        if (bevel.use_global_light) {
            bevel.altitude = global_altitude;
        }
        resolve(bevel);
    }
}

} // namespace velmor::psd
