/*
 * Turns layer styles into lfx2 payloads and checks the result from two sides. One test parses the
 * payload back with the reader and compares whole styles. Others decode it into a plain descriptor
 * through written_descriptor and look at keys, units and values, so a mistake shared by writer and
 * reader still shows. Styles are built afresh in each test, from the helpers or by hand, and no
 * state passes between tests. The last test needs no payload and checks the blend mode names
 * directly.
 */
#include "formats/psd/layer_styles/layer_style_writer.h"

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/layer_styles/layer_style_reader.h"

#include "tests/formats/psd/support/style_differences.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmor;
using namespace velmor::psd;

namespace {

// Checks the two leading 32-bit words, 0 and 16, then decodes the descriptor behind them. These
// are EXPECT checks, so a wrong word is reported but decoding goes on. The check on the remaining
// bytes makes sure the descriptor ends the payload, with no padding after it.
DescriptorObject written_descriptor(LayerStyle const& style)
{
    Bytes const payload = photoshop_lfx2_layer_style_payload(style);
    BigEndianReader reader(payload);
    EXPECT_EQ(reader.read_u32(), 0u);
    EXPECT_EQ(reader.read_u32(), 16u);
    DescriptorObject d = read_descriptor(reader);
    EXPECT_EQ(reader.remaining(), 0u);
    return d;
}

// Reads the names from key_order, so comparing the result with a list checks the order of the
// items as well as their presence.
std::vector<std::string> keys(DescriptorObject const& d)
{
    std::vector<std::string> out;
    for (auto const& k : d.key_order) {
        out.push_back(k.key);
    }
    return out;
}

// The middle point's flag is true, and ContoursWriteLinearOrTheirPoints expects "Cnty" to be false
// for it: the two have opposite senses.
StyleContour ring_contour()
{
    StyleContour c;
    c.name = "Ring";
    c.points = {{0, 0, false}, {128, 255, true}, {255, 0, false}};
    return c;
}

LayerStyleGradient stops_gradient()
{
    LayerStyleGradient g;
    g.name = "Sunset";
    g.color_stops = {{0.0f, RgbColor{200, 10, 0}, 0.5f, StyleGradientStopKind::user_color},
        {0.25f, RgbColor{1, 2, 3}, 0.25f, StyleGradientStopKind::foreground},
        {1.0f, RgbColor{0, 0, 90}, 0.75f, StyleGradientStopKind::user_color}};
    g.opacity_stops = {{0.0f, 1.0f, 0.5f}, {1.0f, 0.25f, 0.5f}};
    g.gradient_style = LayerStyleGradientStyle::diamond;
    g.angle = -30;
    g.scale = 1.5f;
    g.reverse = true;
    g.interpolation = GradientInterpolation::perceptual;
    g.align_with_layer = false;
    g.offset_x = 10;
    g.offset_y = -5;
    return g;
}

// Every effect kind, several instances of some, switched-off ones, custom
// contours, solid and noise gradients, with values the reader keeps exactly.
LayerStyle rich_style()
{
    LayerStyle s;
    // The opposite of the default, so that a switch lost on the way shows up as a difference.
    s.show_effects = false;
    // The list sizes here and below decide the keys expected in
    // ListsOfOneUseTheSingleKeyAndLongerOnesTheListKey: changing a size between one and two
    // renames the item there.
    s.drop_shadows.resize(2);
    s.drop_shadows[0].color = RgbColor{10, 20, 30};
    s.drop_shadows[0].blend_mode = BlendMode::subtract;
    s.drop_shadows[0].opacity = 0.5f;
    s.drop_shadows[1].enabled = false;
    s.drop_shadows[1].use_global_light = true;
    s.drop_shadows[1].spread = 25;
    s.inner_shadows.resize(1);
    s.inner_shadows[0].choke = 40;
    s.outer_glows.resize(3);
    s.outer_glows[2].size = 12;
    s.inner_glows.resize(1);
    s.inner_glows[0].source_edge = false;
    s.satins.resize(2);
    s.satins[0].contour = ring_contour();
    s.satins[0].custom_contour_preserved = true;
    s.satins[1].enabled = false;
    s.satins[1].contour_anti_aliased = true;
    s.satins[1].custom_contour_preserved = true;
    s.bevels.resize(2);
    s.bevels[0].use_contour = true;
    s.bevels[0].contour = ring_contour();
    s.bevels[0].contour_range = 0.25f;
    s.bevels[0].bevel_style = BevelStyle::pillow_emboss;
    s.bevels[0].technique = BevelTechnique::chisel_hard;
    s.bevels[0].direction_up = false;
    s.bevels[1].use_texture = true;
    s.bevels[1].texture_pattern_name = "Bubbles";
    s.bevels[1].texture_pattern_id = "id-1";
    s.bevels[1].texture_depth = -2.5f;
    s.bevels[1].texture_phase_x = 4;
    s.bevels[1].gloss_contour = ring_contour();
    s.color_overlays.resize(1);
    s.color_overlays[0].color = RgbColor{1, 2, 3};
    s.gradient_overlays.resize(2);
    s.gradient_overlays[0].gradient = stops_gradient();
    s.gradient_overlays[1].enabled = false;
    // This reference points into the vector, so gradient_overlays must not be resized while it is
    // in use.
    LayerStyleGradient& noise = s.gradient_overlays[1].gradient;
    noise.form = LayerStyleGradientForm::noise;
    noise.color_stops.clear(); // a noise gradient stores no stops
    noise.opacity_stops.clear();
    noise.noise_seed = -7; // a seed of 2^31 or more, as its signed bits
    noise.noise_roughness = 1000;
    noise.noise_color_model = NoiseColorModel::hsb;
    noise.noise_minimum = {5, 6, 7, 8};
    noise.noise_maximum = {90, 91, 92, 93};
    noise.noise_add_transparency = true;
    s.pattern_overlays.resize(1);
    s.pattern_overlays[0].pattern_name = "Stripes";
    s.pattern_overlays[0].pattern_id = "p-2";
    s.pattern_overlays[0].angle = 45;
    s.strokes.resize(2);
    s.strokes[0].color = RgbColor{0, 255, 0};
    s.strokes[0].position = StrokePosition::inside;
    s.strokes[1].fill_type = StrokeFillType::gradient;
    s.strokes[1].gradient = stops_gradient();
    // A gradient stroke still writes its own colour beside the gradient, so this value has to come
    // back too.
    s.strokes[1].color = RgbColor{0, 0, 200};
    return s;
}

} // namespace

