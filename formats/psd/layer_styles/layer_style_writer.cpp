/*
 * Turns a LayerStyle into the descriptor bytes of a layer effects block, and maps blend modes to
 * and from the names used there. The public payload function writes the two version numbers and
 * the root object, then passes each effect vector to a shared list helper, which calls the
 * matching effect writer. The effect writers are built from small item helpers, and everything
 * goes to one BigEndianWriter in the order of the calls. Each object header states its number of
 * items before they are written, so adding, dropping or making an item conditional means changing
 * the count in that header as well.
 */
#include "formats/psd/layer_styles/layer_style_writer.h"

#include "formats/psd/layers/blend_mode_keys.h"
#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/descriptors/descriptor_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velmor::psd {

namespace {

using W = BigEndianWriter;

// Unit tags for the unit float items: percent, angle and pixels. The tag only labels the number
// and converts nothing, so the caller must pass a value already in that unit.
constexpr BlockKey prc = make_key("#Prc");
constexpr BlockKey ang = make_key("#Ang");
constexpr BlockKey pxl = make_key("#Pxl");

// Opens a nested object under a key: the item header with its type, then the object header with an
// empty name. The caller must follow it with exactly count items, because nothing closes the
// object or checks the number.
void object_item(W& w, std::string_view key, std::string_view class_id, std::uint32_t count)
{
    write_descriptor_item_header(w, key, make_key("Objc"));
    write_descriptor_object_header(w, "", class_id, count);
}

// Colour components as doubles, the form Photoshop itself writes and reads.
void color_item(W& w, std::string_view key, RgbColor color)
{
    object_item(w, key, "RGBC", 3);
    write_descriptor_double_item(w, "Rd  ", color.r);
    write_descriptor_double_item(w, "Grn ", color.g);
    write_descriptor_double_item(w, "Bl  ", color.b);
}

// Blend modes go out as the long string names of the table at the end of the file, not as
// four-character keys.
void blend_item(W& w, std::string_view key, BlendMode mode)
{
    write_descriptor_enum_item(w, key, "BlnM", blend_mode_lfx2_string(mode));
}

// Takes a fraction and stores a percentage, so 0.75 is written as 75. Values that are already
// percentages, such as the gradient offsets, must not go through here or they would come out a
// hundred times too large. Nothing is clamped.
void percent_item(W& w, std::string_view key, double fraction)
{
    write_descriptor_unit_float_item(w, key, prc, fraction * 100.0);
}

// Opens a list: the item header, then the number of elements as 32 bits. The caller writes the
// elements next, each starting with its own type signature and without a key. The text in what
// goes to checked_u32 along with the count.
void list_header(W& w, std::string_view key, std::size_t count, std::string_view what)
{
    write_descriptor_item_header(w, key, make_key("VlLs"));
    w.write_u32(checked_u32(count, what));
}

// A contour point as a list element, which is why it starts with a bare type signature instead of
// a keyed item header. It has two items and no "Cnty" flag, and serves the linear contour only.
void point_object(W& w, double x, double y)
{
    write_signature(w, make_key("Objc"));
    write_descriptor_object_header(w, "", "CrPt", 2);
    write_descriptor_double_item(w, "Hrzn", x);
    write_descriptor_double_item(w, "Vrtc", y);
}

// Writes a contour as a name and a curve list under the given key. Satin, bevel gloss and bevel
// contour share it, so a change here alters all three.
void write_style_contour_descriptor(W& w, std::string_view key, StyleContour const& contour)
{
    object_item(w, key, "ShpC", 2);
    // A contour that counts as linear is reduced to the two end points (0, 0) and (255, 255),
    // whatever points it holds. An identity contour therefore always gives the same curve, and
    // only its name can differ.
    if (style_contour_is_linear(contour)) {
        // The name is kept: Photoshop stores it translated ("Linear" in English).
        write_descriptor_text_item(w, "Nm  ", contour.name.empty() ? std::string_view("Linear") : contour.name);
        list_header(w, "Crv ", 2, "contour points");
        point_object(w, 0, 0);
        point_object(w, 255, 255);
        return;
    }
    write_descriptor_text_item(w, "Nm  ", contour.name.empty() ? std::string_view("Custom") : contour.name);
    list_header(w, "Crv ", contour.points.size(), "contour points");
    for (StyleContourPoint const& p : contour.points) {
        write_signature(w, make_key("Objc"));
        write_descriptor_object_header(w, "", "CrPt", 3);
        write_descriptor_double_item(w, "Hrzn", p.x);
        write_descriptor_double_item(w, "Vrtc", p.y);
        // The descriptor stores continuity while the model stores corners, hence the negation: a
        // corner point is written with "Cnty" false.
        write_descriptor_bool_item(w, "Cnty", !p.corner);
    }
}

// Maps a stop position from 0..1 to the whole numbers 0..4096, rounding to nearest: 0.5 gives 2048
// and one third gives 1365. Positions outside the range are clamped first, so 1.2 is written as
// 4096.
std::int32_t location_long(float location)
{
    return std::int32_t(std::floor(double(std::clamp(location, 0.0f, 1.0f)) * 4096.0 + 0.5));
}

// Maps a midpoint from 0..1 to a whole percentage. Adding 0.5 before the floor matters because
// floats fall just short of round values: 0.29f times 100 is slightly below 29 and would otherwise
// be cut to 28.
std::int32_t midpoint_long(float midpoint)
{
    return std::int32_t(std::floor(double(std::clamp(midpoint, 0.0f, 1.0f)) * 100.0 + 0.5));
}

// Writes the four bounds as plain "long" list elements. Each is capped at 100, so a stored 120
// goes out as 100. The bounds are unsigned, so there is no lower limit to check.
void write_noise_range_list(W& w, std::string_view key, std::array<std::uint16_t, 4> const& bounds)
{
    list_header(w, key, 4, "noise range");
    for (std::uint16_t bound : bounds) {
        write_signature(w, make_key("long"));
        w.write_u32(std::min<std::uint32_t>(bound, 100));
    }
}

// Values without a case of their own are written as "Gcls", so a new enumerator takes that name
// silently until it gets a case here.
std::string_view interpolation_name(GradientInterpolation interpolation)
{
    switch (interpolation) {
    case GradientInterpolation::perceptual: return "perceptual";
    case GradientInterpolation::linear: return "linear";
    default: return "Gcls";
    }
}

std::string_view gradient_type_name(LayerStyleGradientStyle style)
{
    switch (style) {
    case LayerStyleGradientStyle::radial: return "Rdl ";
    case LayerStyleGradientStyle::angle: return "Angl";
    case LayerStyleGradientStyle::reflected: return "Rflc";
    case LayerStyleGradientStyle::diamond: return "Dmnd";
    default: return "Lnr ";
    }
}

// The gradient object after the caller's "Grad" item header. A stroke's
// custom-stop gradient carries the class name "Gradient", writes its colour
// first in each stop and stores every stop as a user colour.
void write_layer_style_gradient_descriptor(W& w, LayerStyleGradient const& g, bool stroke_form)
{
    // The stops are copied because g is const and the lists below may be filled in and sorted. An
    // empty colour list becomes black to white, and an empty opacity list becomes fully opaque at
    // both ends, so the solid form never writes an empty stop list.
    std::vector<StyleGradientColorStop> colors = g.color_stops;
    if (colors.empty()) {
        colors = {{0.0f, RgbColor{0, 0, 0}, 0.5f, StyleGradientStopKind::user_color},
            {1.0f, RgbColor{255, 255, 255}, 0.5f, StyleGradientStopKind::user_color}};
    }
    std::vector<GradientAlphaStop> alphas = g.opacity_stops;
    if (alphas.empty()) {
        alphas = {{0.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.5f}};
    }
    // Stops are written in order of position. The sort has to be stable: two stops at the same
    // location form a hard edge, and swapping them would reverse the colours on either side of it.
    std::stable_sort(colors.begin(), colors.end(), [](auto const& a, auto const& b) { return a.location < b.location; });
    std::stable_sort(alphas.begin(), alphas.end(), [](auto const& a, auto const& b) { return a.location < b.location; });
    std::string_view const name = g.name.empty() ? std::string_view("Custom") : std::string_view(g.name);

    // A noise gradient has its own set of nine items and no stops, so it returns before the stop
    // lists are written. The stops prepared above are not used, and stroke_form makes no
    // difference here.
    if (g.form == LayerStyleGradientForm::noise) {
        write_descriptor_object_header(w, "", "Grdn", 9);
        write_descriptor_text_item(w, "Nm  ", name);
        write_descriptor_enum_item(w, "GrdF", "GrdF", "ClNs");
        write_descriptor_bool_item(w, "ShTr", g.noise_add_transparency);
        write_descriptor_bool_item(w, "VctC", g.noise_restrict_colors);
        write_descriptor_enum_item(w, "ClrS", "ClrS",
            g.noise_color_model == NoiseColorModel::hsb   ? "HSBC"
                : g.noise_color_model == NoiseColorModel::lab ? "LABC"
                                                              : "RGBC");
        write_descriptor_long_item(w, "RndS", g.noise_seed);
        write_descriptor_long_item(w, "Smth", g.noise_roughness);
        write_noise_range_list(w, "Mnm ", g.noise_minimum);
        write_noise_range_list(w, "Mxm ", g.noise_maximum);
        return;
    }
    write_descriptor_object_header(w, stroke_form ? "Gradient" : "", "Grdn", 5);
    write_descriptor_text_item(w, "Nm  ", name);
    write_descriptor_enum_item(w, "GrdF", "GrdF", "CstS");
    // Smoothness is written as it is held in the model, with no scaling, unlike the opacities,
    // which are turned from fractions into percentages.
    write_descriptor_double_item(w, "Intr", g.smoothness);
    list_header(w, "Clrs", colors.size(), "gradient color stops");
    for (StyleGradientColorStop const& stop : colors) {
        write_signature(w, make_key("Objc"));
        char const* type = "UsrS";
        if (!stroke_form && stop.kind == StyleGradientStopKind::foreground) {
            type = "FrgC";
        } else if (!stroke_form && stop.kind == StyleGradientStopKind::background) {
            type = "BckC";
        }
        // Every stop carries its colour: a foreground or background stop is
        // drawn in the colour it had when the file was saved.
        write_descriptor_object_header(w, "", "Clrt", 4);
        // The colour is written either here or after the midpoint, never both, so the count of
        // four in the stop header holds for both forms.
        if (stroke_form) {
            color_item(w, "Clr ", stop.color);
        }
        write_descriptor_enum_item(w, "Type", "Clry", type);
        write_descriptor_long_item(w, "Lctn", location_long(stop.location));
        write_descriptor_long_item(w, "Mdpn", midpoint_long(stop.midpoint));
        if (!stroke_form) {
            color_item(w, "Clr ", stop.color);
        }
    }
    list_header(w, "Trns", alphas.size(), "gradient alpha stops");
    for (GradientAlphaStop const& stop : alphas) {
        write_signature(w, make_key("Objc"));
        write_descriptor_object_header(w, "", "TrnS", 3);
        // Stop opacity is clamped to 0..1 before it becomes a percentage. The opacity of an effect
        // as a whole is passed to percent_item without a clamp.
        percent_item(w, "Opct", std::clamp(stop.opacity, 0.0f, 1.0f));
        write_descriptor_long_item(w, "Lctn", location_long(stop.location));
        write_descriptor_long_item(w, "Mdpn", midpoint_long(stop.midpoint));
    }
}

// The offsets are held as percentages already, so they are written directly with the percent tag
// and not through percent_item: an offset_x of 25 is stored as 25.
void offset_item(W& w, LayerStyleGradient const& g)
{
    object_item(w, "Ofst", "Pnt ", 2);
    write_descriptor_unit_float_item(w, "Hrzn", prc, g.offset_x);
    write_descriptor_unit_float_item(w, "Vrtc", prc, g.offset_y);
}

void pattern_item(W& w, std::string const& name, std::string const& id)
{
    object_item(w, "Ptrn", "Ptrn", 2);
    write_descriptor_text_item(w, "Nm  ", name);
    write_descriptor_text_item(w, "Idnt", id);
}

// The phase is a point of plain doubles without a unit tag, unlike the gradient offset, which uses
// the same "Pnt " class with percent values.
void phase_item(W& w, float x, float y)
{
    object_item(w, "phase", "Pnt ", 2);
    write_descriptor_double_item(w, "Hrzn", x);
    write_descriptor_double_item(w, "Vrtc", y);
}

// Three items that count towards the total in the caller's object header. "present" is true even
// for a switched off effect; by that flag the reader tells an effect that belongs to the style
// from a leftover dialog default, so the record is kept on reading.
void present_items(W& w, bool enabled)
{
    write_descriptor_bool_item(w, "enab", enabled);
    write_descriptor_bool_item(w, "present", true);
    write_descriptor_bool_item(w, "showInDialog", true);
}

// Shared by drop and inner shadows. The spread comes as an argument because the two records name
// that field differently (spread and choke). Only the drop shadow has "layerConceals", hence 12
// items against 11. Noise, anti-aliasing and "layerConceals" are fixed values that do not come
// from the record.
template <typename Shadow>
void write_shadow_descriptor(W& w, Shadow const& e, float spread, bool drop)
{
    write_descriptor_object_header(w, "", drop ? "DrSh" : "IrSh", drop ? 12 : 11);
    write_descriptor_bool_item(w, "enab", e.enabled);
    blend_item(w, "Md  ", e.blend_mode);
    color_item(w, "Clr ", e.color);
    percent_item(w, "Opct", e.opacity);
    write_descriptor_bool_item(w, "uglg", e.use_global_light);
    // The effect's own angle is written even when it follows the global light, so it is still
    // there if that flag is later turned off.
    write_descriptor_unit_float_item(w, "lagl", ang, e.angle);
    write_descriptor_unit_float_item(w, "Dstn", pxl, e.distance);
    write_descriptor_unit_float_item(w, "Ckmt", pxl, spread);
    write_descriptor_unit_float_item(w, "blur", pxl, e.size);
    write_descriptor_unit_float_item(w, "Nose", prc, 0);
    write_descriptor_bool_item(w, "AntA", false);
    if (drop) {
        write_descriptor_bool_item(w, "layerConceals", true);
    }
}

void write_drop_shadow_descriptor(W& w, DropShadowEffect const& e) { write_shadow_descriptor(w, e, e.spread, true); }
void write_inner_shadow_descriptor(W& w, InnerShadowEffect const& e) { write_shadow_descriptor(w, e, e.choke, false); }

// Shared by both glows. Whether source_edge holds a value selects inner or outer glow, and the
// value itself selects edge or centre. Testing the optional is not the same as testing the bool:
// an inner glow from the centre passes false and must still be written as "IrGl" with 11 items.
template <typename Glow>
void write_glow_descriptor(W& w, Glow const& e, float spread, std::optional<bool> source_edge)
{
    write_descriptor_object_header(w, "", source_edge ? "IrGl" : "OrGl", source_edge ? 11 : 10);
    write_descriptor_bool_item(w, "enab", e.enabled);
    blend_item(w, "Md  ", e.blend_mode);
    color_item(w, "Clr ", e.color);
    percent_item(w, "Opct", e.opacity);
    write_descriptor_unit_float_item(w, "Ckmt", pxl, spread);
    write_descriptor_unit_float_item(w, "blur", pxl, e.size);
    write_descriptor_unit_float_item(w, "Nose", prc, 0);
    if (source_edge) {
        write_descriptor_enum_item(w, "glwS", "IGSr", *source_edge ? "SrcE" : "SrcC");
    }
    write_descriptor_unit_float_item(w, "ShdN", prc, 0);
    write_descriptor_bool_item(w, "AntA", false);
    write_descriptor_unit_float_item(w, "Inpr", prc, 50);
}

void write_outer_glow_descriptor(W& w, OuterGlowEffect const& e) { write_glow_descriptor(w, e, e.spread, std::nullopt); }
void write_inner_glow_descriptor(W& w, InnerGlowEffect const& e) { write_glow_descriptor(w, e, e.choke, e.source_edge); }

// The satin's own contour goes back as it was read (an identity contour
// when it has none), so a file's satin survives a save unchanged.
void write_satin_descriptor(W& w, SatinEffect const& e)
{
    write_descriptor_object_header(w, "", "ChFX", 12);
    present_items(w, e.enabled);
    blend_item(w, "Md  ", e.blend_mode);
    color_item(w, "Clr ", e.color);
    write_descriptor_bool_item(w, "AntA", e.contour_anti_aliased);
    write_descriptor_bool_item(w, "Invr", e.invert);
    percent_item(w, "Opct", e.opacity);
    write_descriptor_unit_float_item(w, "lagl", ang, e.angle);
    write_descriptor_unit_float_item(w, "Dstn", pxl, e.distance);
    write_descriptor_unit_float_item(w, "blur", pxl, e.size);
    write_style_contour_descriptor(w, "MpgS", e.contour);
}

// The header counts 22 fixed items, plus 3 for a contour and 6 for a texture, so a bevel with both
// has 31. The two conditions in the count must stay the same as the two if blocks below.
void write_bevel_descriptor(W& w, BevelEffect const& e)
{
    write_descriptor_object_header(w, "", "ebbl", 22 + (e.use_contour ? 3 : 0) + (e.use_texture ? 6 : 0));
    present_items(w, e.enabled);
    blend_item(w, "hglM", e.highlight_blend_mode);
    color_item(w, "hglC", e.highlight_color);
    percent_item(w, "hglO", e.highlight_opacity);
    blend_item(w, "sdwM", e.shadow_blend_mode);
    color_item(w, "sdwC", e.shadow_color);
    percent_item(w, "sdwO", e.shadow_opacity);
    write_descriptor_enum_item(w, "bvlT", "bvlT",
        e.technique == BevelTechnique::chisel_hard   ? "PrBL"
            : e.technique == BevelTechnique::chisel_soft ? "Slmt"
                                                         : "SfBL");
    std::string_view style = "InrB";
    switch (e.bevel_style) {
    case BevelStyle::outer_bevel: style = "OtrB"; break;
    case BevelStyle::emboss: style = "Embs"; break;
    case BevelStyle::pillow_emboss: style = "PlEb"; break;
    case BevelStyle::stroke_emboss: style = "strokeEmboss"; break;
    default: break;
    }
    write_descriptor_enum_item(w, "bvlS", "BESl", style);
    write_descriptor_bool_item(w, "uglg", e.use_global_light);
    write_descriptor_unit_float_item(w, "lagl", ang, e.angle);
    write_descriptor_unit_float_item(w, "Lald", ang, e.altitude);
    percent_item(w, "srgR", e.depth);
    write_descriptor_unit_float_item(w, "blur", pxl, e.size);
    write_descriptor_enum_item(w, "bvlD", "BESs", e.direction_up ? "In  " : "Out ");
    // The gloss contour goes under "TrnS", while "MpgS" further down holds the bevel's shape
    // contour. In a gradient the same "TrnS" is the class of an opacity stop, so the key has to be
    // read in its context.
    write_style_contour_descriptor(w, "TrnS", e.gloss_contour);
    write_descriptor_bool_item(w, "antialiasGloss", e.gloss_anti_aliased);
    write_descriptor_unit_float_item(w, "Sftn", pxl, e.soften);
    // The switch is written in either case, but the contour items follow only when it is on. A
    // contour held by a bevel with use_contour off is therefore not saved. The texture below works
    // the same way.
    write_descriptor_bool_item(w, "useShape", e.use_contour);
    if (e.use_contour) {
        write_style_contour_descriptor(w, "MpgS", e.contour);
        write_descriptor_bool_item(w, "AntA", e.contour_anti_aliased);
        percent_item(w, "Inpr", e.contour_range);
    }
    write_descriptor_bool_item(w, "useTexture", e.use_texture);
    if (e.use_texture) {
        write_descriptor_bool_item(w, "InvT", e.texture_invert);
        write_descriptor_bool_item(w, "Algn", e.texture_link_with_layer);
        percent_item(w, "Scl ", e.texture_scale);
        percent_item(w, "textureDepth", e.texture_depth);
        pattern_item(w, e.texture_pattern_name, e.texture_pattern_id);
        phase_item(w, e.texture_phase_x, e.texture_phase_y);
    }
}

void write_color_overlay_descriptor(W& w, ColorOverlayEffect const& e)
{
    write_descriptor_object_header(w, "", "SoFi", 4);
    write_descriptor_bool_item(w, "enab", e.enabled);
    blend_item(w, "Md  ", e.blend_mode);
    color_item(w, "Clr ", e.color);
    percent_item(w, "Opct", e.opacity);
}

// The gradient object holds only the stops or noise settings. Angle, type, reverse, dither, scale
// and offset belong to the same LayerStyleGradient but are written beside it, as items of the
// effect, and count towards its 14.
void write_gradient_overlay_descriptor(W& w, GradientOverlayEffect const& e)
{
    LayerStyleGradient const& g = e.gradient;
    write_descriptor_object_header(w, "", "GrFl", 14);
    present_items(w, e.enabled);
    blend_item(w, "Md  ", e.blend_mode);
    percent_item(w, "Opct", e.opacity);
    write_descriptor_item_header(w, "Grad", make_key("Objc"));
    write_layer_style_gradient_descriptor(w, g, false);
    write_descriptor_unit_float_item(w, "Angl", ang, g.angle);
    write_descriptor_enum_item(w, "Type", "GrdT", gradient_type_name(g.gradient_style));
    write_descriptor_bool_item(w, "Rvrs", g.reverse);
    write_descriptor_bool_item(w, "Dthr", g.dither);
    // The overlay stores the interpolation method under "gs99", the stroke under
    // "gradientsInterpolationMethod". Both use the same enum type and value names.
    write_descriptor_enum_item(w, "gs99", "gradientInterpolationMethodType", interpolation_name(g.interpolation));
    write_descriptor_bool_item(w, "Algn", g.align_with_layer);
    percent_item(w, "Scl ", g.scale);
    offset_item(w, g);
}

void write_pattern_overlay_descriptor(W& w, PatternOverlayEffect const& e)
{
    write_descriptor_object_header(w, "", "patternFill", 10);
    present_items(w, e.enabled);
    blend_item(w, "Md  ", e.blend_mode);
    percent_item(w, "Opct", e.opacity);
    pattern_item(w, e.pattern_name, e.pattern_id);
    write_descriptor_unit_float_item(w, "Angl", ang, e.angle);
    percent_item(w, "Scl ", e.scale);
    write_descriptor_bool_item(w, "Algn", e.link_with_layer);
    phase_item(w, e.phase_x, e.phase_y);
}

// The ten items common to the strokes written here include "overprint", which comes last. A
// gradient stroke inserts nine more before it, giving 19. Its gradient is written in the stroke
// form, which changes the layout of the stops.
void write_stroke_descriptor(W& w, StrokeEffect const& e)
{
    bool const gradient = e.fill_type == StrokeFillType::gradient;
    LayerStyleGradient const& g = e.gradient;
    write_descriptor_object_header(w, "", "FrFX", gradient ? 19 : 10);
    present_items(w, e.enabled);
    write_descriptor_enum_item(w, "Styl", "FStl",
        e.position == StrokePosition::inside   ? "InsF"
            : e.position == StrokePosition::center ? "CtrF"
                                                   : "OutF");
    write_descriptor_enum_item(w, "PntT", "FrFl", gradient ? "GrFl" : "SClr");
    blend_item(w, "Md  ", e.blend_mode);
    percent_item(w, "Opct", e.opacity);
    write_descriptor_unit_float_item(w, "Sz  ", pxl, e.size);
    // A gradient stroke keeps its colour too, for when it is switched back.
    color_item(w, "Clr ", e.color);
    if (gradient) {
        write_descriptor_item_header(w, "Grad", make_key("Objc"));
        write_layer_style_gradient_descriptor(w, g, true);
        write_descriptor_enum_item(w, "gradientsInterpolationMethod", "gradientInterpolationMethodType",
            interpolation_name(g.interpolation));
        write_descriptor_unit_float_item(w, "Angl", ang, g.angle);
        write_descriptor_enum_item(w, "Type", "GrdT", gradient_type_name(g.gradient_style));
        write_descriptor_bool_item(w, "Rvrs", g.reverse);
        write_descriptor_bool_item(w, "Dthr", g.dither);
        percent_item(w, "Scl ", g.scale);
        write_descriptor_bool_item(w, "Algn", g.align_with_layer);
        offset_item(w, g);
    }
    write_descriptor_bool_item(w, "overprint", false);
}

// Writes nothing for an empty list, a plain object under single_key for one effect, and a list
// under list_key for two or more. Two strokes thus go under "frameFXMulti" and a single one under
// "FrFX". Either way a list that is not empty adds exactly one item to the root object, which the
// count made by the caller depends on.
template <typename Effect, typename Write>
void write_effect_list(W& w, std::vector<Effect> const& list, std::string_view single_key, std::string_view list_key,
    Write write)
{
    if (list.empty()) {
        return;
    }
    if (list.size() == 1) {
        write_descriptor_item_header(w, single_key, make_key("Objc"));
        write(w, list.front());
        return;
    }
    list_header(w, list_key, list.size(), "layer effect list");
    for (Effect const& effect : list) {
        write_signature(w, make_key("Objc"));
        write(w, effect);
    }
}

} // namespace