TEST(LayerStyleWriter, EveryEffectKindReopensIntoTheSameStyle)
{
    LayerStyle const style = rich_style();
    LayerStyle const again = parse_lfx2_layer_style(photoshop_lfx2_layer_style_payload(style), CmykColorConverter{});
    // The change below touches the stroke's gradient alone. The first gradient overlay holds the
    // same stops and must come back with its foreground stop intact.
    LayerStyle expected = style;
    // Stroke gradients store every stop as a user colour, with its colour.
    expected.strokes[1].gradient.color_stops[1].kind = StyleGradientStopKind::user_color;
    EXPECT_EQ(test::style_differences(again, expected), "");
}

TEST(LayerStyleWriter, DefaultStyleIsTheTwoHeaderItems)
{
    DescriptorObject const d = written_descriptor(LayerStyle{});
    EXPECT_EQ(d.class_id, "null");
    EXPECT_EQ(keys(d), (std::vector<std::string>{"Scl ", "masterFXSwitch"}));
    // The last argument differs from the expected value, so a missing item cannot pass for a
    // correct one. The same is done in the lookups further down.
    EXPECT_EQ(descriptor_number(d, "Scl ", 0), 100.0);
    EXPECT_EQ(descriptor_value(d, "Scl ")->unit, "#Prc");
    EXPECT_TRUE(descriptor_bool(d, "masterFXSwitch", false));
}

TEST(LayerStyleWriter, ListsOfOneUseTheSingleKeyAndLongerOnesTheListKey)
{
    DescriptorObject const d = written_descriptor(rich_style());
    // Two header items and one item for each of the ten effect kinds, in a fixed order. The three
    // outer glows and the two drop shadows take a list key, while the single inner shadow is
    // stored directly under "IrSh".
    EXPECT_EQ(keys(d), (std::vector<std::string>{"Scl ", "masterFXSwitch", "dropShadowMulti", "IrSh",
        "outerGlowMulti", "IrGl", "chromeFXMulti", "bevelEmbossMulti", "SoFi", "gradientFillMulti", "patternFill",
        "frameFXMulti"}));
    DescriptorValue const* shadows = descriptor_value(d, "dropShadowMulti");
    ASSERT_EQ(shadows->list.size(), 2u);
    // A switched-off effect stays in the list and counts towards its length; its "enab" item
    // carries the state.
    EXPECT_FALSE(descriptor_bool(*shadows->list[1].object, "enab", true));
    EXPECT_EQ(descriptor_value(*shadows->list[0].object, "Md  ")->enum_value, "blendSubtraction");
    DescriptorObject const& shadow = *shadows->list[0].object;
    EXPECT_EQ(keys(shadow), (std::vector<std::string>{"enab", "Md  ", "Clr ", "Opct", "uglg", "lagl", "Dstn", "Ckmt",
        "blur", "Nose", "AntA", "layerConceals"}));
    // One item fewer than the twelve of the drop shadow above.
    EXPECT_EQ(keys(*descriptor_object(d, "IrSh")).size(), 11u);
}

TEST(LayerStyleWriter, BevelsGrowByTheirContourAndTextureItems)
{
    struct Case {
        bool contour, texture;
        std::size_t items;
    };
    // A plain bevel has 22 items, the contour adds 3 and the texture 6, so both together give 22 +
    // 3 + 6 = 31.
    for (Case const c : {Case{false, false, 22}, Case{true, false, 25}, Case{false, true, 28}, Case{true, true, 31}}) {
        LayerStyle s;
        s.bevels.resize(1);
        s.bevels[0].use_contour = c.contour;
        s.bevels[0].use_texture = c.texture;
        // The temporary descriptor lives until the end of this statement and keys() copies the
        // names, so nothing in k refers to it afterwards.
        std::vector<std::string> const k = keys(*descriptor_object(written_descriptor(s), "ebbl"));
        EXPECT_EQ(k.size(), c.items);
        auto const shape = std::find(k.begin(), k.end(), "useShape");
        ASSERT_NE(shape, k.end());
        // The contour's three items directly follow "useShape", so the offsets 1 and 3 are the
        // first and last of them.
        if (c.contour) {
            EXPECT_EQ(*(shape + 1), "MpgS");
            EXPECT_EQ(*(shape + 3), "Inpr");
        }
    }
}

TEST(LayerStyleWriter, GradientStopsAreRoundedClampedSortedAndDefaulted)
{
    LayerStyle s;
    s.gradient_overlays.resize(2);
    LayerStyleGradient& g = s.gradient_overlays[0].gradient;
    g.name.clear();
    // Out of order on purpose, with one location above 1 and one below 0. After sorting, the third
    // stop comes first and the first one lands at index 2.
    g.color_stops = {{0.8f, RgbColor{1, 1, 1}, 0.125f, StyleGradientStopKind::user_color},
        {1.2f, RgbColor{2, 2, 2}, 0.5f, StyleGradientStopKind::user_color},
        {-0.1f, RgbColor{3, 3, 3}, 0.5f, StyleGradientStopKind::foreground},
        {0.5f, RgbColor{4, 4, 4}, 0.5f, StyleGradientStopKind::user_color}};
    // With both stop lists empty the writer has to supply stops itself, which the second half of
    // the test checks.
    s.gradient_overlays[1].gradient.color_stops.clear();
    s.gradient_overlays[1].gradient.opacity_stops.clear();
    s.gradient_overlays[1].gradient.noise_maximum = {300, 0, 0, 0};
    DescriptorObject const d = written_descriptor(s);
    auto const& overlays = descriptor_value(d, "gradientFillMulti")->list;
    DescriptorObject const& grad = *descriptor_object(*overlays[0].object, "Grad");
    EXPECT_EQ(descriptor_value(grad, "Nm  ")->text, "Custom");
    auto const& stops = descriptor_value(grad, "Clrs")->list;
    ASSERT_EQ(stops.size(), 4u);
    std::vector<double> locations;
    for (auto const& stop : stops) {
        locations.push_back(descriptor_number(*stop.object, "Lctn", -1));
    }
    // Locations are clamped to 0..1 and scaled by 4096: -0.1 gives 0, 0.5 gives 2048, 0.8 gives
    // 3276.8 and so 3277, and 1.2 gives 4096.
    EXPECT_EQ(locations, (std::vector<double>{0, 2048, 3277, 4096}));
    EXPECT_EQ(descriptor_value(*stops[0].object, "Type")->enum_value, "FrgC");
    // A foreground stop keeps the colour it is drawn in.
    EXPECT_EQ(descriptor_number(*descriptor_object(*stops[0].object, "Clr "), "Rd  ", -1), 3.0);
    // This is the stop given at 0.8; its midpoint of 0.125 is 12.5 percent, which rounds up to 13.
    EXPECT_EQ(descriptor_number(*stops[2].object, "Mdpn", -1), 13.0);

    DescriptorObject const& defaults = *descriptor_object(*overlays[1].object, "Grad");
    auto const& default_stops = descriptor_value(defaults, "Clrs")->list;
    // The supplied colour stops are two, the last at the far end with full red, and the supplied
    // opacity stops are two, starting at 100 percent.
    ASSERT_EQ(default_stops.size(), 2u);
    EXPECT_EQ(descriptor_number(*default_stops[1].object, "Lctn", -1), 4096.0);
    EXPECT_EQ(descriptor_number(*descriptor_object(*default_stops[1].object, "Clr "), "Rd  ", -1), 255.0);
    auto const& alphas = descriptor_value(defaults, "Trns")->list;
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_EQ(descriptor_number(*alphas[0].object, "Opct", -1), 100.0);
}