// Builds the whole payload in memory. The count in the root header must be known before any effect
// is written, so the lists are counted first and written afterwards.
Bytes photoshop_lfx2_layer_style_payload(LayerStyle const& style)
{
    W w;
    w.write_u32(0);
    w.write_u32(16);
    std::uint32_t lists = 0;
    // Counts lists, not effects: three drop shadows and one stroke make 2, and the root header
    // then announces 4 items with the scale and the master switch. A new effect kind needs both a
    // count call here and a write_effect_list call below.
    auto count = [&](auto const& list) { lists += list.empty() ? 0 : 1; };
    count(style.drop_shadows);
    count(style.inner_shadows);
    count(style.outer_glows);
    count(style.inner_glows);
    count(style.satins);
    count(style.bevels);
    count(style.color_overlays);
    count(style.gradient_overlays);
    count(style.pattern_overlays);
    count(style.strokes);
    write_descriptor_object_header(w, "", "null", 2 + lists);
    // The scale is fixed at 100 percent because the sizes and distances are written as the model
    // holds them, with no factor left to apply.
    write_descriptor_unit_float_item(w, "Scl ", prc, 100.0);
    // Hiding the effects only clears this switch. The effects themselves are still written below,
    // so showing them again loses nothing.
    write_descriptor_bool_item(w, "masterFXSwitch", style.show_effects);
    write_effect_list(w, style.drop_shadows, "DrSh", "dropShadowMulti", write_drop_shadow_descriptor);
    write_effect_list(w, style.inner_shadows, "IrSh", "innerShadowMulti", write_inner_shadow_descriptor);
    write_effect_list(w, style.outer_glows, "OrGl", "outerGlowMulti", write_outer_glow_descriptor);
    write_effect_list(w, style.inner_glows, "IrGl", "innerGlowMulti", write_inner_glow_descriptor);
    write_effect_list(w, style.satins, "ChFX", "chromeFXMulti", write_satin_descriptor);
    write_effect_list(w, style.bevels, "ebbl", "bevelEmbossMulti", write_bevel_descriptor);
    write_effect_list(w, style.color_overlays, "SoFi", "solidFillMulti", write_color_overlay_descriptor);
    write_effect_list(w, style.gradient_overlays, "GrFl", "gradientFillMulti", write_gradient_overlay_descriptor);
    write_effect_list(w, style.pattern_overlays, "patternFill", "patternFillMulti", write_pattern_overlay_descriptor);
    write_effect_list(w, style.strokes, "FrFX", "frameFXMulti", write_stroke_descriptor);
    return std::move(w.bytes());
}

// The names are indexed by the numeric value of BlendMode, so their order must follow the enum;
// inserting a mode in the middle of either one shifts all later names. The first two values share
// "normal", so that name alone cannot tell them apart. A value outside the table also gives
// "normal".
std::string_view blend_mode_lfx2_string(BlendMode mode)
{
    static constexpr std::array<std::string_view, blend_mode_count> names = {"normal", "normal", "multiply",
        "screen", "overlay", "darken", "lighten", "colorDodge", "colorBurn", "hardLight", "softLight", "difference",
        "linearBurn", "pinLight", "saturation", "luminosity", "exclusion", "hue", "color", "linearDodge",
        "blendSubtraction", "blendDivide"};
    int const index = int(mode);
    return index >= 0 && index < blend_mode_count ? names[std::size_t(index)] : std::string_view("normal");
}

// Goes through the shared descriptor lookup and does not search the table above, so a name added
// to that table is not recognised here by that change alone.
BlendMode blend_mode_from_lfx2_enum(std::string_view name)
{
    return blend_mode_from_descriptor_enum(name, make_key("norm"));
}

} // namespace velmor::psd