TEST(LayerStyleWriter, StrokeGradientsUseTheirOwnForm)
{
    LayerStyle s;
    s.strokes.resize(1);
    s.strokes[0].fill_type = StrokeFillType::gradient;
    s.strokes[0].color = RgbColor{9, 9, 9};
    s.strokes[0].gradient = stops_gradient();
    DescriptorObject const d = written_descriptor(s);
    DescriptorObject const& stroke = *descriptor_object(d, "FrFX");
    EXPECT_EQ(keys(stroke).size(), 19u);
    EXPECT_EQ(keys(stroke)[8], "Clr "); // its own colour, before "Grad"
    EXPECT_EQ(descriptor_number(*descriptor_object(stroke, "Clr "), "Rd  ", -1), 9.0);
    DescriptorObject const& grad = *descriptor_object(stroke, "Grad");
    EXPECT_EQ(grad.class_name, "Gradient");
    // Index 1 is the stop given as foreground. In a stroke it is written as a user colour, unlike
    // in an overlay, where the "FrgC" type is kept.
    DescriptorObject const& foreground = *descriptor_value(grad, "Clrs")->list[1].object;
    EXPECT_EQ(keys(foreground), (std::vector<std::string>{"Clr ", "Type", "Lctn", "Mdpn"}));
    EXPECT_EQ(descriptor_value(foreground, "Type")->enum_value, "UsrS");
    EXPECT_NE(descriptor_value(stroke, "gradientsInterpolationMethod"), nullptr);
    EXPECT_EQ(descriptor_value(stroke, "gs99"), nullptr);
}

TEST(LayerStyleWriter, ContoursWriteLinearOrTheirPoints)
{
    LayerStyle s;
    // Three cases in one list: the default contour, a named one and one whose name is empty. The
    // first is written as "Linear" with two points, and the last gets the name "Custom".
    s.satins.resize(3);
    s.satins[1].contour = ring_contour();
    s.satins[2].contour = ring_contour();
    s.satins[2].contour.name.clear();
    DescriptorObject const d = written_descriptor(s);
    auto const& satins = descriptor_value(d, "chromeFXMulti")->list;
    DescriptorObject const& linear = *descriptor_object(*satins[0].object, "MpgS");
    EXPECT_EQ(descriptor_value(linear, "Nm  ")->text, "Linear");
    EXPECT_EQ(descriptor_value(linear, "Crv ")->list.size(), 2u);
    DescriptorObject const& ring = *descriptor_object(*satins[1].object, "MpgS");
    EXPECT_EQ(descriptor_value(ring, "Nm  ")->text, "Ring");
    auto const& points = descriptor_value(ring, "Crv ")->list;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FALSE(descriptor_bool(*points[1].object, "Cnty", true));
    EXPECT_EQ(descriptor_value(*descriptor_object(*satins[2].object, "MpgS"), "Nm  ")->text, "Custom");
}

TEST(LayerStyleWriter, BlendModeNamesMapBothWays)
{
    for (int i = 0; i < blend_mode_count; ++i) {
        BlendMode const mode = BlendMode(i);
        BlendMode const back = blend_mode_from_lfx2_enum(blend_mode_lfx2_string(mode));
        // Pass-through does not survive the trip: the name written for it reads back as normal.
        // The reader does know "passThrough", as checked below, so the loss is on the writing
        // side.
        EXPECT_EQ(back, mode == BlendMode::pass_through ? BlendMode::normal : mode);
    }
    // A value without a name of its own is written as normal.
    EXPECT_EQ(blend_mode_lfx2_string(BlendMode(40)), "normal");
    EXPECT_EQ(blend_mode_lfx2_string(BlendMode::subtract), "blendSubtraction");
    // The reader also takes the four-character codes, whose trailing space is part of the code.
    EXPECT_EQ(blend_mode_from_lfx2_enum("mul "), BlendMode::multiply);
    EXPECT_EQ(blend_mode_from_lfx2_enum("passThrough"), BlendMode::pass_through);
    // Names must match in full: a known name with more letters after it counts as unknown and
    // gives normal.
    EXPECT_EQ(blend_mode_from_lfx2_enum("dissolveish"), BlendMode::normal);
}
